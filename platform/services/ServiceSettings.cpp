#include "platform/services/ServiceSettings.h"

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace hurtle {

namespace {

int ReadInt(const SettingsStore& store, const char* key, int fallback, int low, int high) {
  int value = store.GetInt(key, fallback);
  if (value >= low && value <= high) return value;
  Log::Warning("settings: {} = {} is outside {}..{}; using {}", key, value, low, high, fallback);
  return fallback;
}

}  // namespace

ServiceSettings ServiceSettings::Read(const SettingsStore& store) {
  ServiceSettings s;
  std::string units =
      store.GetString(kAdUnits, "Interstitial_Android,Rewarded_Android,Interstitial_iOS,Rewarded_iOS");
  for (std::size_t start = 0; start <= units.size();) {
    std::size_t end = std::min(units.find(',', start), units.size());
    if (end > start) s.adUnits.push_back(units.substr(start, end - start));
    start = end + 1;
  }
  s.adLoadSeconds = ReadInt(store, kAdLoadMilliseconds, 500, 0, 60'000) / 1000.0;
  s.analyticsEndpoint = store.GetString(kAnalyticsEndpoint);
  s.analyticsBatchSize = ReadInt(store, kAnalyticsBatchSize, 50, 1, 10'000);
  s.analyticsSendSeconds = ReadInt(store, kAnalyticsSendSeconds, 60, 1, 86'400);
  return s;
}

}  // namespace hurtle
