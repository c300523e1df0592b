/*
 * Shows the figures of a push and the coins they earned, and offers closing, a replay and a
 * rewarded ad. PrintRecords has to run before PrintCoins: the first starts a fresh _push with air
 * time, fractures and flips, the second adds coins and vehicle and submits it to LevelRecords.
 * Enabling the window listens to the ads and usually halts the simulated bodies; disabling removes
 * the listeners and lets the bodies move again. RearrangeButtons keeps the close and x2 buttons in
 * step. Unset references are skipped, so parts of the layout may be absent.
 */
#include "Scripts/Menu/StatisticMenu.h"

#include <fmt/format.h>

#include "Scripts/AdvertisingAndBonuses/AdsInterstitial.h"
#include "Scripts/AdvertisingAndBonuses/AdsManager.h"
#include "Scripts/AdvertisingAndBonuses/AdsRewarded.h"
#include "Scripts/AdvertisingAndBonuses/AnalyticsStats.h"
#include "Scripts/AdvertisingAndBonuses/CountdownShow.h"
#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

Callback<bool, std::string> StatisticMenu::OnAgreeToShowRewardedX2;
Callback<> StatisticMenu::OnWatchAgain;

namespace {
void SetText(const Ref<TextLabel>& label, const std::string& text) {
  if (TextLabel* l = label.get()) l->SetText(text);
}
}  // namespace

// Up to seven significant digits without trailing zeros: 2.5 gives "2.5" and 12.345678 gives
// "12.34568".
std::string StatisticMenu::FormatSeconds(float seconds) { return fmt::format("{:.7g}", seconds); }

void StatisticMenu::OnCreate() {
  if (SceneObject* close = _closeButton.get()) {
    _closeButtonImage = close->GetComponent<Image>();
    // Remembers both places of the close button: the one from the layout, used when it stands
    // alone, and one 220 units to the left, which makes room for the x2 button.
    _closeButtonSavedPosition = close->transform().localPosition();
    _closeButtonLeftPosition = _closeButtonSavedPosition;
    _closeButtonLeftPosition.x -= 220;
  }
}

void StatisticMenu::OnEnable() {
  GameManager* gm = _gameManager.get();
  if (AdsManager* ads = gm ? gm->adsManager.get() : nullptr) {
    if (AdsInterstitial* i = ads->adsInterstitial.get())
      _interstitialListener = i->OnInterstitialShown.Add([this] { CheckRewardedAdsX2ButtonAvailability(); });
    if (AdsRewarded* r = ads->adsRewarded.get())
      _rewardedListener = r->OnRewardedShown.Add([this](std::string location) { AfterRewarded(location); });
  }
  // With ads not enabled the buttons keep the arrangement they already have.
  if (gm && gm->_enabledAds) CheckRewardedAdsX2ButtonAvailability();
  // Without a listener a click would do nothing, so the button is hidden. This is decided on
  // enabling only; a listener added later shows the next time the window is enabled.
  if (SceneObject* replay = _replayButton.get()) replay->SetActive(!OnWatchAgain.Empty());
  // While the countdown in front of an interstitial runs, the bodies go on moving.
  const CountdownShow* countdown = gm ? gm->_countdownShow.get() : nullptr;
  // A missing countdown counts as one that is not running, so the bodies are halted.
  if (gm && !(countdown && countdown->CanCount())) gm->AllRigidbodySimulated(false);
}

void StatisticMenu::OnDisable() {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  bool anyBody = false;
  // The bodies are released only if the scene holds at least one RigidBody; the walk visits every
  // component and keeps the first hit.
  scene().ForEachComponent([&](Component& c) { anyBody = anyBody || dynamic_cast<RigidBody*>(&c) != nullptr; });
  if (anyBody) gm->AllRigidbodySimulated(true);
  if (AdsManager* ads = gm->adsManager.get()) {
    // The ids come from the Add calls in OnEnable and have to go back to the same callbacks that
    // issued them.
    if (AdsInterstitial* i = ads->adsInterstitial.get()) i->OnInterstitialShown.Remove(_interstitialListener);
    if (AdsRewarded* r = ads->adsRewarded.get()) r->OnRewardedShown.Remove(_rewardedListener);
  }
}

// Replaces the whole of _push, so nothing of an earlier push is carried over. Strong hits and
// vehicle breakings are shown but do not enter the figures for the level's records.
void StatisticMenu::PrintRecords(int recordHitsAmount, int recordBoneBreakings, float recordTimeOnAir,
                                 int recordFlipsAmount, int recordVehicleBreakings) {
  SetText(StrongHitsAmount, std::to_string(recordHitsAmount));
  SetText(BoneBreakingsAmount, std::to_string(recordBoneBreakings));
  SetText(TimeOnAir, FormatSeconds(recordTimeOnAir));
  SetText(FlipsAmount, std::to_string(recordFlipsAmount));
  SetText(VehicleBreakingsAmount, std::to_string(recordVehicleBreakings));
  _push = PushFigures{};
  _push.airTime = recordTimeOnAir;
  _push.fractures = recordBoneBreakings;
  _push.flips = recordFlipsAmount;
}

