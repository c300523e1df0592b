#pragma once
/// On a level root: collects the level's falling blocks before the first frame and puts them all
/// back (shown, kinematic, start pose) at every restart.
#include <vector>

#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class FallingBlock;
class GameManager;

class FallingBlockCollector : public hurtle::Component {
 public:
  std::vector<hurtle::Ref<FallingBlock>> allFallingBlocks;
  hurtle::Ref<GameManager> _gameManager;

  void RestoreFallingBlocks();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
};
