#pragma once
/// On a level root: collects the level's keys before the first frame and makes them all ready
/// again at every restart.
#include <vector>

#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;
class Key;

class KeyCollector : public hurtle::Component {
 public:
  std::vector<hurtle::Ref<Key>> _allKeys;
  hurtle::Ref<GameManager> _gameManager;

  void RestoreAllKeys();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
};
