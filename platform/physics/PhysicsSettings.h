#pragma once
/// Project-wide physics settings, read from assets/project/physics.json:
///   {"gravity": [0, -9.81], "velocityIterations": 8, "positionIterations": 3,
///    "queriesHitTriggers": true, "ignoredLayerPairs": [["Effects", "Default"], [4, 4]]}
/// Layers are named as in the layer table (platform/core/Layers.h) or given by number; every member
/// is optional and falls back to the default shown.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace hurtle {

class PhysicsSettings {
 public:
  /// World units per second squared.
  Vec2 gravity{0.f, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;
  /// Whether overlap, point and ray queries report trigger colliders too.
  bool queriesHitTriggers = true;

  /// Whether objects on layers `a` and `b` (0..31) collide. Symmetric; everything collides by default.
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  /// Bit i of the result: layer `layer` collides with layer i.
  std::uint32_t CollisionMask(int layer) const;

  /// Reads `file` into `out` (starting from the defaults). On failure returns false, names the
  /// file and the member in `error`, and leaves `out` as it was.
  static bool Load(const std::string& file, PhysicsSettings& out, std::string& error);

  /// The settings new worlds start from: assets/project/physics.json, read on first use (a missing
  /// or broken file is logged and gives the defaults).
  static const PhysicsSettings& Project();
  /// Replaces the project settings for worlds created from now on (tests, tools).
  static void SetProject(const PhysicsSettings& settings);

 private:
  std::array<std::uint32_t, 32> masks_ = Everything();
  static std::array<std::uint32_t, 32> Everything() {
    std::array<std::uint32_t, 32> m{};
    m.fill(0xFFFFFFFFu);
    return m;
  }
};

}  // namespace hurtle
