/*
 * Takes one interstitial unit through loading, showing and loading again, driven by the ad
 * service's callbacks and the end of the countdown. OnCreate settles the unit id and registers the
 * listener; LoadAd and ShowAd pass both on, so it has to run before them. A successful load raises
 * _isLoaded, a failed one lowers it, and ShowAd goes ahead only while it is set.
 */
#include "Scripts/AdvertisingAndBonuses/AdsInterstitial.h"

#include "Scripts/AdvertisingAndBonuses/CountdownShow.h"
#include "Scripts/AdvertisingAndBonuses/GameServiceSettings.h"
#include "Scripts/ProgressKeys.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

void AdsInterstitial::OnCreate() {
  _androidAdUnitId = GameServiceSettings::Text(GameServiceSettings::kInterstitialUnit, _androidAdUnitId);
  _iOsAdUnitId = GameServiceSettings::Text(GameServiceSettings::kInterstitialUnitIos, _iOsAdUnitId);
  _adUnitId = GameServiceSettings::RunningOnIos() ? _iOsAdUnitId : _androidAdUnitId;
  AdListener l;
  // The callbacks capture this. They may do so because _listener is a member: its destructor takes
  // the registration back when the component is destroyed.
  l.onLoaded = [this](const std::string& u) { OnAdLoaded(u); };
  l.onFailedToLoad = [this](const std::string& u, AdLoadError e, const std::string& m) { OnAdFailedToLoad(u, e, m); };
  l.onShowFailure = [this](const std::string& u, AdShowError e, const std::string& m) { OnAdShowFailure(u, e, m); };
  l.onShowStart = [this](const std::string& u) { OnAdShowStart(u); };
  l.onShowClick = [this](const std::string& u) { OnAdShowClick(u); };
  l.onShowComplete = [this](const std::string& u, AdCompletion c) { OnAdShowComplete(u, c); };
  _listener.Listen(std::move(l));
}

// The countdown event is static and outlives this component, so the returned id is kept for
// OnDisable. While disabled, the component does not react to a countdown.
void AdsInterstitial::OnEnable() { _countdownListener = CountdownShow::OnCountdownFinished.Add([this] { ShowAd(); }); }

void AdsInterstitial::OnDisable() { CountdownShow::OnCountdownFinished.Remove(_countdownListener); }

void AdsInterstitial::LoadAd() { Services::Ads().Load(_adUnitId, _listener.id()); }

void AdsInterstitial::ShowAd() {
  if (!_isLoaded) {
    Log::Info("ads: the interstitial {} was asked to show while none is loaded", _adUnitId);
    return;
  }
  SettingsStore& store = SettingsStore::Current();
  // Counts the request as it is handed to the service: a stored 4 becomes 5 before the outcome is
  // known.
  store.SetInt(ProgressKeys::InterstitialShownTimes, store.GetInt(ProgressKeys::InterstitialShownTimes) + 1);
  Services::Ads().Show(_adUnitId, _listener.id());
}

void AdsInterstitial::OnAdLoaded(const std::string&) { _isLoaded = true; }

void AdsInterstitial::OnAdFailedToLoad(const std::string& adUnitId, AdLoadError error, const std::string& message) {
  // The first argument holds only the kind of error, so repeats of one error share it even when
  // the unit or the message text differs.
  _log.Warn(fmt::format("load {}", AdLoadErrorName(error)),
            fmt::format("ads: the interstitial {} failed to load: {} - {}", adUnitId, AdLoadErrorName(error), message));
  _isLoaded = false;
}

void AdsInterstitial::OnAdShowFailure(const std::string& adUnitId, AdShowError error, const std::string& message) {
  _log.Warn(fmt::format("show {}", AdShowErrorName(error)),
            fmt::format("ads: the interstitial {} failed to show: {} - {}", adUnitId, AdShowErrorName(error), message));
  // A failed showing asks for a fresh ad, so that a later countdown can have one to show.
  LoadAd();
}

// The next interstitial is fetched while this one plays.
void AdsInterstitial::OnAdShowStart(const std::string&) { LoadAd(); }

void AdsInterstitial::OnAdShowClick(const std::string&) {}

void AdsInterstitial::OnAdShowComplete(const std::string&, AdCompletion) { OnInterstitialShown.Invoke(); }

void AdsInterstitial::Register(TypeRegistry& r) {
  r.Register<AdsInterstitial>("AdsInterstitial")
      .Field("_androidAdUnitId", &AdsInterstitial::_androidAdUnitId)
      .Field("_iOsAdUnitId", &AdsInterstitial::_iOsAdUnitId)
      .Operation("LoadAd", &AdsInterstitial::LoadAd)
      .Operation("ShowAd", &AdsInterstitial::ShowAd);
}
