#pragma once
/// The rewarded video: plays it when one of the three offers asks ("x2", "menu", "sequenced") and,
/// when it was watched to the end, pays the prize the game manager holds for that offer. A video
/// that is skipped pays nothing and is not reloaded (the service keeps it loaded).
#include <string>

#include "Scripts/AdvertisingAndBonuses/AdListenerHandle.h"
#include "Scripts/AdvertisingAndBonuses/FailureLog.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/services/AdService.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class AdsRewarded : public hurtle::Component {
 public:
  // Designer fields; "services.ads.rewardedUnit[Ios]" replace them when stored.
  std::string _androidAdUnitId = "Rewarded_Android";
  /// Not consulted: the Android unit is used on every platform.
  std::string _iOSAdUnitId = "Rewarded_iOS";
  std::string _adUnitId;
  bool _isLoaded = false;
  bool IsLoaded() const { return _isLoaded; }
  hurtle::Ref<GameManager> _gameManager;
  /// The offer whose video is playing.
  std::string _currentLocationId;

  /// (locationId): a video was watched to the end; raised before the prize is paid.
  hurtle::Callback<std::string> OnRewardedShown;

  void LoadAd();
  /// Listener of the three offers: plays the video when `agree` and one is loaded.
  void ShowAd(bool agree, const std::string& locationId);

  // The service's reactions.
  void OnAdLoaded(const std::string& adUnitId);
  void OnAdFailedToLoad(const std::string& adUnitId, hurtle::AdLoadError error, const std::string& message);
  void OnAdShowFailure(const std::string& adUnitId, hurtle::AdShowError error, const std::string& message);
  void OnAdShowComplete(const std::string& adUnitId, hurtle::AdCompletion state);

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The prize of an offer; 0 for an id that is none of the three.
  int PrizeFor(const std::string& locationId) const;
  AdListenerHandle _listener;
  hurtle::CallbackId _askListener = 0, _x2Listener = 0, _giftListener = 0;
  FailureLog _log;
};
