#include "platform/render/MeshPatterns.h"

#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/SvgPicture.h"
#include "platform/render/Sprite.h"

namespace hurtle {
namespace {

constexpr std::array<std::string_view, 4> kFills{"Soil", "Stone", "Sand", "Snow"};
constexpr std::array<std::string_view, 4> kEdges{"Grass", "Rock", "Sand", "Snow"};

// One repetition of a fill, and of an edge strip, in pixels: finer than a ground is drawn at on
// a large screen, so the tiles stay sharp.
constexpr float kFillPixels = 256, kEdgePixels = 512;

/// The picture assets/art/grounds/<prefix><name in lower case>.svg at `widthPx`, rasterized once.
std::shared_ptr<const Sprite> Picture(std::string_view prefix, std::string_view name, float widthPx, float heightPx) {
  std::string file = "grounds/" + std::string(prefix);
  for (char ch : name) file += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::string error;
  auto picture = SvgPicture::Load(file, error);
  if (!picture) {
    Log::Error("ground picture: {}", error);
    return nullptr;
  }
  return picture->At(widthPx, heightPx);
}

template <std::size_t N>
std::shared_ptr<const Sprite> Cached(std::string_view kind, const std::array<std::string_view, N>& names,
                                     std::string_view name, float widthPx, float heightPx) {
  bool known = false;
  for (std::string_view n : names) known = known || n == name;
  if (!known) return nullptr;
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache;
  const std::string key = std::string(kind) + std::string(name);
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, Picture(kind, name, widthPx, heightPx)).first;
  return it->second;
}

}  // namespace

std::shared_ptr<const Sprite> MeshPatterns::Fill(std::string_view name) {
  return Cached("fill_", kFills, name, kFillPixels, kFillPixels);
}

std::shared_ptr<const Sprite> MeshPatterns::Edge(std::string_view name) {
  return Cached("edge_", kEdges, name, kEdgePixels, kEdgePixels * (kEdgeDepth + kEdgeAbove) / kEdgeTile);
}

}  // namespace hurtle
