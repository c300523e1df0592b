#include "platform/render/SvgPicture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/Sprite.h"

namespace hurtle {

namespace {
std::atomic<std::uint64_t> rasterized{0}, kept{0};

std::mutex keptFolderMutex;
std::string keptFolder;

std::string KeptFolder() {
  std::lock_guard lock(keptFolderMutex);
  return keptFolder;
}

// A kept copy: the header below, the picture's SVG text, then the RGBA rows deflated (zlib).
// The name of its file comes from a hash of the text and the size; the text inside decides.
constexpr char kKeptMagic[8] = {'H', 'R', 'T', 'R', 'A', 'S', 'T', '1'};
struct KeptHeader {
  char magic[8];
  std::uint32_t decoder;  // the SVG decoder's version, as rasterizing may change with it
  std::uint32_t askedWidth, askedHeight;  // the size asked for
  std::uint32_t width, height;            // the size the decoder gave
  std::uint32_t svgBytes, deflatedBytes;
  std::uint32_t pixelsCrc;  // of the RGBA bytes
};

std::uint32_t DecoderVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return static_cast<std::uint32_t>(v->major) << 16 | static_cast<std::uint32_t>(v->minor) << 8 | v->patch;
}

std::string KeptFile(const std::string& folder, const std::string& svg, int width, int height) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : svg) h = (h ^ c) * 1099511628211ull;
  return fmt::format("{}/{:016x}-{}x{}.raster", folder, h, width, height);
}

// The kept copy of `svg` asked at width × height, or empty when there is none that holds exactly
// that; `gotWidth` × `gotHeight` is the size of its pixels.
std::vector<std::uint8_t> ReadKept(const std::string& file, const std::string& svg, int width, int height,
                                   int& gotWidth, int& gotHeight) {
  std::ifstream in(file, std::ios::binary);
  KeptHeader h{};
  if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h)) return {};
  if (std::memcmp(h.magic, kKeptMagic, sizeof kKeptMagic) != 0 || h.decoder != DecoderVersion() ||
      h.askedWidth != static_cast<std::uint32_t>(width) || h.askedHeight != static_cast<std::uint32_t>(height) ||
      h.width == 0 || h.height == 0 || h.width > 2u * SvgPicture::kMaxSide || h.height > 2u * SvgPicture::kMaxSide)
    return {};
  const std::size_t size = static_cast<std::size_t>(h.width) * h.height * 4;
  if (h.svgBytes != svg.size() || h.deflatedBytes == 0 || h.deflatedBytes > compressBound(static_cast<uLong>(size)))
    return {};
  std::string text(svg.size(), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size())) || text != svg) return {};
  std::vector<std::uint8_t> deflated(h.deflatedBytes);
  if (!in.read(reinterpret_cast<char*>(deflated.data()), static_cast<std::streamsize>(deflated.size())) ||
      in.peek() != std::char_traits<char>::eof())
    return {};
  std::vector<std::uint8_t> pixels(size);
  uLongf out = static_cast<uLongf>(size);
  if (uncompress(pixels.data(), &out, deflated.data(), static_cast<uLong>(deflated.size())) != Z_OK || out != size ||
      crc32(0, pixels.data(), static_cast<uInt>(size)) != h.pixelsCrc)
    return {};
  gotWidth = static_cast<int>(h.width);
  gotHeight = static_cast<int>(h.height);
  return pixels;
}

