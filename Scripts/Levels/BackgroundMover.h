#pragma once
/// Keeps a backdrop behind the camera: each frame its object moves to the camera's x and y (z 0).
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class BackgroundMover : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::SceneObject> _cameraTransform;
  hurtle::Ref<GameManager> _gameManager;
  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
};
