#pragma once
// A headless scene for the level items: physics without gravity unless a test turns it on, a
// headless audio service, an in-memory settings store and a game manager whose audio manager knows
// the sounds the items play. Objects are built from small JSON templates, so the designer field
// names are part of what the tests check. One physics step of 0.02 s per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"

class GameManager;
class AudioManager;
namespace hurtle {
class PhysicsWorld;
class Template;
}  // namespace hurtle

// Counts the calls of its operation "Count": the far end of a designer event in a test.
class EventCounter : public hurtle::Component {
 public:
  int count = 0;
  void Count() { ++count; }
};

class ItemFixture : public ::testing::Test {
 public:
  static constexpr float kStep = 0.02f;
  void Frame() { scene->RunFrame(kStep); }

 protected:

  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  /// Builds a new scene on the same store and assets ("the next start of the game").
  void StartScene();

  /// A template from JSON text; throws with the load error.
  std::shared_ptr<const hurtle::Template> Load(std::string_view json, const std::string& name = "test template");
  /// A copy of the JSON template in the scene (at the scene root, or below `parent`).
  hurtle::SceneObject* Spawn(std::string_view json, hurtle::SceneObject* parent = nullptr);
  /// A body part of the ragdoll: "Ragdoll" tag, dynamic body without gravity, circle, PartStatistic.
  hurtle::SceneObject* Part(hurtle::Vec2 at, float radius = 0.3f);
  /// A plain dynamic body (no gravity) with a small circle, tagged `tag`.
  hurtle::SceneObject* Ball(hurtle::Vec2 at, const std::string& tag = "Untagged", float mass = 1);
  /// Writes a template file below the scene's assets (Resources/<path>.json).
  void WriteResource(const std::string& path, std::string_view json);

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

  /// The launch and the restart as the fire button announces them.
  static void Launch();
  static void RestartPush();

  hurtle::PhysicsWorld& world() const;
  void Gravity(hurtle::Vec2 g) const;
  bool Playing(const std::string& sound) const;
  /// Hit values that reached body parts' MakeHit (the game manager records those from 9 up).
  const std::vector<float>& Hits() const;
  /// A child object carrying an event counter, for the JSON of a template: designer events of the
  /// copy reach it as "<name>:EventCounter". (Targets outside the copy cannot be checked at load.)
  static std::string CounterJson(const std::string& name);
  bool Logged(std::string_view part) const;

  template <class T>
  static T& Get(hurtle::SceneObject* o) {
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("missing component");
    return *c;
  }

  std::unique_ptr<hurtle::SettingsStore> store;
  std::unique_ptr<hurtle::Scene> scene;
  GameManager* gm = nullptr;
  AudioManager* audio = nullptr;
  std::string assetsDir;
  std::vector<std::string> logLines;

 private:
  int sink_ = -1;
};
