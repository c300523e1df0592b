// The yardstick for start-up and for a frame in a window: a bare SDL2 program that opens the
// game's own window (platform/render/Window: the same software GL threads, no depth or stencil
// planes, the same renderer flags and vsync), clears and presents FRAMES times (default once) and
// ends. After the first present it prints "presented" (as the game prints its start-up report), so
// the start is timed to that frame and not to the end of the process. tools/bench.sh times it
// beside the game, on the same display, in alternating runs.
//   bare_window [FRAMES] [WIDTH HEIGHT]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/Window.h"

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::max(1L, std::strtol(argv[1], nullptr, 10)) : 1;
  hurtle::WindowOptions options;
  options.title = "bare";
  if (argc > 3) {
    options.width = std::atoi(argv[2]);
    options.height = std::atoi(argv[3]);
  }
  hurtle::Window::PrepareSoftwareGl();
  std::string error;
  auto window = hurtle::Window::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "bare_window: %s\n", error.c_str());
    return 1;
  }
  SDL_Renderer* renderer = window->sdl();
  for (long i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    SDL_SetRenderDrawColor(renderer, 84, 132, 196, 255);
    SDL_RenderClear(renderer);
    window->Present();
    if (i == 0) {
      std::puts("presented");
      std::fflush(stdout);
    }
  }
  window.reset();
  SDL_Quit();
  return 0;
}
