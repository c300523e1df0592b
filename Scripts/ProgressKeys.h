#pragma once
/// Every key the game keeps in the settings store, in one place. Placeholders are plain decimal
/// numbers with no padding: LevelSold(12) is "Level12_sold", BonusCoin(1, 2) is "Level1_bonusCoin2".
#include <string>

namespace ProgressKeys {

inline constexpr const char* PlayerCoins = "PlayerCoins";
inline constexpr const char* PlayerCurrentVehicle = "PlayerCurrentVehicle";
inline constexpr const char* PlayerCurrentPose = "PlayerCurrentPose";
inline constexpr const char* BoughtLevelsAmount = "BoughtLevelsAmount";
inline constexpr const char* BoughtVehiclesAmount = "BoughtVehiclesAmount";
inline constexpr const char* BoughtContentAmount = "BoughtContentAmount";
inline constexpr const char* WasFirstStart = "WasFirstStart";
inline constexpr const char* WasFirstBuy = "WasFirstBuy";
/// Inverted sound switch: 0 = sound on, 1 = sound off.
inline constexpr const char* AllSoundEnabled = "All_sound_enabled";
inline constexpr const char* AllPushingAmount = "AllPushingAmount";
inline constexpr const char* InterstitialShownTimes = "InterstitialShownTimes";
inline constexpr const char* DailyRewardedCounter = "DailyRewardedCounter";
inline constexpr const char* LastRewardDate = "LastRewardDate";
inline constexpr const char* RewardedToday = "RewardedToday";

/// "Level{0}_sold"
inline std::string LevelSold(int level) { return "Level" + std::to_string(level) + "_sold"; }
/// "Vehicle{0}_sold"
inline std::string VehicleSold(int vehicle) { return "Vehicle" + std::to_string(vehicle) + "_sold"; }
/// "Level{0}_bonusCoin{1}"
inline std::string BonusCoin(int level, int coin) {
  return "Level" + std::to_string(level) + "_bonusCoin" + std::to_string(coin);
}

}  // namespace ProgressKeys