// Writes the copy under another name and renames it into place, so a reader never sees half a file.
void WriteKept(const std::string& folder, const std::string& file, const std::string& svg, int askedWidth,
               int askedHeight, int width, int height, const std::vector<std::uint8_t>& pixels) {
  static std::atomic<unsigned> written{0};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  uLongf bound = compressBound(static_cast<uLong>(pixels.size()));
  std::vector<std::uint8_t> deflated(bound);
  if (compress2(deflated.data(), &bound, pixels.data(), static_cast<uLong>(pixels.size()), 1) != Z_OK) return;
  KeptHeader h{};
  std::memcpy(h.magic, kKeptMagic, sizeof kKeptMagic);
  h.decoder = DecoderVersion();
  h.askedWidth = static_cast<std::uint32_t>(askedWidth);
  h.askedHeight = static_cast<std::uint32_t>(askedHeight);
  h.width = static_cast<std::uint32_t>(width);
  h.height = static_cast<std::uint32_t>(height);
  h.svgBytes = static_cast<std::uint32_t>(svg.size());
  h.deflatedBytes = static_cast<std::uint32_t>(bound);
  h.pixelsCrc = static_cast<std::uint32_t>(crc32(0, pixels.data(), static_cast<uInt>(pixels.size())));
  const std::string part = fmt::format("{}.{}-{}.part", file, getpid(), written++);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
    out.write(reinterpret_cast<const char*>(deflated.data()), static_cast<std::streamsize>(bound));
    out.close();
    if (out) {
      std::filesystem::rename(part, file, ec);
      if (!ec) return;
    }
  }
  std::filesystem::remove(part, ec);
  LogOnce("SvgPicture/keep", LogLevel::Warning,
          fmt::format("pictures are not kept in {}: it cannot be written (each start rasterizes them)", folder));
}

// Reads a whole SDL surface into RGBA bytes, rows from the top.
std::vector<std::uint8_t> RgbaOf(SDL_Surface* s) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s->w) * s->h * 4);
  for (int y = 0; y < s->h; ++y)
    SDL_memcpy(pixels.data() + static_cast<std::size_t>(y) * s->w * 4,
               static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
               static_cast<std::size_t>(s->w) * 4);
  return pixels;
}

SDL_Surface* RasterizeText(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

// The value of attribute `name` in the start tag `tag`, or nothing.
std::optional<std::string_view> AttributeOf(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
    std::size_t i = at + name.size();
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (!starts || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const std::size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// Leading numbers of `text` (separated by spaces or commas), at most `count`.
std::vector<float> NumbersOf(std::string_view text, std::size_t count) {
  std::vector<float> out;
  const char* p = text.data();
  const char* end = p + text.size();
  while (out.size() < count) {
    while (p < end && (*p == ' ' || *p == ',')) ++p;
    float v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc()) break;
    out.push_back(v);
    p = next;
  }
  return out;
}

// The picture's proportions as its root element states them, the way the decoder sizes it: the
// width and height when both are plain lengths, otherwise the view box. Nothing when neither
// gives a positive size (a percentage, say), and the caller asks the decoder.
std::optional<float> StatedAspect(std::string_view svg) {
  const std::size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(open, close - open);
  const auto length = [&](std::string_view name) -> std::optional<float> {
    const auto value = AttributeOf(tag, name);
    if (!value) return std::nullopt;
    std::string_view v = *value;
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    const std::vector<float> n = NumbersOf(v, 1);
    // Only a bare number (or px): a length in other units is left to the decoder.
    if (n.size() != 1 || v.find_first_not_of("0123456789.+-eE ") != std::string_view::npos || !(n[0] > 0))
      return std::nullopt;
    return n[0];
  };
  const auto w = length("width"), h = length("height");
  if (w && h) return *w / *h;
  if (w || h || AttributeOf(tag, "width") || AttributeOf(tag, "height")) return std::nullopt;
  if (const auto box = AttributeOf(tag, "viewBox")) {
    const std::vector<float> n = NumbersOf(*box, 4);
    if (n.size() == 4 && n[2] > 0 && n[3] > 0) return n[2] / n[3];
  }
  return std::nullopt;
}
}  // namespace

int SvgPicture::BucketOf(float px) {
  if (!(px > kMinSide)) return kMinSide;
  if (px >= kMaxSide) return kMaxSide;
  int side = kMinSide;
  while (side < px) side *= 2;
  return side;
}

std::uint64_t SvgPicture::RasterizedCount() { return rasterized.load(); }

void SvgPicture::KeepRastersIn(std::string folder) {
  std::lock_guard lock(keptFolderMutex);
  keptFolder = std::move(folder);
}

std::uint64_t SvgPicture::KeptCount() { return kept.load(); }

std::shared_ptr<const SvgPicture> SvgPicture::FromText(std::string name, std::string svg, std::string& error) {
  if (svg.size() > kMaxFileBytes) {
    error = fmt::format("picture {}: larger than {} bytes", name, kMaxFileBytes);
    return nullptr;
  }
  // SDL_image keeps what it parsed when a picture has no size (it does not free it), so text that
  // is plainly no sized SVG is refused before it gets there.
  const bool sized = svg.find("viewBox") != std::string::npos ||
                     (svg.find("width") != std::string::npos && svg.find("height") != std::string::npos);
  if (svg.find("<svg") == std::string::npos || !sized) {
    error = fmt::format("picture {}: not a readable SVG picture (no <svg> element with a size)", name);
    return nullptr;
  }
  std::shared_ptr<SvgPicture> p(new SvgPicture());
  if (const auto stated = StatedAspect(svg)) {
    // The proportions come from the root element: nothing is drawn before the picture is first
    // shown (a trial rasterization of every picture was most of what the start spent on them).
    p->aspect_ = *stated;
  } else {
    // A size the decoder works out itself: a small trial rasterization tells it.
    SDL_Surface* probe = RasterizeText(svg, 64, 64);
    if (!probe || probe->w <= 0 || probe->h <= 0) {
      error = fmt::format("picture {}: not a readable SVG picture{}", name, probe ? "" : fmt::format(" ({})", IMG_GetError()));
      if (probe) SDL_FreeSurface(probe);
      return nullptr;
    }
    p->aspect_ = static_cast<float>(probe->w) / static_cast<float>(probe->h);
    SDL_FreeSurface(probe);
  }
  p->name_ = std::move(name);
  p->svg_ = std::move(svg);
  return p;
}

std::shared_ptr<const SvgPicture> SvgPicture::Load(std::string_view name, std::string& error) {
  static std::mutex loadedMutex;
  static std::map<std::string, std::weak_ptr<const SvgPicture>, std::less<>> loaded;
  std::lock_guard lock(loadedMutex);
  if (auto it = loaded.find(name); it != loaded.end())
    if (auto p = it->second.lock()) return p;
  if (!Paths::IsSafeAssetName(name)) {
    error = fmt::format("picture name \"{}\" is not a path below assets/art", name);
    return nullptr;
  }
  const std::string file = Paths::AssetsDir() + "/art/" + std::string(name) + ".svg";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("picture {}: cannot read {}", name, file);
    return nullptr;
  }
  std::string svg;
  char chunk[8192];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    svg.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (svg.size() > kMaxFileBytes) {
      error = fmt::format("picture {}: {} is larger than {} bytes", name, file, kMaxFileBytes);
      return nullptr;
    }
  }
  auto p = FromText(std::string(name), std::move(svg), error);
  if (p) loaded[std::string(name)] = p;
  return p;
}

