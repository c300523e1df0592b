#pragma once
/// Asks the advertising service to initialise once more before its first frame (it does nothing
/// once that has succeeded). `_fireButton` and `_testPause` are kept for the designers; unused.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;
class FireButton;

class ConnectionTest : public hurtle::Component {
 public:
  hurtle::Ref<GameManager> _gameManager;  // designer; unset: GameManager::instance
  hurtle::Ref<FireButton> _fireButton;    // designer
  float _testPause = 1;                   // designer

  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
};
