/*
 * Gathers the keys below its own object once, in OnStart; RestoreAllKeys, which designers can call
 * as an operation, then readies those that still exist. A key added after OnStart is not in the
 * list.
 */
#include "Scripts/Items/KeyCollector.h"

#include "Scripts/GameManager.h"
#include "Scripts/Items/Key.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void KeyCollector::OnCreate() { _gameManager = GameManager::instance; }

void KeyCollector::OnStart() {
  _allKeys.clear();
  for (Key* k : GameManager::GetAllChildren<Key>(object(), false)) _allKeys.emplace_back(k);
}

void KeyCollector::RestoreAllKeys() {
  for (auto& ref : _allKeys)
    if (Key* k = ref.get()) k->MakeReady();
}

void KeyCollector::Register(TypeRegistry& r) {
  r.Register<KeyCollector>("KeyCollector").Operation("RestoreAllKeys", &KeyCollector::RestoreAllKeys);
}
