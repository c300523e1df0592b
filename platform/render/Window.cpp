#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace hurtle {

// Without a graphics card the window is drawn by Mesa's llvmpipe, which by default splits every
// frame over one thread per processor. For frames like ours most of that is threads waking and
// waiting: two threads draw a 1280 x 720 frame in well under a frame's time for about two thirds
// of the processor time. Bigger screens get a thread per million pixels, and a value the player set
// stays. Graphics cards' drivers ignore the variable.
void Window::PrepareSoftwareGl() {
  if (std::getenv("LP_NUM_THREADS")) return;
  // The video stays up from here to the end of the run (Open finds it started).
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  SDL_DisplayMode mode{};
  const long pixels = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? static_cast<long>(mode.w) * mode.h : 0;
  const long threads = std::clamp(pixels / 1'000'000L, 2L, static_cast<long>(std::max(2, SDL_GetCPUCount())));
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL could not start its video: ") + SDL_GetError();
    return nullptr;
  }
  // With no display SDL falls back to drivers that show nothing to anybody; that is no window.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "only SDL's \"" + driver + "\" video driver is available";
    return nullptr;
  }
  // The game draws in two dimensions, in order, and never tests depth: a window without depth or
  // stencil planes. Besides the memory, a software GL (Mesa's llvmpipe) then drops everything drawn
  // earlier under an opaque triangle that covers one of its tiles, instead of shading it and
  // painting over it. The visual is chosen when the window is made, so this comes first.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  w->fullscreen_ = options.fullscreen;
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!w->renderer_) {
    Log::Warning("no accelerated renderer ({}); drawing in software", SDL_GetError());
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  Log::Info("window {}x{} drawing {}x{} with {}", options.width, options.height, w->width(), w->height(),
            w->driverName());
  return w;
}

Window::~Window() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void Window::Present() { SDL_RenderPresent(renderer_); }

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("fullscreen switch failed: {}", SDL_GetError());
    return;
  }
  fullscreen_ = on;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::string Window::driverName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

}  // namespace hurtle
