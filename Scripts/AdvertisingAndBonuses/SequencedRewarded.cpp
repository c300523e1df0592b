/*
 * Offers coins for watching a video, with a prize that grows with the stored amount of bought
 * content. Opening the window computes the prize once and shares it with the game manager and the
 * header text, so both show the same number. Either answer raises its events and then deactivates
 * the window's object.
 */
#include "Scripts/AdvertisingAndBonuses/SequencedRewarded.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/MenuLinks.h"
#include "Scripts/ProgressKeys.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

int SequencedRewarded::OfferFor(int boughtContent) {
  // Integer division makes the prize rise at every second item: 5 bought gives k = 2, so 4 × 100 ×
  // 0.5 = 200.
  const int k = boughtContent / 2;
  const float amount = std::pow(2.f, static_cast<float>(k)) * 100.f * 0.5f;
  const float rounded = std::nearbyint(amount);  // the default rounding mode: halves to even
  // The negated test also catches infinity, whose conversion to int would be undefined. At 50
  // items the value is 1677721600 and still fits; from 52 on the cap applies.
  if (!(rounded < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

void SequencedRewarded::OnEnable() {
  _offerAmount = OfferFor(SettingsStore::Current().GetInt(ProgressKeys::BoughtContentAmount));
  if (GameManager* gm = MenuLinks::Manager(_gameManager)) gm->CoinsAmountForSequencedRewardedMenu = _offerAmount;
  if (TextLabel* header = HeaderText.get())
    header->SetText(fmt::format("Hi! Do you want get {} coins for watching video?", _offerAmount));
}

void SequencedRewarded::OnYes() {
  OnYesPressed.Invoke(_offerAmount);
  // Set before the next event, so its listeners can already read the location from the manager.
  if (GameManager* gm = MenuLinks::Manager(_gameManager)) gm->locationIdRewarded = "sequenced";
  OnAgreeToShowSequencedRewarded.Invoke(true, "sequenced");
  CloseGiftOfferMenu();
}

void SequencedRewarded::OnBack() {
  OnBackPressed.Invoke();
  CloseGiftOfferMenu();
}

void SequencedRewarded::CloseGiftOfferMenu() { object().SetActive(false); }

void SequencedRewarded::Register(TypeRegistry& r) {
  r.Register<SequencedRewarded>("SequencedRewarded")
      .Field("_gameManager", &SequencedRewarded::_gameManager)
      .Field("HeaderText", &SequencedRewarded::HeaderText)
      .Operation("OnYes", &SequencedRewarded::OnYes)
      .Operation("OnBack", &SequencedRewarded::OnBack)
      .Operation("CloseGiftOfferMenu", &SequencedRewarded::CloseGiftOfferMenu);
}
