#include "Scripts/AdvertisingAndBonuses/AdsManager.h"

#include "Scripts/AdvertisingAndBonuses/AdsInterstitial.h"
#include "Scripts/AdvertisingAndBonuses/AdsRewarded.h"
#include "Scripts/AdvertisingAndBonuses/GameServiceSettings.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"

using namespace hurtle;

void AdsManager::OnCreate() {
  _androidGameId = GameServiceSettings::Text(GameServiceSettings::kAndroidGameId, _androidGameId);
  _iOSGameId = GameServiceSettings::Text(GameServiceSettings::kIosGameId, _iOSGameId);
  _testMode = GameServiceSettings::Flag(GameServiceSettings::kTestMode, _testMode);
  AdListener l;
  l.onInitializationComplete = [this] { OnInitializationComplete(); };
  l.onInitializationFailed = [this](AdInitError e, const std::string& m) { OnInitializationFailed(e, m); };
  _listener.Listen(std::move(l));
}

void AdsManager::OnStart() { InitializeAds(); }

void AdsManager::InitializeAds() {
  if (_adsWasInitialized) return;
  if (!_listener.id()) {
    // Never created: the ads object is switched off in the scene.
    _log.Write("off", LogLevel::Info, "ads: the ads object is switched off; the ad service is not started");
    return;
  }
  _gameId = GameServiceSettings::RunningOnIos() ? _iOSGameId : _androidGameId;
  Services::Ads().Initialize(_gameId, _testMode, _listener.id());
}

void AdsManager::OnInitializationComplete() {
  // The start-up and the connection test may both ask before the first answer: the service then
  // answers twice, and the second answer changes nothing (no second line, no second round of loads).
  if (_adsWasInitialized) return;
  Log::Info("ads: initialisation complete");
  _adsWasInitialized = true;
  if (AdsInterstitial* i = adsInterstitial.get()) i->LoadAd();
  if (AdsRewarded* r = adsRewarded.get()) r->LoadAd();
}

void AdsManager::OnInitializationFailed(AdInitError error, const std::string& message) {
  _adsWasInitialized = false;
  // Not retried here: the connection test asks once more, and without ads every offer stays hidden.
  _log.Warn("init", fmt::format("ads: initialisation failed: {} - {}", AdInitErrorName(error), message));
}

bool AdsManager::CheckInterstitialIsLoaded() const {
  const AdsInterstitial* i = adsInterstitial.get();
  return i && i->IsLoaded();
}

bool AdsManager::CheckRewardedIsLoaded() const {
  const AdsRewarded* r = adsRewarded.get();
  return r && r->IsLoaded();
}

void AdsManager::Register(TypeRegistry& r) {
  r.Register<AdsManager>("AdsManager")
      .Field("_androidGameId", &AdsManager::_androidGameId)
      .Field("_iOSGameId", &AdsManager::_iOSGameId)
      .Field("_testMode", &AdsManager::_testMode)
      .Field("AdsInterstitial", &AdsManager::adsInterstitial)
      .Field("AdsRewarded", &AdsManager::adsRewarded)
      .Operation("InitializeAds", &AdsManager::InitializeAds);
}
