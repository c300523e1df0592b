#pragma once
// The real game, headless: the scene of assets/scenes/Game.json with the real engine services
// (physics, input, interface events, tweens, headless audio), an in-memory store unless a test asks
// for a store file, scripted outside services and a fixed random seed. Tests press buttons, step
// frames and read the game's state. TempAssets swaps in a small asset folder for the catalogue tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameHost.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Collision.h"

class GameManager;
class PartStatistic;
namespace hurtle {
class AudioSource;
class SceneObject;
class Scene;
class SettingsStore;
class Template;
}  // namespace hurtle

// Records every OnFireButtonChange while it lives, with a hook that runs inside the call.
class FireChangeProbe {
 public:
  struct Call {
    bool released;
    float fill;
  };
  explicit FireChangeProbe(std::function<void(bool, float)> during = {});
  ~FireChangeProbe();
  std::vector<Call> calls;

 private:
  std::function<void(bool, float)> during_;
  std::uint64_t id_ = 0;
};

// The far end of a designer event in a test: counts the calls of its operation "Count" and runs
// `onCount` inside each.
class CallCounter : public hurtle::Component {
 public:
  int count = 0;
  std::function<void()> onCount;
  void Count() {
    ++count;
    if (onCount) onCount();
  }
};

// A small asset folder below the test binary's folder (with the real project settings), used
// instead of assets/ while it lives.
class TempAssets {
 public:
  explicit TempAssets(const std::string& name);
  ~TempAssets();
  /// Writes `text` to <folder>/<relative>.
  void Write(const std::string& relative, std::string_view text) const;
  std::string path() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

class GameFixture : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

 protected:
  void SetUp() override;
  void TearDown() override;

  /// Starts the game (ends a running one first). A non-empty `dataRoot` keeps the store in a file
  /// there, so a second start sees what the first one wrote.
  void StartGame(const std::string& scenePath = {}, const std::string& dataRoot = {});
  /// Starts the game drawing every frame into an off-screen picture of `width` x `height` pixels.
  void StartDrawnGame(int width, int height);
  void StopGame() { host.reset(); }

  void Frame(double realSeconds = kFrame);
  void Frames(int n, double realSeconds = kFrame);
  /// Frames of `realSeconds` until `gameSeconds` of game time have passed.
  void RunGameSeconds(double gameSeconds, double realSeconds = kFrame);

  /// Chooses `level` with vehicle `vehicle` pose `pose` as the levels menu does (any level, owned or
  /// not) and runs the frames until the subject's controls are shown.
  void PlaceSubject(int level = 0, int vehicle = 0, int pose = 0);
  /// Holds the fire button for `realSeconds` (60 frames a second), then releases it.
  void HoldAndRelease(double realSeconds);

  GameManager& gm() const;
  hurtle::Scene& scene() const;
  hurtle::SettingsStore& store() const;
  hurtle::SceneObject& Find(const std::string& path) const;
  bool Active(const std::string& path) const;
  /// The PartStatistic on Subject/Ragdoll/<part>.
  PartStatistic& Part(const std::string& part) const;
  /// The audio source the audio manager made for `sound`.
  hurtle::AudioSource& SourceOf(const std::string& sound) const;
  /// The text of the top bar's coin label.
  std::string CoinLabel() const;
  bool Logged(std::string_view text) const;

  /// A collision report as the physics gives it to the receiving part, from an object tagged `tag`
  /// hitting at `speed` units per second.
  static hurtle::Collision Hit(std::string_view tag, float speed);
  /// A copy of the JSON template at `at` in the running scene.
  hurtle::SceneObject& Spawn(std::string_view json, hurtle::Vec3 at = {});

  std::unique_ptr<GameHost> host;
  std::vector<std::string> logLines;

 private:
  int sink_ = -1;
  std::vector<std::shared_ptr<const hurtle::Template>> templates_;
};
