#pragma once
/// One running game: the settings store, the outside services, the scene with its engine services
/// (physics, drawing, interface, input, tweens, sound) and the game scene loaded from
/// assets/scenes/Game.json. The window game, the headless runs, the driver and the game's tests all
/// run the game through this class, so they run the same code.
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hurtle {
class AudioBackend;
class Scene;
class SvgPicture;
class Input;
class Renderer;
class RenderTarget;
class SettingsStore;
class Window;
class SdlEventPump;
}  // namespace hurtle
class GameManager;

struct HostOptions {
  /// Open a real window (and a sound device); otherwise everything is headless.
  bool window = false;
  int width = 1280, height = 720;
  /// Fullscreen or windowed, remembered as the player's preference; unset: the stored preference.
  std::optional<bool> fullscreen;
  /// Headless only: draw every frame into an off-screen picture of this size (0: do not draw).
  int offscreenWidth = 0, offscreenHeight = 0;
  /// Keep the settings and the preferences in memory instead of their files (tests, scratch runs).
  bool inMemoryStore = false;
  /// Scripted outside services instead of the desktop ones (tests, the driver).
  bool scriptedServices = false;
  /// Developer run: the cheat button and the developer tools are reachable.
  bool developer = false;
  /// The window game opens on the title screen: its pictures are read once the window is open.
  bool titleScreen = false;
  /// Where rasterized pictures are kept between runs (SvgPicture::KeepRastersIn); empty: nowhere.
  std::string pictureCache;
  /// The scene file; empty means assets/scenes/Game.json.
  std::string scenePath;
  /// Called right after the outside services are installed and before the scene is built, so a
  /// caller can script them (the driver's clock and ad answers) before the game first asks.
  std::function<void()> servicesInstalled;
};

class GameHost {
 public:
  /// The preferences file: Paths::ConfigDir() + "/preferences.sqlite".
  static std::string PreferencesPath();
  /// The start of Create's error when the window could not be opened (no display).
  static constexpr const char* kNoWindow = "no window: ";

  /// Starts the game; null with `error` set when the scene cannot be loaded.
  static std::unique_ptr<GameHost> Create(const HostOptions& options, std::string& error);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  /// One frame of `realSeconds`: window events, outside services, then the scene's frame.
  void Frame(double realSeconds) {
    PumpEvents();
    RunFrame(realSeconds);
  }
  /// The first half of Frame: the window's events into Input (nothing headless), and F11, which
  /// switches between fullscreen and windowed (remembered as the preference). Recording reads
  /// Input between the halves; a replay skips this half so live input never reaches the game.
  void PumpEvents();
  /// The second half of Frame: outside services, then the scene's frame.
  void RunFrame(double realSeconds);
  /// The window was closed or the game asked to quit.
  bool quitRequested() const;

  hurtle::Scene& scene() { return *scene_; }
  hurtle::Input& input();
  /// Null when nothing is drawn.
  hurtle::Renderer* renderer() const { return renderer_; }
  hurtle::Window* window() const { return window_.get(); }
  hurtle::SettingsStore& store() { return *store_; }
  GameManager* game() const;
  const HostOptions& options() const { return options_; }

 private:
  GameHost() = default;
  bool Start(const HostOptions& options, std::string& error);

  HostOptions options_;
  /// The window follows the fullscreen preference (the settings panel, F11).
  void FollowWindowPreference();

  std::unique_ptr<hurtle::SettingsStore> store_;
  std::unique_ptr<hurtle::SettingsStore> preferences_;
  std::uint64_t preferencesListener_ = 0;
  std::unique_ptr<hurtle::Window> window_;
  std::unique_ptr<hurtle::RenderTarget> offscreen_;
  std::unique_ptr<hurtle::SdlEventPump> pump_;
  /// The window game's sound device, opened on a thread while the window opens.
  std::unique_ptr<hurtle::AudioBackend> soundDevice_;
  std::unique_ptr<hurtle::Scene> scene_;
  hurtle::Renderer* renderer_ = nullptr;
  hurtle::Input* input_ = nullptr;
  /// The window game reads and checks the vector pictures on a thread of its own while the main
  /// thread opens the window and the sound device, so the scene finds most of them loaded.
  std::thread pictureReader_;
  std::vector<std::shared_ptr<const hurtle::SvgPicture>> picturesRead_;
  /// The title screen's pictures, read on a thread from the moment the window is open while this
  /// thread builds the scene, so the first frame finds them made.
  std::thread titleReader_;
  bool servicesInstalled_ = false;
  bool windowClosed_ = false;
};
