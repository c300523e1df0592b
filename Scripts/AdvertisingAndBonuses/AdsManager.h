#pragma once
/// Starts the advertising service and, once it is up, has both wrappers load their first ad.
/// The game manager reaches the wrappers through this component (adsManager->adsInterstitial ...).
#include <string>

#include "Scripts/AdvertisingAndBonuses/AdListenerHandle.h"
#include "Scripts/AdvertisingAndBonuses/FailureLog.h"
#include "platform/core/Component.h"
#include "platform/services/AdService.h"

namespace hurtle {
class TypeRegistry;
}
class AdsInterstitial;
class AdsRewarded;

class AdsManager : public hurtle::Component {
 public:
  // Designer fields; the "services.ads." settings replace the ids and the test switch when stored.
  std::string _androidGameId = "hurtle-android";
  std::string _iOSGameId = "hurtle-ios";
  bool _testMode = true;
  hurtle::Ref<AdsInterstitial> adsInterstitial;  // "AdsInterstitial"
  hurtle::Ref<AdsRewarded> adsRewarded;          // "AdsRewarded"

  /// The id chosen for the running platform by the last InitializeAds.
  std::string _gameId;
  /// The service reported a successful initialisation.
  bool _adsWasInitialized = false;

  /// Asks the service to initialise, unless that already succeeded. Called before the first frame
  /// and again by the connection test. With the ads object switched off it does nothing.
  void InitializeAds();
  bool CheckInterstitialIsLoaded() const;
  bool CheckRewardedIsLoaded() const;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;

 private:
  void OnInitializationComplete();
  void OnInitializationFailed(hurtle::AdInitError error, const std::string& message);
  AdListenerHandle _listener;
  FailureLog _log;
};
