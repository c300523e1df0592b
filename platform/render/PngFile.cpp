#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <filesystem>

namespace hurtle {

bool PngFile::Write(const std::string& path, int width, int height, int channels, const std::vector<std::uint8_t>& pixels,
                    std::string& error) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels)) {
    error = "the picture's size does not match its pixels";
    return false;
  }
  // SDL only reads the buffer here; the cast drops a const it never needed.
  void* data = const_cast<std::uint8_t*>(pixels.data());
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(data, width, height, channels * 8, width * channels,
                                         channels == 3 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32),
      &SDL_FreeSurface);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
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

}  // namespace hurtle
