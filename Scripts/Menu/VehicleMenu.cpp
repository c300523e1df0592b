/*
 * Runs the vehicle shop window: a click on an entry swaps the played subject, tells how many coins
 * are missing, or opens the purchase question. The list work is left to ShopList, which gets a
 * fresh Views() and Catalogue() on each call. Ownership comes back from ShopList::Redraw through
 * GetVehicleSoldData into isVehicleSold, the flag that OnVehicleSelect acts on. Opening the window
 * hides the bottom controls and sets the subject's control to empty; OnDisable shows the controls
 * again, and OnCloseButton hands back the saved control.
 */
#include "Scripts/Menu/VehicleMenu.h"

#include "Scripts/Controls/BottomControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/BuyVehicleMenu.h"
#include "Scripts/Menu/DesktopKeys.h"
#include "Scripts/Menu/MenuLinks.h"
#include "Scripts/Menu/ShopList.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Subjects/SubjectSettings.h"
#include "Scripts/Subjects/VehicleData.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

GameManager* VehicleMenu::gameManager() const { return MenuLinks::Manager(_gameManager); }

std::vector<ShopEntryView> VehicleMenu::Views() const {
  return ShopEntryView::OfList(vehicleDatas, &VehicleData::nameVehicle, &VehicleData::imageVehicle);
}

ShopCatalogue VehicleMenu::Catalogue() const {
  const GameManager* gm = gameManager();
  // Without a manager the catalogue has a null price list and a count of 0.
  return {"VehicleMenu", "VehiclePriceValues", gm ? &gm->VehiclePriceValues : nullptr, gm ? gm->SubjectsAmount() : 0,
          &ProgressKeys::VehicleSold};
}

bool VehicleMenu::EntrySellable(int i) const { return ShopList::Sellable(Views(), i, Catalogue()); }
int VehicleMenu::PriceOf(int i) const { return ShopList::PriceOf(i, Catalogue()); }

void VehicleMenu::OnCreate() {
  if (!_gameManager) _gameManager = GameManager::instance;
  if (!buyVehicleMenu) buyVehicleMenu = object().GetComponentInChildren<BuyVehicleMenu>(true);
  if (GameManager* gm = gameManager()) {
    if (SceneObject* bottom = gm->_canvasBottomControls.get())
      _bottomControls = bottom->GetComponentInChildren<BottomControls>(true);
    std::vector<ShopEntryView> views = Views();
    // Both lists bound the loop: with 5 entries and 3 subjects, only entries 0 to 2 get a name.
    for (int i = 0; i < EntryCount() && i < gm->SubjectsAmount(); ++i)
      if (!gm->allPosesList[i].empty())
        ShopList::ShowCatalogueName(views[i], SubjectSettings::StringFieldOf(*gm->allPosesList[i][0], "vehicleName"));
  }
  // Vehicle 0 is stored as sold before ownership is read below, so the player starts with one
  // vehicle.
  SettingsStore::Current().SetInt(ProgressKeys::VehicleSold(0), 1);
  GetVehicleSoldData();
}

void VehicleMenu::OnEnable() {
  GameManager* gm = gameManager();
  if (!gm) return;
  MenuLinks::SetActive(gm->_canvasBottomControls, false);
  // Saved before the control is set to empty, so that OnCloseButton can restore the one in use at
  // opening.
  _currentControl = gm->currentControl;
  gm->EnableSubjectControl(ActiveControl::empty, 0);
  CheckVehicleAvailabilityToBuy();
  // The listener captures this, so its id is kept for OnDisable to remove it.
  _coinsListener = gm->OnPlayerCoinsChange.Add([this] { CheckVehicleAvailabilityToBuy(); });
}

void VehicleMenu::OnDisable() {
  GameManager* gm = gameManager();
  if (gm) gm->OnPlayerCoinsChange.Remove(_coinsListener);
  ShopList::StopAll(_vehicleLockSequence);
  if (gm) MenuLinks::SetActive(gm->_canvasBottomControls, true);
}

void VehicleMenu::GetVehicleSoldData() {
  std::vector<bool> owned = ShopList::Redraw(Views(), Catalogue(), _opened, _locked);
  for (int i = 0; i < EntryCount(); ++i)
    if (VehicleData* d = vehicleDatas[i].get()) d->isVehicleSold = owned[i];
}

void VehicleMenu::CheckVehicleAvailabilityToBuy() {
  if (GameManager* gm = gameManager())
    ShopList::MarkAffordable(scene(), Views(), Catalogue(), gm->GetPlayerCoins(), _vehicleLockSequence);
}

void VehicleMenu::OnVehicleSelect(int i) {
  GameManager* gm = gameManager();
  // This comes before the ownership test, so an entry that cannot be sold is ignored even when
  // marked as sold.
  if (!gm || !EntrySellable(i)) return;
  if (vehicleDatas[i]->isVehicleSold) {
    gm->SetCurrentVehicle(i);
    // The pose is reset before ReNewSubject, which rebuilds the subject from the manager's
    // currentPoseIndex.
    gm->SetCurrentPose(0);
    ReNewSubject();
    MenuLinks::SetActive(gm->_canvasFillBar, false);
    if (BottomControls* bottom = _bottomControls.get()) bottom->ShowPoseButtons(gm->currentListOfPoses.size() > 1);
    return;
  }
  // The exact price is enough: at a price of 500, 499 coins bring the notice and 500 the question.
  if (gm->GetPlayerCoins() < PriceOf(i)) {
    // The lock's shake says "not yet"; the notice says how far off.
    DesktopKeys::Notify(scene(), ShopList::MissingCoins(PriceOf(i), gm->GetPlayerCoins()));
    return;
  }
  BuyVehicleMenu* buy = buyVehicleMenu.get();
  if (!buy) return;
  buy->object().SetActive(true);
  // No coins are taken here; the dialog is only told which entry it is about.
  buy->itemIndex = i;
  if (TextLabel* question = buy->buyText.get())
    question->SetText(ShopList::Question(vehicleDatas[i]->nameVehicle.get()));
}

// Destroys the old subject before building its successor, clears the push and restart flags, and
// closes the window even without a manager.
void VehicleMenu::ReNewSubject() {
  if (GameManager* gm = gameManager()) {
    if (SceneObject* s = gm->subject.get()) s->Destroy();
    gm->ReInstantiateSubject(gm->currentPoseIndex);
    gm->_restarted = false;
    gm->_isPushed = false;
  }
  object().SetActive(false);
}

void VehicleMenu::OnCloseButton() {
  if (GameManager* gm = gameManager()) gm->EnableSubjectControl(_currentControl, 0);
  object().SetActive(false);
}

void VehicleMenu::Register(TypeRegistry& r) {
  r.Register<VehicleMenu>("VehicleMenu")
      .Field("_gameManager", &VehicleMenu::_gameManager)
      .Field("vehicleDatas", &VehicleMenu::vehicleDatas)
      .Field("buyVehicleMenu", &VehicleMenu::buyVehicleMenu)
      .Operation("OnVehicleSelect", &VehicleMenu::OnVehicleSelect)
      .Operation("OnCloseButton", &VehicleMenu::OnCloseButton)
      .Operation("GetVehicleSoldData", &VehicleMenu::GetVehicleSoldData)
      .Operation("CheckVehicleAvailabilityToBuy", &VehicleMenu::CheckVehicleAvailabilityToBuy)
      .Operation("ReNewSubject", &VehicleMenu::ReNewSubject);
}
