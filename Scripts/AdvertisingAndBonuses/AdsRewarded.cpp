/*
 * Plays a rewarded video when an offer is accepted and pays its coins once the service reports it
 * as completed. The three offer events lead to ShowAd, which remembers the offer in
 * _currentLocationId; OnAdShowComplete takes that id out again, announces it, pays and loads the
 * next video. OnCreate has to run first, because it sets the game manager, the unit id and the
 * listener id that the other methods use.
 */
#include "Scripts/AdvertisingAndBonuses/AdsRewarded.h"

#include "Scripts/AdvertisingAndBonuses/AskRewardedMenu.h"
#include "Scripts/AdvertisingAndBonuses/GameServiceSettings.h"
#include "Scripts/AdvertisingAndBonuses/SequencedRewarded.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/Sounds/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"

#include <utility>

using namespace hurtle;

void AdsRewarded::OnCreate() {
  // Without a manager the component still loads and plays videos, but the gift offer is not
  // subscribed and no prize is paid.
  _gameManager = GameManager::instance;
  _androidAdUnitId = GameServiceSettings::Text(GameServiceSettings::kRewardedUnit, _androidAdUnitId);
  _iOSAdUnitId = GameServiceSettings::Text(GameServiceSettings::kRewardedUnitIos, _iOSAdUnitId);
  _adUnitId = _androidAdUnitId;
  AdListener l;
  l.onLoaded = [this](const std::string& u) { OnAdLoaded(u); };
  l.onFailedToLoad = [this](const std::string& u, AdLoadError e, const std::string& m) { OnAdFailedToLoad(u, e, m); };
  l.onShowFailure = [this](const std::string& u, AdShowError e, const std::string& m) { OnAdShowFailure(u, e, m); };
  l.onShowComplete = [this](const std::string& u, AdCompletion c) { OnAdShowComplete(u, c); };
  _listener.Listen(std::move(l));
}

void AdsRewarded::OnEnable() {
  // One handler serves all three events, since each delivers the same pair: the answer and the
  // offer's id.
  auto show = [this](bool agree, std::string id) { ShowAd(agree, id); };
  _askListener = AskRewardedMenu::OnAgreeToShowRewarded.Add(show);
  _x2Listener = StatisticMenu::OnAgreeToShowRewardedX2.Add(show);
  // This event belongs to a menu instance, unlike the two static ones above, so it can be
  // subscribed only when both the manager and the menu exist.
  if (GameManager* gm = _gameManager.get())
    if (SequencedRewarded* gift = gm->SequencedRewardedMenu.get())
      _giftListener = gift->OnAgreeToShowSequencedRewarded.Add(show);
}

void AdsRewarded::OnDisable() {
  AskRewardedMenu::OnAgreeToShowRewarded.Remove(_askListener);
  StatisticMenu::OnAgreeToShowRewardedX2.Remove(_x2Listener);
  // The menu may have been destroyed since OnEnable, and its event with it, so it is looked up
  // again instead of being kept as a pointer.
  if (GameManager* gm = _gameManager.get())
    if (SequencedRewarded* gift = gm->SequencedRewardedMenu.get()) gift->OnAgreeToShowSequencedRewarded.Remove(_giftListener);
}

void AdsRewarded::LoadAd() { Services::Ads().Load(_adUnitId, _listener.id()); }

void AdsRewarded::ShowAd(bool agree, const std::string& locationId) {
  // Refusals arrive here too, because AskRewardedMenu raises the same event for yes and for no.
  if (!agree) return;
  if (!_isLoaded) {
    // The offer's window has already closed: the player gets nothing for this request.
    _log.Write("not loaded", LogLevel::Info,
               fmt::format("ads: the rewarded video {} was asked for ({}) while none is loaded", _adUnitId, locationId));
    return;
  }
  // Stored only after both checks, so a refusal or a request without a loaded video leaves the
  // remembered offer untouched.
  _currentLocationId = locationId;
  Services::Ads().Show(_adUnitId, _listener.id());
}

void AdsRewarded::OnAdLoaded(const std::string&) { _isLoaded = true; }

void AdsRewarded::OnAdFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message) {
  _isLoaded = false;
  _log.Warn(fmt::format("load {}", AdLoadErrorName(error)),
            fmt::format("ads: the rewarded video {} failed to load: {} - {}", adUnitId, AdLoadErrorName(error), message));
}

void AdsRewarded::OnAdShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message) {
  _log.Warn(fmt::format("show {}", AdShowErrorName(error)),
            fmt::format("ads: the rewarded video {} failed to show: {} - {}", adUnitId, AdShowErrorName(error), message));
}

// Reads the amounts from the manager at the moment of payment, so a change made while the video
// plays still counts. A missing manager gives 0, which the caller treats as nothing to pay.
int AdsRewarded::PrizeFor(const std::string& locationId) const {
  const GameManager* gm = _gameManager.get();
  if (!gm) return 0;
  if (locationId == "x2") return gm->coinsAmountForAdsRewardedX2;
  if (locationId == "menu") return gm->_coinsAmountForAdsRewardedMenu;
  if (locationId == "sequenced") return gm->CoinsAmountForSequencedRewardedMenu;
  return 0;
}

void AdsRewarded::OnAdShowComplete(const std::string& adUnitId, AdCompletion state) {
  // Without this check, a completion of some other unit would use up the remembered offer and pay
  // for it.
  if (adUnitId != _adUnitId) return;
  if (state != AdCompletion::Completed) return;  // skipped or unknown: no prize, no reload
  // One request, one prize: a second completion without a new request would pay nothing.
  const std::string location = std::exchange(_currentLocationId, std::string());
  // The member is already empty here and the local copy holds the offer, for example "x2". A
  // listener that requests another video from inside this event can therefore store a new id
  // without having it wiped afterwards.
  OnRewardedShown.Invoke(location);
  GameManager* gm = _gameManager.get();
  // An empty or unknown id yields 0 and leaves the coins alone; "sequenced" with an amount of 50
  // adds 50.
  if (int prize = PrizeFor(location); gm && prize != 0) gm->AddPlayerCoins(prize);
  if (gm)
    if (AudioManager* audio = gm->audioManager.get()) audio->Play("buy_01");
  // Reached only after a full viewing, when the video has been used up and the next offer needs a
  // new one.
  LoadAd();
}

void AdsRewarded::Register(TypeRegistry& r) {
  r.Register<AdsRewarded>("AdsRewarded")
      .Field("_androidAdUnitId", &AdsRewarded::_androidAdUnitId)
      .Field("_iOSAdUnitId", &AdsRewarded::_iOSAdUnitId)
      .Operation("LoadAd", &AdsRewarded::LoadAd);
}