std::shared_ptr<const Sprite> SvgPicture::Rasterize(int width, int height) const {
  const std::string folder = KeptFolder();
  const std::string file = folder.empty() ? std::string() : KeptFile(folder, svg_, width, height);
  std::string sprite = fmt::format("{}@{}x{}", name_, width, height);
  if (!file.empty()) {
    int w = 0, h = 0;
    if (std::vector<std::uint8_t> pixels = ReadKept(file, svg_, width, height, w, h); !pixels.empty()) {
      ++kept;
      return Sprite::FromPixels(std::move(sprite), w, h, std::move(pixels));
    }
  }
  SDL_Surface* s = RasterizeText(svg_, width, height);
  if (!s) return nullptr;
  ++rasterized;
  std::vector<std::uint8_t> pixels = RgbaOf(s);
  if (!file.empty()) WriteKept(folder, file, svg_, width, height, s->w, s->h, pixels);
  auto made = Sprite::FromPixels(std::move(sprite), s->w, s->h, std::move(pixels));
  SDL_FreeSurface(s);
  return made;
}

std::shared_ptr<const Sprite> SvgPicture::At(float widthPx, float heightPx) const {
  // Cover the asked box in the picture's own proportions, then round the longer side up.
  const float w = std::max(std::fabs(widthPx), std::fabs(heightPx) * aspect_);
  const int bw = BucketOf(aspect_ >= 1 ? w : w / aspect_);
  const int width = aspect_ >= 1 ? bw : std::max(1, static_cast<int>(std::lround(bw * aspect_)));
  const int height = aspect_ >= 1 ? std::max(1, static_cast<int>(std::lround(bw / aspect_))) : bw;
  std::lock_guard lock(mutex_);
  auto& slot = sizes_[{width, height}];
  if (!slot) slot = Rasterize(width, height);
  return slot;
}

}  // namespace hurtle
