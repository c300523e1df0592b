/*
 * Edits the stored progress directly: the coin balance, the ownership flags and the bonus coins.
 * Each editing button raises _somethingChanged, and OnCloseButton uses that flag to decide whether
 * both shop lists must be read and checked again. Hiding the window runs OnDisable, which restarts
 * time and drops the flag, so the lists have to be refreshed before the window is switched off.
 */
#include "Scripts/Menu/CheatMenu.h"

#include "Scripts/GameManager.h"
#include "Scripts/Menu/LevelsMenu.h"
#include "Scripts/Menu/MenuLinks.h"
#include "Scripts/Menu/VehicleMenu.h"
#include "Scripts/ProgressKeys.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

namespace {
// Level 0 and vehicle 0 stay owned: the game cannot be played without them.
void ClearOwnership(int count, std::string (*soldKey)(int)) {
  // With a count of 3, key 0 becomes 1 and keys 1 and 2 become 0. A count of 0, used when the menu
  // was not found, still writes key 0.
  SettingsStore& store = SettingsStore::Current();
  SettingsStore::Batch reset(store);
  store.SetInt(soldKey(0), 1);
  for (int i = 1; i < count; ++i) store.SetInt(soldKey(i), 0);
}
}  // namespace

GameManager* CheatMenu::gameManager() const { return MenuLinks::Manager(_gameManager); }

// References set by the designer win; the others are looked up through the manager's canvases. A
// menu that is not found stays unset, and the code using it tests for that.
void CheatMenu::OnCreate() {
  GameManager* gm = gameManager();
  if (!gm) return;
  if (!_levelsMenu)
    if (SceneObject* c = gm->_canvasLevelsMenu.get()) _levelsMenu = c->GetComponentInChildren<LevelsMenu>(true);
  if (!_vehiclesMenu)
    if (SceneObject* c = gm->_canvasVehicleMenu.get()) _vehiclesMenu = c->GetComponentInChildren<VehicleMenu>(true);
}

void CheatMenu::OnEnable() { time().SetTimeScale(0); }

// Runs however the window gets hidden, not just through the close button, so time cannot stay
// frozen behind a closed window.
void CheatMenu::OnDisable() {
  time().SetTimeScale(1);
  _somethingChanged = false;
  MenuLinks::ShowPauseButton(gameManager());
}

void CheatMenu::OnZeroButton() {
  if (GameManager* gm = gameManager()) gm->ZeroPlayerCoins();
  _somethingChanged = true;
}

void CheatMenu::OnCheatButton(int summAdd) {
  // With a balance of 30 and summAdd -50 the sum would be -20, so summAdd becomes -30 and the
  // balance ends at 0.
  if (GameManager* gm = gameManager()) {
    // A negative balance is never stored.
    if (gm->GetPlayerCoins() + summAdd < 0) summAdd = -gm->GetPlayerCoins();
    gm->AddPlayerCoins(summAdd);
  }
  _somethingChanged = true;
}

void CheatMenu::OnClearBoughtLevels() {
  ClearOwnership(_levelsMenu ? _levelsMenu->EntryCount() : 0, &ProgressKeys::LevelSold);
  _somethingChanged = true;
}

void CheatMenu::OnClearBoughtTransports() {
  SettingsStore& store = SettingsStore::Current();
  // Held open across ClearOwnership and the two writes after it, so that the ownership flags and
  // the current vehicle and pose change as one group: the stored current vehicle should not be one
  // that is no longer owned.
  SettingsStore::Batch reset(store);
  ClearOwnership(_vehiclesMenu ? _vehiclesMenu->EntryCount() : 0, &ProgressKeys::VehicleSold);
  _somethingChanged = true;
  store.SetInt(ProgressKeys::PlayerCurrentVehicle, 0);
  store.SetInt(ProgressKeys::PlayerCurrentPose, 0);
}

void CheatMenu::OnClearBonusCoins() {
  SettingsStore& store = SettingsStore::Current();
  SettingsStore::Batch reset(store);
  // Ten keys are written per level, so 12 levels make 120 writes, which is why they are batched.
  // Without a manager the number of levels is unknown and no key is touched.
  if (GameManager* gm = gameManager())
    for (int level = 0; level < static_cast<int>(gm->allLevelList.size()); ++level)
      for (int coin = 0; coin <= 9; ++coin) store.SetInt(ProgressKeys::BonusCoin(level, coin), 0);
  _somethingChanged = true;
}

void CheatMenu::OnCloseButton() {
  if (_somethingChanged) {
    if (LevelsMenu* levels = _levelsMenu.get()) {
      levels->GetLevelsSoldData();
      levels->CheckLevelAvailabilityToBuy();
    }
    if (VehicleMenu* vehicles = _vehiclesMenu.get()) {
      vehicles->GetVehicleSoldData();
      vehicles->CheckVehicleAvailabilityToBuy();
    }
  }
  _somethingChanged = false;
  object().SetActive(false);
}

void CheatMenu::OnExitButton() { Services::Quit().Request(); }

void CheatMenu::Register(TypeRegistry& r) {
  r.Register<CheatMenu>("CheatMenu")
      .Field("_gameManager", &CheatMenu::_gameManager)
      .Field("_levelsMenu", &CheatMenu::_levelsMenu)
      .Field("_vehiclesMenu", &CheatMenu::_vehiclesMenu)
      .Operation("OnCloseButton", &CheatMenu::OnCloseButton)
      .Operation("OnZeroButton", &CheatMenu::OnZeroButton)
      .Operation("OnCheatButton", &CheatMenu::OnCheatButton)
      .Operation("OnClearBoughtLevels", &CheatMenu::OnClearBoughtLevels)
      .Operation("OnClearBoughtTransports", &CheatMenu::OnClearBoughtTransports)
      .Operation("OnClearBonusCoins", &CheatMenu::OnClearBonusCoins)
      .Operation("OnExitButton", &CheatMenu::OnExitButton);
}
