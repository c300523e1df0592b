#pragma once
/// Writes pictures as PNG files (SDL_image). The file appears whole or not at all: it is written
/// next to its place under another name and renamed when complete, so a failed write keeps an
/// older file of that name.
#include <cstdint>
#include <string>
#include <vector>

namespace hurtle {

class PngFile {
 public:
  /// `pixels` holds width × height × channels bytes (3: RGB, 4: RGBA), rows from the top. False
  /// with `error` set when the size does not match or the file cannot be written.
  static bool Write(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels,
                    std::string& error);

  /// Larger pictures are refused before they are decoded (the decoder would allocate width × height × 4
  /// bytes first, 3.5 GB for a 3.5 MB file of 30000 × 30000).
  static constexpr std::uint32_t kMaxSide = 8192;
  static constexpr std::uint64_t kMaxPixels = 4096ull * 4096;
  /// Reads only the file's header: true when `path` is a regular file holding a PNG within the limits
  /// above; else false with `error` saying why (naming the file).
  static bool CheckBeforeDecoding(const std::string& path, std::string& error);
};

}  // namespace hurtle
