#pragma once
/// The player's best pushes of each level: the most coins one push earned, the longest air time,
/// the most fractures and the most flips, each with the vehicle that did it. Kept in the settings
/// store under keys of their own ("Level{0}_best{What}" and "Level{0}_best{What}Vehicle"; the air
/// time in whole milliseconds); a level without a push worth keeping has none of them.
#include <string>

namespace hurtle {
class SettingsStore;
}

struct LevelBest {
  struct Record {
    bool set = false;
    int value = 0;     ///< coins, milliseconds of air time, fractures or flips
    int vehicle = -1;  ///< the vehicle of the push that set it
  };
  Record coins, airTimeMs, fractures, flips;
  bool any() const { return coins.set || airTimeMs.set || fractures.set || flips.set; }
};

/// One finished push, as the results window hears of it.
struct PushFigures {
  int coins = 0;
  float airTime = 0;  ///< seconds
  int fractures = 0;
  int flips = 0;
  int vehicle = -1;
};

/// Which of a level's records a push has just beaten.
struct NewRecords {
  bool coins = false, airTime = false, fractures = false, flips = false;
  bool any() const { return coins || airTime || fractures || flips; }
};

namespace LevelRecords {

/// "Level{level}_best{what}"; `what` is one of "Coins", "AirTimeMs", "Fractures", "Flips".
std::string Key(int level, const char* what);
LevelBest Read(const hurtle::SettingsStore& store, int level);
/// Keeps what `push` did better than the level's records (a record needs more than nothing, and
/// a tie keeps the older one), in one store transaction; says which were beaten.
NewRecords Submit(hurtle::SettingsStore& store, int level, const PushFigures& push);
/// The levels window's line: "Best 310 · 2.4 s air · 3 fractures · 1 flip" (empty without records).
std::string Summary(const LevelBest& best);

}  // namespace LevelRecords
