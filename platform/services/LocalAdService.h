#pragma once
/// The desktop ad service: there is no ad network, so it serves the game's own house ad. Initialisation
/// completes at the next update (it fails for an empty game id); loading a unit takes `loadSeconds` of
/// real time and fails with NO_FILL for a unit id it does not know; showing covers the window with the
/// HouseAdView until the player closes it, and uses up the loaded ad. Rewarded units are capped as an
/// ad network caps them: a load finishes no sooner than `rewardedMinSeconds` after the last rewarded
/// view began, and fails with NO_FILL once `rewardedPerDay` views began in the last 24 hours. Time is
/// the real time the service was advanced by. Main thread.
#include <deque>
#include <string>
#include <vector>

#include "platform/services/AdService.h"
#include "platform/services/HouseAdView.h"

namespace hurtle {

class LocalAdService : public AdService {
 public:
  struct Settings {
    /// The unit ids that have ads.
    std::vector<std::string> units;
    double loadSeconds = 0.5;
    /// The unit ids whose views are capped.
    std::vector<std::string> rewardedUnits = {"Rewarded_Android", "Rewarded_iOS"};
    double rewardedMinSeconds = 120;
    int rewardedPerDay = 30;
  };
  explicit LocalAdService(Settings settings);
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  void Initialize(std::string_view gameId, bool testMode, AdListenerId listener) override;
  bool initialized() const override { return initialized_; }
  void Load(std::string_view unitId, AdListenerId listener) override;
  void Show(std::string_view unitId, AdListenerId listener) override;
  HouseAdView* houseAd() override { return &view_; }

 protected:
  void Advance(double realSeconds) override;

 private:
  struct PendingLoad {
    std::string unitId;
    AdListenerId listener;
    double secondsLeft;
  };
  bool Known(std::string_view unitId) const;
  bool Rewarded(std::string_view unitId) const;
  /// Rewarded views begun in the last 24 hours (older ones are dropped).
  int RewardedViewsToday();
  /// Real seconds until the next rewarded view may begin; 0 when it may now.
  double RewardedWait() const;

  Settings settings_;
  HouseAdView view_;
  bool initialized_ = false;
  std::vector<AdListenerId> initializing_;
  std::vector<PendingLoad> loads_;
  std::vector<std::string> loaded_;  // units with an ad ready, each once
  AdListenerId showListener_ = 0;
  double now_ = 0;                   // real seconds advanced since creation
  std::deque<double> rewardedViews_;  // when each rewarded view of the last 24 hours began
};

}  // namespace hurtle
