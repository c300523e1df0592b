/*
 * Saves pixel buffers as PNG files and screens PNG files by their first bytes before anything
 * decodes them. Both methods report failure by returning false with a message in error. The check
 * reads only the header, so passing it says nothing about the rest of the picture.
 */
#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <filesystem>

namespace hurtle {

bool PngFile::Write(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels,
                    std::string& error) {
  // SDL will read height rows of width * channels bytes straight from the buffer, so its size must
  // match exactly: 2 x 2 with 3 channels needs 12 bytes.
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels)) {
    error = "the picture's size does not match its pixels";
    return false;
  }
  // SDL only reads the buffer here; the cast drops a const it never needed.
  void* data = const_cast<std::uint8_t*>(pixels.data());
  // The surface borrows the caller's pixels; freeing it leaves them alone.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(data, width, height, channels * 8, width * channels,
                                         channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32),
      &SDL_FreeSurface);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  // Writes beside the target and renames at the end, so a failed save leaves an earlier picture at
  // that path untouched.
  const std::string partial = path + ".partial";
  if (IMG_SavePNG(surface.get(), partial.c_str()) != 0) {
    error = std::string("writing ") + path + " failed: " + SDL_GetError();
    std::remove(partial.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    error = "writing " + path + " failed: " + ec.message();
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

bool PngFile::CheckBeforeDecoding(const std::string& path, std::string& error) {
  struct stat st{};
  // Tested before opening, since opening something like a named pipe could block.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": cannot be opened";
    return false;
  }
  // The 8-byte signature, then the IHDR chunk: length, "IHDR", width and height (big-endian).
  unsigned char head[24] = {};
  const std::size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    error = path + ": not a PNG file";
    return false;
  }
  auto be32 = [](const unsigned char* p) {
    // The bytes 00 00 02 80 give 2 * 256 + 128 = 640.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  const std::uint32_t width = be32(head + 16), height = be32(head + 20);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      std::uint64_t{width} * height > kMaxPixels) {
    error = fmt::format("{}: a picture of {} x {} pixels is larger than the game takes (at most {} a side and {} "
                        "pixels)",
                        path, width, height, kMaxSide, kMaxPixels);
    return false;
  }
  return true;
}

}  // namespace hurtle
