/*
 * Gives the physics world the box beyond which bodies are put to rest, for as long as the level is
 * enabled. OnEnable measures the level's polygon in world space and widens the result; OnDisable
 * removes the box.
 */
#include "Scripts/Levels/LevelSettings.h"

#include <algorithm>

#include "Scripts/Items/BombCollector.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"

using namespace hurtle;

void LevelSettings::OnCreate() { bombCollector = GetComponent<BombCollector>(); }

void LevelSettings::OnEnable() {
  // The camera's area is the level root's own outline.
  PolygonCollider* area = GetComponent<PolygonCollider>();
  if (!area || area->paths().empty()) return;
  // Starts inside out, so that the first point sets both corners.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const auto& path : area->paths())
    for (Vec2 local : path) {
      const Vec2 p = transform().TransformPoint(local);
      b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
      b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
  // Half the size on each axis, but at least kRestMargin: an area of 200 by 80 gets margins of 100
  // and 60, a box of 400 by 200.
  const Vec2 margin{std::max(kRestMargin, b.size().x * 0.5f), std::max(kRestMargin, b.size().y * 0.5f)};
  PhysicsWorld::Of(scene()).SetRestBounds(Bounds{b.min - margin, b.max + margin});
}

void LevelSettings::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find(scene())) world->SetRestBounds(std::nullopt);
}
