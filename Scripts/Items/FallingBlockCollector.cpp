/*
 * Lists the falling blocks below its object at start and later restores those that still exist.
 */
#include "Scripts/Items/FallingBlockCollector.h"

#include "Scripts/GameManager.h"
#include "Scripts/Items/FallingBlock.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void FallingBlockCollector::OnCreate() { _gameManager = GameManager::instance; }

void FallingBlockCollector::OnStart() {
  allFallingBlocks.clear();
  // Blocks inactive at this moment are left out and will not be restored.
  for (FallingBlock* b : GameManager::GetAllChildren<FallingBlock>(object(), false)) allFallingBlocks.emplace_back(b);
}

void FallingBlockCollector::RestoreFallingBlocks() {
  for (auto& ref : allFallingBlocks) {
    if (FallingBlock* b = ref.get()) {
      // Undoes HideBlock, which RestoreBlock does not do itself.
      b->object().SetActive(true);
      b->RestoreBlock();
    }
  }
}

void FallingBlockCollector::Register(TypeRegistry& r) {
  r.Register<FallingBlockCollector>("FallingBlockCollector")
      .Operation("RestoreFallingBlocks", &FallingBlockCollector::RestoreFallingBlocks);
}
