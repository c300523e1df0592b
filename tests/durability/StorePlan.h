#pragma once
// A seeded run of the store writes a player makes: coins paid for pushes and daily rewards, levels
// and vehicles bought with them, reminders set and cleared. The writer program and the test that
// kills it both build the same plan from the seed, so the test knows what the file must hold after
// any number of writes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

class StorePlan {
 public:
  struct Write {
    hurtle::SettingsStore::Entry entry;  // key and value
    bool erase = false;                  // a DeleteKey of entry.key instead
    int operation = 0;                   // the purchase or credit it belongs to
  };
  using State = std::map<std::string, hurtle::SettingsStore::Entry>;

  StorePlan(std::uint64_t seed, int operations);

  const std::vector<Write>& writes() const { return writes_; }
  /// What the store holds after the first `n` writes.
  State After(std::size_t n) const;
  /// Performs write `i` on the store.
  void Apply(std::size_t i, hurtle::SettingsStore& store) const;
  /// One line naming write `i`, for messages.
  std::string Describe(std::size_t i) const;

 private:
  std::vector<Write> writes_;
};
