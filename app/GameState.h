#pragma once
/// The parts of a running game that a replay must reproduce (coins, the push's records and coins,
/// every stored value) as JSON, and the comparison of two such states.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class GameHost;
class GameManager;
namespace hurtle {
class SettingsStore;
}

class GameState {
 public:
  /// hits, fractures, airtime, flips, vehicleBreakings of the current push.
  static nlohmann::json Records(const GameManager& gm);
  /// The coins of the current push by category, with the same names.
  static nlohmann::json PushCoins(const GameManager& gm);
  /// Every entry of the store as {key: integer or string}.
  static nlohmann::json Store(const hurtle::SettingsStore& store);
  /// The double nearest to the shortest decimal that reads back as `v` (0.03f shows as 0.03).
  static double Shortest(float v);
  /// {"coins", "records", "pushCoins", "store"}; the store with the game's own keys only (those
  /// without a dot: "services." keys are the outside services' books, which differ between their
  /// desktop and scripted forms).
  static nlohmann::json Capture(GameHost& host);
  /// One line per difference ("coins: recorded 23, replayed 30"); empty when they agree.
  static std::vector<std::string> Compare(const nlohmann::json& recorded, const nlohmann::json& replayed);
};
