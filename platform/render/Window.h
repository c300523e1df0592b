#pragma once
/// The game window: SDL2, resizable, high-DPI aware (drawing happens at the renderer's output size,
/// not the window's size in points), with a fullscreen toggle. Opening it initialises SDL's video
/// subsystem, so only a windowed run creates one.
#include <memory>
#include <string>

#include "platform/render/RenderTarget.h"

struct SDL_Window;

namespace hurtle {

struct WindowOptions {
  std::string title = "Hurtle";
  int width = 1280, height = 720;  ///< in points
  bool fullscreen = false;         ///< desktop fullscreen
  bool vsync = true;
};

class Window : public RenderTarget {
 public:
  /// Null (with `error` set) when there is no display or the window cannot be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window() override;
  /// Picks the software GL's threads when there is no graphics card (see Window.cpp). It sets an
  /// environment variable, so it runs before the game starts any thread of its own; the window
  /// opens the same without it, with the driver's default.
  static void PrepareSoftwareGl();

  SDL_Renderer* sdl() const override { return renderer_; }
  /// Drawing pixels, read from the renderer each call (resizes and DPI changes show at once).
  int width() const override;
  int height() const override;
  void Present() override;

  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }
  void SetTitle(const std::string& title);
  /// Name of the SDL render driver in use ("opengl", "software" ...).
  std::string driverName() const;
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace hurtle
