#pragma once
/// The record on every level root: start points, name and catalogue index, and the designer event
/// that runs as the last step of every restart.
#include <string>

#include "platform/core/Component.h"
#include "platform/data/DesignerEvent.h"

namespace hurtle {
class PolygonCollider;
class TypeRegistry;
}  // namespace hurtle
class BombCollector;

class LevelSettings : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::PolygonCollider> _teleportCollider;
  hurtle::Ref<hurtle::SceneObject> subjectStartPoint;
  hurtle::Ref<hurtle::SceneObject> subjectStartPointTransport;
  std::string levelName;
  int levelIndex = 0;  // written into the template by the game manager
  hurtle::Ref<BombCollector> bombCollector;
  hurtle::DesignerEvent OnRestart;

  /// How far beyond the camera's area a body may fly before it is put to rest (world units).
  static constexpr float kRestMargin = 60.f;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  /// While the level is in play, bodies far outside its camera area are put to rest, so that a
  /// figure flung out of the level still ends its push.
  void OnEnable() override;
  void OnDisable() override;
};
