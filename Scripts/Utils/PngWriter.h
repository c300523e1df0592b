#pragma once
/// Writes an RGB picture (8 bits per channel, no alpha) as a PNG file. The pixel data is stored
/// without compression, so the file is about width × height × 3 bytes; in exchange it needs no
/// library and streams block by block. The file appears whole or not at all: it is written next to
/// its place under another name and renamed when complete.
#include <cstdint>
#include <string>
#include <vector>

class PngWriter {
 public:
  /// `rgb` holds width × height × 3 bytes, rows from the top. False with `error` set when the
  /// size does not match or the file cannot be written (an older file of that name is kept then).
  static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                    std::string& error);
};
