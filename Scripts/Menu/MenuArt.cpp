#include "Scripts/Menu/MenuArt.h"

#include <array>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SvgPicture.h"

using namespace hurtle;

namespace {

constexpr float kSize = 128;  // pixels per side of an icon; the canvas scales them down or up
// Panels are drawn sliced, their corners kept at a fixed size, and discs are drawn large too:
// a picture a little finer than an icon's keeps their edges smooth.
constexpr float kPanelSize = 256;

struct Picture {
  const char* name;  // below assets/art
  float size;
};

constexpr std::array<Picture, 10> kPictures{{
    {"ui/star_gray", kSize},
    {"ui/star_yellow", kSize},
    {"ui/lock", kSize},
    {"ui/coin", kSize},
    {"ui/arrow_left", kSize},
    {"ui/arrow_right", kSize},
    {"ui/cross", kSize},
    {"ui/speaker", kSize},
    {"ui/circle", kPanelSize},
    // The windows' panel and button: a dark outline of the colour's own hue, the colour, and a
    // shade along the bottom (light from above). Drawn sliced (kPanelBorder of each side kept at a
    // fixed size), so only the corners' share of the picture matters.
    {"ui/rounded", kPanelSize},
}};

}  // namespace

std::shared_ptr<const Sprite> MenuArt::Icon(MenuIconShape shape) {
  static std::array<std::shared_ptr<const Sprite>, kPictures.size()> cache;
  static std::array<bool, kPictures.size()> tried{};
  const auto index = static_cast<std::size_t>(shape);
  auto& slot = cache[index];
  if (slot || tried[index]) return slot;
  tried[index] = true;  // a missing picture is reported once, not every frame
  std::string error;
  if (auto picture = SvgPicture::Load(kPictures[index].name, error))
    slot = picture->At(kPictures[index].size, kPictures[index].size);
  else
    Log::Error("interface picture: {}", error);
  return slot;
}
