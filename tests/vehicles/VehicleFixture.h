#pragma once
// The whole game, headless, on the real scene and the real vehicle templates: an in-memory store,
// scripted outside services, level 0 (or another) chosen as the levels menu does and one vehicle
// placed on it. Frames are 1/60 s of real time; touches, the mouse and keys go in through Input,
// as they would from the window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "platform/core/Callback.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/data/Data.h"

class GameManager;
namespace hurtle {
class Input;
class RigidBody;
class SceneObject;
class Template;
}  // namespace hurtle

class VehicleFixture : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  enum Vehicle {
    Figure = 0, Cart = 1, Buggy = 2, Jetpack = 3, Slingshot = 4, Dynamite = 5, Saucer = 6, Spinner = 7,
    Motorbike = 8, Balloon = 9, Rocket = 10, PowderKeg = 11, Catapult = 12
  };

 protected:
  void SetUp() override { StartGame(); }
  void TearDown() override;

  /// A fresh game (the seed is set first, so a run repeats exactly).
  void StartGame(unsigned seed = 7);
  /// Chooses `level` and places `vehicle` (in `pose`, or its first) on it, as the menus do.
  void Place(int vehicle, int level = 0, int pose = -1);
  /// Places `vehicle` from its template with `edit` applied to the template's JSON first.
  void PlaceEdited(int vehicle, const std::function<void(hurtle::Data&)>& edit, int level = 0);

  void Frame() { host->Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Runs frames until `seconds` of game time have passed.
  void GameSeconds(double seconds);
  double GameTime() const;

  GameManager& gm() const;
  hurtle::Scene& scene() const { return host->scene(); }
  hurtle::Input& input() const { return host->input(); }
  hurtle::SceneObject& subject() const;
  /// The object at `path` below the subject; fails the test when it is missing.
  hurtle::SceneObject& Part(const std::string& path) const;
  hurtle::RigidBody& Body(const std::string& path) const;
  template <class T>
  T& Get() const {
    T* c = subject().GetComponent<T>();
    if (!c) throw std::runtime_error("the subject has no such component");
    return *c;
  }

  /// Screen pixels of a world point through the main camera.
  hurtle::Vec2 ScreenOf(hurtle::Vec2 world) const;
  /// The centre of the interface element at the scene path.
  hurtle::Vec2 ScreenCenterOf(const std::string& path) const;
  void TouchDown(int finger, hurtle::Vec2 screen);
  void TouchMove(int finger, hurtle::Vec2 screen);
  void TouchUp(int finger, hurtle::Vec2 screen);
  void Key(const char* name, bool down);

  bool Playing(const std::string& sound) const;
  float Pitch(const std::string& sound) const;
  bool Active(const std::string& scenePath) const;

  /// Template editing for PlaceEdited: the component of `type` on the object at `objectPath` below
  /// the template's root ("" is the root); throws when it is missing.
  static hurtle::Data& ComponentIn(hurtle::Data& root, const std::string& objectPath, const std::string& type);
  static void RemoveMember(hurtle::Data& object, const std::string& key);
  static void RemoveComponent(hurtle::Data& root, const std::string& objectPath, const std::string& type);

  /// Launch announcements (OnFireButtonChange(true, _)) since the subject was placed.
  int launches = 0;
  std::unique_ptr<GameHost> host;

 private:
  hurtle::CallbackId _launchListener = 0;
};
