#pragma once
/// A vector picture: an SVG file under assets/art/, rasterized on demand at the size it is drawn at.
/// Each size is rasterized once and kept (sizes are rounded up to a power of two, so a camera that
/// zooms makes a handful of copies, not one per frame); each copy is a Sprite, whose textures the
/// painters cache as for any other picture. The window game also keeps the rasterized copies on
/// disk (KeepRastersIn), so a later start reads them instead of rasterizing again.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/data/FieldCodec.h"

namespace hurtle {

class Sprite;

class SvgPicture {
 public:
  /// Largest file read, and largest side rasterized, in pixels.
  static constexpr std::size_t kMaxFileBytes = 256 * 1024;
  static constexpr int kMaxSide = 2048;
  static constexpr int kMinSide = 8;

  /// `name` is a path below assets/art without ".svg" ("figure/head_calm"). Loaded once per run and
  /// shared; nullptr with `error` set when the name leaves the folder, the file is missing, too
  /// large, or not a picture that can be rasterized.
  static std::shared_ptr<const SvgPicture> Load(std::string_view name, std::string& error);
  /// A picture from SVG text (for tests and tools); nullptr with `error` set when it cannot be read.
  static std::shared_ptr<const SvgPicture> FromText(std::string name, std::string svg, std::string& error);

  const std::string& name() const { return name_; }
  /// Width over height of the picture's own box.
  float aspect() const { return aspect_; }

  /// The picture rasterized to cover at least `widthPx` × `heightPx` pixels (each side rounded up
  /// to a power of two within [kMinSide, kMaxSide]). Rasterizes only the first time a size is asked.
  std::shared_ptr<const Sprite> At(float widthPx, float heightPx) const;

  /// Pictures rasterized so far in this run, by every SvgPicture (to check nothing is re-made per frame).
  static std::uint64_t RasterizedCount();

  /// Keeps every rasterized copy in `folder` (created when first written) and looks there before
  /// rasterizing. A copy is found by the picture's own SVG text and the size, whatever its name, and
  /// is used only when it holds exactly that text, that size and intact pixels: a missing, damaged
  /// or unwritable folder costs the time of rasterizing, never a wrong picture. Empty: nothing kept.
  static void KeepRastersIn(std::string folder);
  /// Copies read from that folder so far in this run, instead of being rasterized.
  static std::uint64_t KeptCount();

  /// The side a request is rounded to.
  static int BucketOf(float px);

 private:
  SvgPicture() = default;
  std::shared_ptr<const Sprite> Rasterize(int width, int height) const;
  std::string name_;
  std::string svg_;
  float aspect_ = 1;
  mutable std::mutex mutex_;
  mutable std::map<std::pair<int, int>, std::shared_ptr<const Sprite>> sizes_;
};

template <>
struct AssetLoader<SvgPicture> {
  static std::shared_ptr<const SvgPicture> Load(std::string_view name, std::string& error) {
    return SvgPicture::Load(name, error);
  }
  static std::string NameOf(const SvgPicture& p) { return p.name(); }
};

}  // namespace hurtle
