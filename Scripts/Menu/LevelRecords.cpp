/*
 * Compares a finished push with the level's stored bests and keeps what is better. Submit reads
 * the old records once, then lets Beat judge each figure separately, so one push may set several
 * records or none. Summary turns what Read returns into a line of text.
 */
#include "Scripts/Menu/LevelRecords.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/store/SettingsStore.h"

using hurtle::SettingsStore;

namespace LevelRecords {

namespace {

// These names are part of the stored keys, so changing one would leave existing records unread.
constexpr const char* kCoins = "Coins";
constexpr const char* kAirTime = "AirTimeMs";
constexpr const char* kFractures = "Fractures";
constexpr const char* kFlips = "Flips";

// A missing key gives a record with set false and vehicle -1, which Beat treats as open to any
// positive value.
LevelBest::Record ReadOne(const SettingsStore& store, int level, const char* what) {
  LevelBest::Record r;
  const std::string key = Key(level, what);
  if (!store.HasKey(key)) return r;
  r.set = true;
  r.value = store.GetInt(key);
  r.vehicle = store.GetInt(key + "Vehicle", -1);
  return r;
}

// Against a stored 310, a value of 310 changes nothing and 311 is written together with its
// vehicle.
bool Beat(SettingsStore& store, int level, const char* what, const LevelBest::Record& old, int value, int vehicle) {
  if (value <= 0 || (old.set && value <= old.value)) return false;
  const std::string key = Key(level, what);
  store.SetInt(key, value);
  store.SetInt(key + "Vehicle", vehicle);
  return true;
}

// 2.4 seconds gives 2400. NaN, infinity and negative times give 0, which Beat refuses. The cap
// stays below the int maximum of 2,147,483,647, so the cast cannot overflow.
int Milliseconds(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  const double ms = std::round(static_cast<double>(seconds) * 1000.0);
  return ms > 2'000'000'000.0 ? 2'000'000'000 : static_cast<int>(ms);
}

}  // namespace

std::string Key(int level, const char* what) { return fmt::format("Level{}_best{}", level, what); }

LevelBest Read(const SettingsStore& store, int level) {
  LevelBest b;
  b.coins = ReadOne(store, level, kCoins);
  b.airTimeMs = ReadOne(store, level, kAirTime);
  b.fractures = ReadOne(store, level, kFractures);
  b.flips = ReadOne(store, level, kFlips);
  return b;
}

NewRecords Submit(SettingsStore& store, int level, const PushFigures& push) {
  NewRecords n;
  if (level < 0) return n;
  const LevelBest old = Read(store, level);
  SettingsStore::Batch batch(store);
  n.coins = Beat(store, level, kCoins, old.coins, push.coins, push.vehicle);
  n.airTime = Beat(store, level, kAirTime, old.airTimeMs, Milliseconds(push.airTime), push.vehicle);
  n.fractures = Beat(store, level, kFractures, old.fractures, push.fractures, push.vehicle);
  n.flips = Beat(store, level, kFlips, old.flips, push.flips, push.vehicle);
  return n;
}

// Records not set are left out, and the separator goes only between parts. An air time of 2449 ms
// reads "2.4 s air".
std::string Summary(const LevelBest& best) {
  std::string s;
  auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " · ") + part; };
  if (best.coins.set) add(fmt::format("Best {}", best.coins.value));
  if (best.airTimeMs.set) add(fmt::format("{:.1f} s air", best.airTimeMs.value / 1000.0));
  if (best.fractures.set) add(fmt::format("{} {}", best.fractures.value, best.fractures.value == 1 ? "fracture" : "fractures"));
  if (best.flips.set) add(fmt::format("{} {}", best.flips.value, best.flips.value == 1 ? "flip" : "flips"));
  return s;
}

}  // namespace LevelRecords
