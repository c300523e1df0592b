#pragma once
/// Small lookups the windows share: the game manager (a designer reference or the running one),
/// and the top bar's pause button that comes back when a window closes.
#include "platform/core/Object.h"

namespace hurtle {
class SceneObject;
}

class GameManager;

class MenuLinks {
 public:
  /// `designerSet` when it is set, else GameManager::instance (window layouts are templates of
  /// their own and cannot point at the scene's game manager).
  static GameManager* Manager(const hurtle::Ref<GameManager>& designerSet);
  /// Activates the top bar's pause button, if there is one.
  static void ShowPauseButton(GameManager* gm);
  /// Shows or hides an optional object (nothing when it is not set or gone).
  static void SetActive(const hurtle::Ref<hurtle::SceneObject>& object, bool on);
};
