/*
 * Gathers the bombs below its object at creation and switches their objects on or off together,
 * skipping those destroyed since.
 */
#include "Scripts/Items/BombCollector.h"

#include "Scripts/GameManager.h"
#include "Scripts/Items/Bomb.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void BombCollector::OnCreate() {
  _gameManager = GameManager::instance;
  allBombs.clear();
  // The list is filled here alone, so a bomb added later is not switched.
  for (Bomb* b : GameManager::GetAllChildren<Bomb>(object(), false)) allBombs.emplace_back(b);
}

void BombCollector::SetActiveAllBombs(bool active) {
  for (auto& ref : allBombs)
    if (Bomb* b = ref.get()) b->object().SetActive(active);
}

void BombCollector::Register(TypeRegistry& r) {
  r.Register<BombCollector>("BombCollector").Operation("SetActiveAllBombs", &BombCollector::SetActiveAllBombs);
}
