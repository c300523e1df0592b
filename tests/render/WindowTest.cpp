// Opens the real SDL window (under the Xvfb display the wrapper script provides), draws the test
// scene through the same renderer the game uses, and checks the picture read back from the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEventPump.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RenderTestScene.h"

namespace hurtle {
namespace {

TEST(WindowTest, DrawsTheTestSceneIntoARealWindow) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through run_under_xvfb.sh";
  WindowOptions options;
  options.width = 960;
  options.height = 540;
  options.vsync = false;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(options, error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->width(), 960);
  EXPECT_EQ(window->height(), 540);

  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  {
    Scene scene;
    auto input = std::make_unique<Input>();
    SdlEventPump pump(*input);
    scene.AddService(std::move(input));
    auto renderer = std::make_unique<Renderer>(*window);
    Renderer* r = renderer.get();
    scene.AddService(std::move(renderer));
    EventSystem::Install(scene);
    BuildRenderTestScene(scene);
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(pump.Pump());
      scene.RunFrame(1.0 / 60.0);
    }
    const std::string shot = (std::filesystem::path(HURTLE_TEST_BINARY_DIR) / "window_screenshot.png").string();
    bool saved = false;
    r->RequestScreenshot(shot, [&](bool ok) { saved = ok; });
    scene.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::exists(shot));
    r->DrawFrame(scene);
    ASSERT_TRUE(window->ReadPixels(rgba, w, h));
  }
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 540);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 37)
    colours.insert(std::uint32_t{rgba[i]} << 16 | std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
  EXPECT_GT(colours.size(), 20u) << "the window shows a picture, not one colour";

  window->ToggleFullscreen();
  EXPECT_TRUE(window->fullscreen());
  window->ToggleFullscreen();
  EXPECT_FALSE(window->fullscreen());
}

// Opaque triangles are drawn without blending, in runs cut out of the batch they were added to: the
// picture must be what blending every triangle in order gives.
TEST(WindowTest, OpaqueAndTranslucentTrianglesKeepTheirOrder) {
  WindowOptions options;
  options.width = 200;
  options.height = 100;
  options.vsync = false;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(options, error);
  ASSERT_TRUE(window) << error;
  Painter painter(*window);
  auto surface = [](std::uint8_t alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 0, 255));
    static_cast<std::uint32_t*>(s->pixels)[15] = SDL_MapRGBA(s->format, 200, 100, 0, alpha);
    return s;
  };
  const TextureInfo solid = painter.Cached(1, [&] { return surface(255); });
  const TextureInfo holed = painter.Cached(2, [&] { return surface(0); });
  EXPECT_TRUE(solid.opaque);
  EXPECT_FALSE(holed.opaque);

  painter.BeginFrame();
  painter.Clear(Color::Bytes(0, 0, 255));
  // One batch: opaque green, half-clear red over its right part, opaque white over the middle.
  painter.FillRect(0, 0, 100, 50, Color::Bytes(0, 255, 0));
  painter.FillRect(50, 0, 50, 50, Color::Bytes(255, 0, 0, 128));
  painter.FillRect(40, 20, 20, 10, Color::White());
  // The same picture drawn opaque, then tinted half clear, then opaque again.
  painter.DrawTexture(solid, 100, 0, 50, 50);
  painter.DrawTexture(solid, 125, 0, 25, 50, Color{1, 1, 1, 0.5f});
  painter.DrawTexture(holed, 100, 50, 50, 50);
  painter.EndFrame();
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(window->ReadPixels(rgba, w, h));
  ASSERT_EQ(w, 200);
  auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
  };
  auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(got[c] - want[c]) > 1) return false;
    return true;
  };
  EXPECT_EQ(at(10, 10), (std::array<int, 3>{0, 255, 0}));
  EXPECT_TRUE(near(at(90, 10), {128, 127, 0})) << at(90, 10)[0] << "," << at(90, 10)[1];
  EXPECT_EQ(at(50, 25), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(at(10, 75), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(at(110, 10), (std::array<int, 3>{200, 100, 0}));
  EXPECT_TRUE(near(at(140, 10), {200, 100, 0}));  // a half-clear copy over the same colour
  EXPECT_EQ(at(110, 60), (std::array<int, 3>{200, 100, 0}));
  EXPECT_GT(at(149, 99)[2], 100) << "the clear corner of the picture shows what lies under it";
}

// SDL reports a touch twice (as a finger and as a synthetic mouse press) and can report the mouse
// as a touch; the pump must count each press once and turn window points into y-up pixels.
TEST(WindowTest, EventPumpCountsEachPressOnce) {
  std::string error;
  WindowOptions options;
  options.width = 640;
  options.height = 480;
  options.vsync = false;
  std::unique_ptr<Window> window = Window::Open(options, error);
  ASSERT_TRUE(window) << error;
  Input input;
  SdlEventPump pump(input);
  pump.Pump();  // the window's own start-up events
  input.EndFrame();
  const Uint32 id = SDL_GetWindowID(window->sdlWindow());

  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button = {SDL_MOUSEBUTTONDOWN, 0, id, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 100, 40};
  push(e);
  e.button.which = SDL_TOUCH_MOUSEID;  // the mouse copy of the finger below
  e.button.x = 320;
  push(e);
  SDL_Event f{};
  f.tfinger = {SDL_FINGERDOWN, 0, 5, 2, 0.5f, 0.25f, 0, 0, 1, id};
  push(f);
  f.tfinger.touchId = SDL_MOUSE_TOUCHID;  // the touch copy of the mouse press
  push(f);
  SDL_Event k{};
  k.key = {SDL_KEYDOWN, 0, id, SDL_PRESSED, 0, 0, 0, {SDL_SCANCODE_F11, SDLK_F11, 0, 0}};
  push(k);
  EXPECT_TRUE(pump.Pump());

  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, Input::kMouseFinger);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 440));
  EXPECT_EQ(input.GetTouch(1).position, Vec2(320, 360));
  EXPECT_TRUE(input.GetKeyDown("F11"));
  EXPECT_EQ(input.screenWidth(), 640);

  SDL_Event q{};
  q.type = SDL_QUIT;
  push(q);
  EXPECT_FALSE(pump.Pump());
}

}  // namespace
}  // namespace hurtle
