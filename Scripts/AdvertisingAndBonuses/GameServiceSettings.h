#pragma once
/// The ids and addresses the game hands to the outside services. They live in the settings store
/// under "services." keys, next to the platform's own service settings, so a tester or the driver
/// can point the game at other ids without touching the scene:
///   services.ads.androidGameId          string  game id on Android and the desktop (default "hurtle-android")
///   services.ads.iosGameId              string  game id on iOS (default "hurtle-ios")
///   services.ads.testMode               int     1 asks the ad service for test ads (default 1)
///   services.ads.interstitialUnit       string  interstitial unit on Android and the desktop (default "Interstitial_Android")
///   services.ads.interstitialUnitIos    string  interstitial unit on iOS (default "Interstitial_iOS")
///   services.ads.rewardedUnit           string  rewarded unit, every platform (default "Rewarded_Android")
///   services.ads.rewardedUnitIos        string  kept for iOS builds; not consulted (default "Rewarded_iOS")
///   services.store.address              string  the store page the rating window opens (http or https only)
///   services.internet.addresses         string  comma-separated http(s) addresses the start-up internet
///                                               check tries in order (default "": none, so a fresh
///                                               install sends nothing anywhere until one is set)
/// A key that is absent reads as the component's own value; a key that is present wins, even empty.
#include <string>
#include <string_view>
#include <vector>

class GameServiceSettings {
 public:
  static constexpr const char* kAndroidGameId = "services.ads.androidGameId";
  static constexpr const char* kIosGameId = "services.ads.iosGameId";
  static constexpr const char* kTestMode = "services.ads.testMode";
  static constexpr const char* kInterstitialUnit = "services.ads.interstitialUnit";
  static constexpr const char* kInterstitialUnitIos = "services.ads.interstitialUnitIos";
  static constexpr const char* kRewardedUnit = "services.ads.rewardedUnit";
  static constexpr const char* kRewardedUnitIos = "services.ads.rewardedUnitIos";
  static constexpr const char* kStoreAddress = "services.store.address";
  static constexpr const char* kInternetAddresses = "services.internet.addresses";

  /// The stored text, or `fallback` when the key is absent.
  static std::string Text(const char* key, std::string_view fallback);
  /// The stored int as a switch (non-zero is on), or `fallback` when the key is absent.
  static bool Flag(const char* key, bool fallback);
  /// The stored comma-separated list without empty entries and surrounding spaces; `fallback` when absent.
  static std::vector<std::string> List(const char* key, const std::vector<std::string>& fallback);
  /// Whether this build runs on iOS; desktop builds use the Android ids.
  static bool RunningOnIos();
};
