#pragma once
/// The interstitial: loads its unit, shows it when the countdown in front of it ends, counts the
/// showings and announces the completed ones. Loads again when a showing starts or fails.
#include <string>

#include "Scripts/AdvertisingAndBonuses/AdListenerHandle.h"
#include "Scripts/AdvertisingAndBonuses/FailureLog.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/services/AdService.h"

namespace hurtle {
class TypeRegistry;
}

class AdsInterstitial : public hurtle::Component {
 public:
  // Designer fields; "services.ads.interstitialUnit[Ios]" replace them when stored.
  std::string _androidAdUnitId = "Interstitial_Android";
  std::string _iOsAdUnitId = "Interstitial_iOS";
  /// The unit in use, chosen on creation for the running platform.
  std::string _adUnitId;
  bool _isLoaded = false;
  bool IsLoaded() const { return _isLoaded; }

  /// A showing completed (whatever the unit and the completion state).
  hurtle::Callback<> OnInterstitialShown;

  void LoadAd();
  /// With an interstitial loaded: counts the showing ("InterstitialShownTimes") and has the service
  /// display it, with this wrapper hearing how it goes. Otherwise only a log line.
  void ShowAd();

  // The service's reactions.
  void OnAdLoaded(const std::string& adUnitId);
  void OnAdFailedToLoad(const std::string& adUnitId, hurtle::AdLoadError error, const std::string& message);
  void OnAdShowFailure(const std::string& adUnitId, hurtle::AdShowError error, const std::string& message);
  void OnAdShowStart(const std::string& adUnitId);
  void OnAdShowClick(const std::string& adUnitId);
  void OnAdShowComplete(const std::string& adUnitId, hurtle::AdCompletion state);

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  AdListenerHandle _listener;
  hurtle::CallbackId _countdownListener = 0;
  FailureLog _log;
};
