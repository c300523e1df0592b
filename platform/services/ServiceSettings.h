#pragma once
/// The settings of the outside services. They live in the settings store under keys that begin with
/// "services." (the game's own keys never contain a dot), so one file holds everything and the driver or
/// a tester can change them with the store. Absent keys take harmless defaults:
///   services.ads.units             string  comma-separated unit ids that have house ads
///                                          (default "Interstitial_Android,Rewarded_Android,Interstitial_iOS,Rewarded_iOS")
///   services.ads.loadMilliseconds  int     how long loading a house ad takes (default 500)
///   services.ads.rewardedUnits     string  comma-separated unit ids whose views are capped
///                                          (default "Rewarded_Android,Rewarded_iOS")
///   services.ads.rewardedMinSeconds int    shortest time between two rewarded views (default 120)
///   services.ads.rewardedPerDay    int     rewarded views in 24 hours at most (default 30)
///   services.analytics.endpoint    string  http(s) address that receives the events (default "": nothing is sent)
///   services.analytics.batchSize   int     events per request (default 50)
///   services.analytics.sendSeconds int     longest wait before a partial batch is sent (default 60)
/// The game ids and unit ids the game asks for are designer settings of the game's ad components.
#include <string>
#include <vector>

namespace hurtle {

class SettingsStore;

struct ServiceSettings {
  static constexpr const char* kAdUnits = "services.ads.units";
  static constexpr const char* kAdLoadMilliseconds = "services.ads.loadMilliseconds";
  static constexpr const char* kAdRewardedUnits = "services.ads.rewardedUnits";
  static constexpr const char* kAdRewardedMinSeconds = "services.ads.rewardedMinSeconds";
  static constexpr const char* kAdRewardedPerDay = "services.ads.rewardedPerDay";
  static constexpr const char* kAnalyticsEndpoint = "services.analytics.endpoint";
  static constexpr const char* kAnalyticsBatchSize = "services.analytics.batchSize";
  static constexpr const char* kAnalyticsSendSeconds = "services.analytics.sendSeconds";

  std::vector<std::string> adUnits;
  double adLoadSeconds = 0.5;
  std::vector<std::string> adRewardedUnits;
  double adRewardedMinSeconds = 120;
  int adRewardedPerDay = 30;
  std::string analyticsEndpoint;
  int analyticsBatchSize = 50;
  double analyticsSendSeconds = 60;

  /// Values out of range are replaced by the default, with a log line.
  static ServiceSettings Read(const SettingsStore& store);
};

}  // namespace hurtle
