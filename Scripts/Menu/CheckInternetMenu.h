#pragma once
/// The "no connection" window. It has no behaviour of its own: the actual check is the start-up
/// internet test, and how the two are joined is left open, so nothing raises OnInternetProblems.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class CheckInternetMenu : public hurtle::Component {
 public:
  /// The game manager's single instance, taken on creation.
  hurtle::Ref<GameManager> _gameManager;
  /// The object carrying the connection test (designer).
  hurtle::Ref<hurtle::SceneObject> _connectionTest;
  /// The global volume when the window was created.
  float _savedVolume = 1;
  hurtle::Callback<bool> OnInternetProblems;

  /// Bound to the window's button; does nothing.
  void OnButtonCheckPress() {}

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
};
