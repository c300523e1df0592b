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
};

}  // namespace hurtle
