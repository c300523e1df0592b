/*
 * Turns the stored service settings into one ServiceSettings value in a single pass. Each number
 * goes through a range check, so it lies within the bounds given in Read, and each list is split
 * at its commas.
 */
#include "platform/services/ServiceSettings.h"

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace hurtle {

namespace {

int ReadInt(const SettingsStore& store, const char* key, int fallback, int low, int high) {
  int value = store.GetInt(key, fallback);
  // Both bounds are allowed. A value outside them is replaced, not clamped: 70000 for the ad load
  // time gives 500, not 60000.
  if (value >= low && value <= high) return value;
  Log::Warning("settings: {} = {} is outside {}..{}; using {}", key, value, low, high, fallback);
  return fallback;
}

// Comma-separated, empty entries dropped.
std::vector<std::string> ReadList(const SettingsStore& store, const char* key, const char* fallback) {
  std::vector<std::string> out;
  std::string text = store.GetString(key, fallback);
  for (std::size_t start = 0; start <= text.size();) {
    // The last entry has no comma after it, so npos becomes the text's length. "a,,b" gives 0..1,
    // 2..2 (dropped) and 3..4.
    std::size_t end = std::min(text.find(',', start), text.size());
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

ServiceSettings ServiceSettings::Read(const SettingsStore& store) {
  ServiceSettings s;
  s.adUnits = ReadList(store, kAdUnits, "Interstitial_Android,Rewarded_Android,Interstitial_iOS,Rewarded_iOS");
  // The double divisor keeps the fraction: 500 becomes 0.5.
  s.adLoadSeconds = ReadInt(store, kAdLoadMilliseconds, 500, 0, 60'000) / 1000.0;
  s.adRewardedUnits = ReadList(store, kAdRewardedUnits, "Rewarded_Android,Rewarded_iOS");
  s.adRewardedMinSeconds = ReadInt(store, kAdRewardedMinSeconds, 120, 0, 86'400);
  s.adRewardedPerDay = ReadInt(store, kAdRewardedPerDay, 30, 0, 10'000);
  s.analyticsEndpoint = store.GetString(kAnalyticsEndpoint);
  s.analyticsBatchSize = ReadInt(store, kAnalyticsBatchSize, 50, 1, 10'000);
  s.analyticsSendSeconds = ReadInt(store, kAnalyticsSendSeconds, 60, 1, 86'400);
  return s;
}

}  // namespace hurtle
