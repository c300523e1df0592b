/*
 * Turns a seed into a fixed list of store writes by simulating a player's coins, unsold items and
 * reminders. One operation may add several writes, so a prefix of the list can end inside a
 * purchase. After replays a prefix onto a map while Apply performs a single write on a real store,
 * so the two must treat writes alike.
 */
#include "tests/durability/StorePlan.h"

#include <fmt/format.h>

#include <random>

using hurtle::SettingsStore;

namespace {

SettingsStore::Entry Int(std::string key, long long v) { return {std::move(key), true, v, {}}; }
SettingsStore::Entry Text(std::string key, std::string v) { return {std::move(key), false, 0, std::move(v)}; }

}  // namespace

StorePlan::StorePlan(std::uint64_t seed, int operations) {
  // Plain modulo of the raw engine: the same numbers in every process, whatever the library's
  // distributions do.
  std::mt19937_64 rng(seed);
  long long coins = 0, pushes = 0;
  int day = 1, reminders = 0;
  // Iterated in key order below, which decides how random numbers are used, so the order must be
  // the same in every process.
  std::map<std::string, int> unsold;  // item key -> price
  for (int k = 1; k <= 9; ++k) unsold[fmt::format("Level{}_sold", k)] = 150 * k;
  for (int k = 1; k <= 7; ++k) unsold[fmt::format("Vehicle{}_sold", k)] = 100 * k;

  for (int op = 0; op < operations; ++op) {
    auto add = [&](SettingsStore::Entry e, bool erase = false) { writes_.push_back({std::move(e), erase, op}); };
    const auto roll = rng() % 10;
    auto affordable = unsold.end();
    // The first affordable item is taken without a draw; each later one replaces it on an odd
    // draw. With 300 coins, Level1 is taken first, then Level2 and Vehicle1 to Vehicle3 each draw.
    for (auto it = unsold.begin(); it != unsold.end(); ++it)
      if (it->second <= coins && (affordable == unsold.end() || rng() % 2)) affordable = it;
    // Rolls 7 to 9 with nothing affordable fall through to the last branch and earn coins like
    // rolls 0 to 4.
    if (roll >= 7 && affordable != unsold.end()) {
      coins -= affordable->second;
      add(Int("PlayerCoins", coins));
      add(Int(affordable->first, 1));
      // Vehicle prices are 100 times their number, so 300 gives vehicle 3. This must read the
      // iterator before the erase invalidates it.
      if (affordable->first.starts_with("Vehicle")) add(Int("CurrentVehicle", affordable->second / 100));
      unsold.erase(affordable);
    } else if (roll == 6) {
      add(Text("RewardReminder", fmt::format("Take your daily reward ({})", ++reminders)));
    } else if (roll == 5) {
      coins += 100;
      add(Int("PlayerCoins", coins));
      // Months have 28 days here, so each date is valid: day 27 gives 01-28 and day 28 gives
      // 02-01.
      add(Text("LastRewardDate", fmt::format("2027-{:02}-{:02}T10:00:00", 1 + day / 28 % 12, 1 + day % 28)));
      add({"RewardReminder", false, 0, {}}, /*erase=*/true);
      ++day;
    } else {
      coins += 1 + static_cast<long long>(rng() % 60);
      add(Int("PlayerCoins", coins));
      add(Int("AllPushingAmount", ++pushes));
    }
  }
}

StorePlan::State StorePlan::After(std::size_t n) const {
  State s;
  for (std::size_t i = 0; i < n && i < writes_.size(); ++i) {
    const Write& w = writes_[i];
    if (w.erase) s.erase(w.entry.key);
    else s[w.entry.key] = w.entry;
  }
  return s;
}

void StorePlan::Apply(std::size_t i, SettingsStore& store) const {
  const Write& w = writes_.at(i);
  if (w.erase) store.DeleteKey(w.entry.key);
  else if (w.entry.isInt) store.SetInt(w.entry.key, static_cast<int>(w.entry.intValue));
  else store.SetString(w.entry.key, w.entry.stringValue);
}

std::string StorePlan::Describe(std::size_t i) const {
  const Write& w = writes_.at(i);
  if (w.erase) return fmt::format("write {} (operation {}): delete {}", i, w.operation, w.entry.key);
  return fmt::format("write {} (operation {}): {} = {}", i, w.operation, w.entry.key,
                     w.entry.isInt ? std::to_string(w.entry.intValue) : "\"" + w.entry.stringValue + "\"");
}
