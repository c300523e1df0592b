#pragma once
/// A picture: RGBA pixels loaded from a PNG under assets/sprites/ (or made in code), with the
/// number of its pixels per world unit. Immutable once made; shared by every renderer using it.
/// Textures are made from it by each Painter on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/FieldCodec.h"

namespace hurtle {

class Sprite {
 public:
  /// `name` is a path below assets/sprites without ".png" ("ui/star_gray"). Loaded once per run and
  /// shared; nullptr with `error` set when the file is missing or not a picture.
  static std::shared_ptr<const Sprite> Load(std::string_view name, std::string& error);
  /// A picture from RGBA bytes (4 per pixel, rows from the top).
  static std::shared_ptr<const Sprite> FromPixels(std::string name, int width, int height,
                                                  std::vector<std::uint8_t> rgba, float pixelsPerUnit = 100.f);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Size in world units at scale 1.
  Vec2 worldSize() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }
  /// Unique for the run; names the sprite's textures in painter caches.
  std::uint64_t uid() const { return uid_; }

 private:
  Sprite() = default;
  std::string name_;
  int width_ = 0, height_ = 0;
  float pixelsPerUnit_ = 100.f;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t uid_ = 0;
};

template <>
struct AssetLoader<Sprite> {
  static std::shared_ptr<const Sprite> Load(std::string_view name, std::string& error) {
    return Sprite::Load(name, error);
  }
  static std::string NameOf(const Sprite& s) { return s.name(); }
};

}  // namespace hurtle
