/*
 * Wraps SDL's event queue and vsync and the thread sleep; DrainForQuit keeps reading after a quit,
 * so no later event stays queued.
 */
#include "app/WindowEvents.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/render/Window.h"

bool WindowEvents::DrainForQuit() {
  bool quit = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit = true;
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) quit = true;
  }
  return quit;
}

void WindowEvents::SetVsync(hurtle::Window& window, bool on) {
  // Does nothing for a window without a renderer.
  if (window.sdl()) SDL_RenderSetVSync(window.sdl(), on ? 1 : 0);
}

void WindowEvents::SleepSeconds(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
