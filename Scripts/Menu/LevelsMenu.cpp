/*
 * Runs the window where levels are bought and started. Ownership goes from the store through
 * ShopList::Redraw into each entry's isLevelSold, which the best-push strips and OnLevelSelect
 * then go by, so GetLevelsSoldData has to run after a sale before the entry counts as owned here.
 * Prices are marked again when the window is enabled and whenever the manager's coin callback
 * fires while it stays enabled. Choosing a sellable entry ends in PlayLevel, in a notice about
 * missing coins or in the purchase question.
 */
#include "Scripts/Menu/LevelsMenu.h"

#include "Scripts/GameManager.h"
#include "Scripts/Levels/LevelData.h"
#include "Scripts/Menu/BuyLevelsMenu.h"
#include "Scripts/Menu/DesktopKeys.h"
#include "Scripts/Menu/LevelRecords.h"
#include "Scripts/Menu/MenuLinks.h"
#include "Scripts/Menu/ShopList.h"
#include "Scripts/ProgressKeys.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

GameManager* LevelsMenu::gameManager() const { return MenuLinks::Manager(_gameManager); }

std::vector<ShopEntryView> LevelsMenu::Views() const {
  return ShopEntryView::OfList(LevelDatas, &LevelData::nameLevel, &LevelData::imageLevel);
}

// Without a game manager the catalogue has no price list and zero levels, so callers need no check
// of their own before building it.
ShopCatalogue LevelsMenu::Catalogue() const {
  const GameManager* gm = gameManager();
  return {"LevelsMenu", "LevelPriceValues", gm ? &gm->LevelPriceValues : nullptr, gm ? gm->LevelsAmount() : 0,
          &ProgressKeys::LevelSold};
}

bool LevelsMenu::EntrySellable(int i) const { return ShopList::Sellable(Views(), i, Catalogue()); }
int LevelsMenu::PriceOf(int i) const { return ShopList::PriceOf(i, Catalogue()); }

void LevelsMenu::OnCreate() {
  if (!_gameManager) _gameManager = GameManager::instance;
  if (!buyLevelsMenu) buyLevelsMenu = object().GetComponentInChildren<BuyLevelsMenu>(true);
  if (GameManager* gm = gameManager()) {
    std::vector<ShopEntryView> views = Views();
    // Bounded by both counts, since either list may be the longer: with 12 entries and 10 levels
    // only the first 10 get a name.
    for (int i = 0; i < EntryCount() && i < gm->LevelsAmount(); ++i)
      ShopList::ShowCatalogueName(views[i], ShopList::RootStringField(*gm->allLevelList[i], "LevelSettings", "levelName"));
  }
  // Level 0 is owned from the start. The flag is stored before GetLevelsSoldData reads ownership,
  // otherwise the first redraw could still show it locked.
  SettingsStore::Current().SetInt(ProgressKeys::LevelSold(0), 1);
  GetLevelsSoldData();
}

void LevelsMenu::OnEnable() {
  CheckLevelAvailabilityToBuy();
  ShowBestPushes();
  if (GameManager* gm = gameManager())
    _coinsListener = gm->OnPlayerCoinsChange.Add([this] { CheckLevelAvailabilityToBuy(); });
}

void LevelsMenu::OnDisable() {
  if (GameManager* gm = gameManager()) gm->OnPlayerCoinsChange.Remove(_coinsListener);
  ShopList::StopAll(_levelLockSequence);
}

void LevelsMenu::GetLevelsSoldData() {
  std::vector<bool> owned = ShopList::Redraw(Views(), Catalogue(), _opened, _locked);
  // Must precede ShowBestPushes, which shows a strip only where isLevelSold is already set.
  for (int i = 0; i < EntryCount(); ++i)
    if (LevelData* d = LevelDatas[i].get()) d->isLevelSold = owned[i];
  ShowBestPushes();
}

void LevelsMenu::ShowBestPushes() {
  const SettingsStore& store = SettingsStore::Current();
  for (int i = 0; i < EntryCount(); ++i) {
    LevelData* d = LevelDatas[i].get();
    SceneObject* strip = d ? d->bestRecords.get() : nullptr;
    if (!strip) continue;
    const LevelBest best = LevelRecords::Read(store, i);
    const bool show = d->isLevelSold && best.any();
    strip->SetActive(show);
    if (TextLabel* text = strip->GetComponentInChildren<TextLabel>(true); text && show)
      text->SetText(LevelRecords::Summary(best));
  }
}

void LevelsMenu::CheckLevelAvailabilityToBuy() {
  if (GameManager* gm = gameManager())
    ShopList::MarkAffordable(scene(), Views(), Catalogue(), gm->GetPlayerCoins(), _levelLockSequence);
}

void LevelsMenu::OnLevelSelect(int i) {
  GameManager* gm = gameManager();
  // Checked before LevelDatas[i] is dereferenced below, because an entry may lack its widgets or
  // its level.
  if (!gm || !EntrySellable(i)) return;
  if (LevelDatas[i]->isLevelSold) {
    PlayLevel(i);
    return;
  }
  // A balance equal to the price is enough: 100 coins buy a level costing 100, while 99 bring the
  // notice.
  if (gm->GetPlayerCoins() < PriceOf(i)) {
    // The lock's shake says "not yet"; the notice says how far off.
    DesktopKeys::Notify(scene(), ShopList::MissingCoins(PriceOf(i), gm->GetPlayerCoins()));
    return;
  }
  BuyLevelsMenu* buy = buyLevelsMenu.get();
  if (!buy) return;
  buy->object().SetActive(true);
  buy->itemIndex = i;
  if (TextLabel* question = buy->buyText.get()) question->SetText(ShopList::Question(LevelDatas[i]->nameLevel.get()));
}

void LevelsMenu::PlayLevel(int i) {
  GameManager* gm = gameManager();
  if (!gm) return;
  // The old level goes before the new one is loaded; the subject is then made again in the pose
  // the manager currently holds.
  if (SceneObject* level = gm->currentLevel.get()) level->Destroy();
  gm->LoadLevel(i);
  gm->ReInstantiateSubject(gm->currentPoseIndex);
  ShowControls(true);
  object().SetActive(false);
}

void LevelsMenu::ShowControls(bool show) {
  GameManager* gm = gameManager();
  if (!gm) return;
  MenuLinks::SetActive(gm->_canvasTopControls, show);
  MenuLinks::SetActive(gm->_canvasBottomControls, show);
  MenuLinks::SetActive(gm->_canvasFire, show);
}

void LevelsMenu::Register(TypeRegistry& r) {
  r.Register<LevelsMenu>("LevelsMenu")
      .Field("_gameManager", &LevelsMenu::_gameManager)
      .Field("LevelDatas", &LevelsMenu::LevelDatas)
      .Field("buyLevelsMenu", &LevelsMenu::buyLevelsMenu)
      .Operation("OnLevelSelect", &LevelsMenu::OnLevelSelect)
      .Operation("GetLevelsSoldData", &LevelsMenu::GetLevelsSoldData)
      .Operation("CheckLevelAvailabilityToBuy", &LevelsMenu::CheckLevelAvailabilityToBuy);
}
