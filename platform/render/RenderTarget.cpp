/*
 * Copies the drawn picture out as RGBA bytes, from the in-memory surface when the target has one
 * and otherwise through the SDL renderer, and hands them to the PNG writer.
 */
#include "platform/render/RenderTarget.h"

#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/core/Log.h"

namespace hurtle {

bool RenderTarget::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
  w = width();
  h = height();
  if (w <= 0 || h <= 0) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  if (SDL_Surface* s = surface()) {
    // RGBA32 means the byte order R, G, B, A on any machine. Output rows are packed at w × 4
    // bytes, whatever the surface's pitch.
    if (SDL_ConvertPixels(w, h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0)
      return true;
    Log::Error("reading back the drawn picture failed: {}", SDL_GetError());
    return false;
  }
  if (SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
    Log::Error("reading back the drawn picture failed: {}", SDL_GetError());
    return false;
  }
  return true;
}

bool RenderTarget::SavePng(const std::string& path) const {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  // ReadPixels logs SDL failures itself; an empty target returns false without a log line.
  if (!ReadPixels(rgba, w, h)) return false;
  std::string error;
  if (!PngFile::Write(path, w, h, 4, rgba, error)) {
    Log::Error("{}", error);
    return false;
  }
  return true;
}

}  // namespace hurtle
