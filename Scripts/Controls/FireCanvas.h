#pragma once
/// On the fire canvas: the game manager's way to the fire button.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;
class FireButton;

class FireCanvas : public hurtle::Component {
 public:
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<FireButton> _fireButton;
  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
};
