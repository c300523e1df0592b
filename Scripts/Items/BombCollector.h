#pragma once
/// On a level root: collects the level's bombs once and brings them all back at every restart.
#include <vector>

#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class Bomb;
class GameManager;

class BombCollector : public hurtle::Component {
 public:
  /// The bombs on this object and its active descendants at creation.
  std::vector<hurtle::Ref<Bomb>> allBombs;
  hurtle::Ref<GameManager> _gameManager;

  /// Sets every collected bomb's object active or inactive; a bomb shown again re-arms itself.
  void SetActiveAllBombs(bool active);

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
};
