#pragma once
/// Moves a layer of scenery with the camera, by a share of the camera's travel: each frame its
/// object goes to (camera − _anchor) × _parallax (x and y; z 0). At 1 the layer stays fixed on the
/// screen (a sky); at 0 it stands still in the world; in between it seems the farther the larger
/// the share. Laid out for the camera at _anchor (the middle of the level's camera area), a layer
/// shows only what lies inside that area wherever the camera goes within it. The camera is the game
/// manager's follow camera, or else the scene's main one. Placed late in the frame, after the camera
/// has moved; frames of no length leave it alone.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class BackgroundMover : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::SceneObject> _cameraTransform;
  hurtle::Ref<GameManager> _gameManager;
  /// Designer: the share of the camera's travel the layer follows.
  float _parallax = 1;
  /// Designer: where the camera stands when the layer is where its template puts it.
  hurtle::Vec2 _anchor;
  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
  /// Puts the layer where the camera's position asks for now.
  void Place();
};
