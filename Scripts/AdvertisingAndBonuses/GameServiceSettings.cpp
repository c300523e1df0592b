/*
 * Reads service settings from the current store on each call and keeps no copy, so a changed key
 * takes effect at the next read. Each reader tests HasKey first, which is what lets a stored empty
 * text or 0 win over the fallback.
 */
#include "Scripts/AdvertisingAndBonuses/GameServiceSettings.h"

#include "platform/store/SettingsStore.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

using namespace hurtle;

std::string GameServiceSettings::Text(const char* key, std::string_view fallback) {
  const SettingsStore& store = SettingsStore::Current();
  return store.HasKey(key) ? store.GetString(key) : std::string(fallback);
}

bool GameServiceSettings::Flag(const char* key, bool fallback) {
  const SettingsStore& store = SettingsStore::Current();
  return store.HasKey(key) ? store.GetInt(key, fallback ? 1 : 0) != 0 : fallback;
}

std::vector<std::string> GameServiceSettings::List(const char* key, const std::vector<std::string>& fallback) {
  const SettingsStore& store = SettingsStore::Current();
  if (!store.HasKey(key)) return fallback;
  const std::string text = store.GetString(key);
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    // The last entry has no comma after it, so the end is capped at the text's size. For "a, ,b"
    // the entries end at 1, 3 and 5; in the middle one the first non-blank is the comma at 3,
    // which is not before the end, so it is skipped and the result is "a" and "b". A stored empty
    // text gives an empty list.
    std::size_t end = std::min(text.find(',', start), text.size());
    std::size_t a = text.find_first_not_of(" \t", start);
    std::size_t b = text.find_last_not_of(" \t", end == 0 ? 0 : end - 1);
    if (a != std::string::npos && a < end && b != std::string::npos && b >= a) out.push_back(text.substr(a, b - a + 1));
    start = end + 1;
  }
  return out;
}

bool GameServiceSettings::RunningOnIos() {
#if defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
  return true;
#else
  return false;
#endif
}