// Does more than print: it sends the coin statistic, leaves the sum in the game manager for the x2
// reward and submits the push to the records. Each call does all of this again, so call it once
// per push.
void StatisticMenu::PrintCoins(int coinHitsAmount, int coinBoneBreakingsAmount, int coinTimeOnAir,
                               int coinFlipsAmount, int coinVehicleBreakings, int sumCoins) {
  if (AnalyticsStats* analytics = _analyticsStats.get())
    analytics->SendCoinStatistic(coinHitsAmount, coinBoneBreakingsAmount, coinTimeOnAir, coinFlipsAmount,
                                 coinVehicleBreakings, sumCoins);
  SetText(SumCoins, std::to_string(sumCoins));
  GameManager* gm = _gameManager.get();
  if (gm) gm->coinsAmountForAdsRewardedX2 = sumCoins;
  // The level's records, with the marks of the ones this push beat.
  _push.coins = sumCoins;
  _push.vehicle = gm ? gm->currentVehicleIndex : -1;
  // Without a game manager the level is unknown, so nothing is submitted and the marks are set
  // from a default NewRecords.
  lastNewRecords = gm ? LevelRecords::Submit(SettingsStore::Current(), gm->currentLevelIndex, _push) : NewRecords{};
  const std::pair<const Ref<SceneObject>*, bool> marks[] = {{&_newRecordCoins, lastNewRecords.coins},
                                                            {&_newRecordAirTime, lastNewRecords.airTime},
                                                            {&_newRecordFractures, lastNewRecords.fractures},
                                                            {&_newRecordFlips, lastNewRecords.flips}};
  // Each mark is set either way, so one lit by an earlier push goes out when this push does not
  // beat that record.
  for (const auto& [mark, beaten] : marks)
    if (SceneObject* o = mark->get()) o->SetActive(beaten);
}

// The x2 button is switched even when the close button or the game manager is missing; moving and
// colouring need both. With x2 shown the close button stands left and takes the red colour,
// otherwise it returns to its place in green.
void StatisticMenu::RearrangeButtons(bool showX2) {
  if (SceneObject* x2 = _x2Button.get()) x2->SetActive(showX2);
  SceneObject* close = _closeButton.get();
  GameManager* gm = _gameManager.get();
  if (!close || !gm) return;
  close->transform().SetLocalPosition(showX2 ? _closeButtonLeftPosition : _closeButtonSavedPosition);
  if (Image* img = _closeButtonImage.get()) img->color = showX2 ? gm->htmlColorRedButtonStandart : gm->htmlColorGreenButtonStandart;
}

// Reads the ready flag afresh at each call, since an ad shown while the window is open may have
// changed it.
void StatisticMenu::CheckRewardedAdsX2ButtonAvailability() {
  GameManager* gm = _gameManager.get();
  if (gm && gm->isRewardedAdsX2ButtonReady) {
    RearrangeButtons(true);
    PulsateVideoImage();
  } else {
    RearrangeButtons(false);
  }
}

void StatisticMenu::PulsateVideoImage() {
  if (Animator* a = _animatorX2icon.get()) a->SetTrigger("Punching");
}

// The location is written before the listeners run, so they can already read "x2" from the game
// manager. The x2 button is hidden before the window closes, so the offer is not still standing
// when the window next opens without a check.
void StatisticMenu::OnRewardedAdsX2ButtonClick() {
  if (GameManager* gm = _gameManager.get()) gm->locationIdRewarded = "x2";
  OnAgreeToShowRewardedX2.Invoke(true, "x2");
  RearrangeButtons(false);
  OnCloseButton();
}

// The controls come back first and the window is deactivated last; that leads to OnDisable, which
// releases the bodies and removes the ad listeners.
void StatisticMenu::OnCloseButton() {
  GameManager* gm = _gameManager.get();
  if (gm) {
    if (AudioManager* a = gm->audioManager.get()) a->StopAllExceptMainTheme();
    if (SceneObject* fire = gm->_canvasFire.get()) fire->SetActive(true);
    if (SceneObject* bottom = gm->_canvasBottomControls.get()) bottom->SetActive(true);
  }
  if (FireButton* fb = _fireButton.get()) fb->Restart();
  object().SetActive(false);
}

// Leaves the window open; what happens next is up to the listeners of OnWatchAgain.
void StatisticMenu::OnReplayButton() { OnWatchAgain.Invoke(); }

// Only "sequenced" calls for a new check. For "x2" the click handler has already hidden the
// button.
void StatisticMenu::AfterRewarded(const std::string& location) {
  if (location == "sequenced") CheckRewardedAdsX2ButtonAvailability();
}

void StatisticMenu::Register(TypeRegistry& r) {
  r.Register<StatisticMenu>("StatisticMenu")
      .Field("_animatorX2icon", &StatisticMenu::_animatorX2icon)
      .Field("_analyticsStats", &StatisticMenu::_analyticsStats)
      .Field("_gameManager", &StatisticMenu::_gameManager)
      .Field("_fireButton", &StatisticMenu::_fireButton)
      .Field("_closeButton", &StatisticMenu::_closeButton)
      .Field("_x2Button", &StatisticMenu::_x2Button)
      .Field("StrongHitsAmount", &StatisticMenu::StrongHitsAmount)
      .Field("BoneBreakingsAmount", &StatisticMenu::BoneBreakingsAmount)
      .Field("TimeOnAir", &StatisticMenu::TimeOnAir)
      .Field("FlipsAmount", &StatisticMenu::FlipsAmount)
      .Field("VehicleBreakingsAmount", &StatisticMenu::VehicleBreakingsAmount)
      .Field("SumCoins", &StatisticMenu::SumCoins)
      .Field("_newRecordCoins", &StatisticMenu::_newRecordCoins)
      .Field("_newRecordAirTime", &StatisticMenu::_newRecordAirTime)
      .Field("_newRecordFractures", &StatisticMenu::_newRecordFractures)
      .Field("_newRecordFlips", &StatisticMenu::_newRecordFlips)
      .Field("_replayButton", &StatisticMenu::_replayButton)
      .Operation("OnReplayButton", &StatisticMenu::OnReplayButton)
      .Operation("OnCloseButton", &StatisticMenu::OnCloseButton)
      .Operation("OnRewardedAdsX2ButtonClick", &StatisticMenu::OnRewardedAdsX2ButtonClick);
}
