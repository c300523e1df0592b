// The game itself (hurtle --drive on a data folder) buys levels and vehicles through their menus and
// is killed with SIGKILL at seeded random moments: while it starts, between the clicks, in the middle
// of a purchase. After each kill the progress file is read from a copy, as the kill left it, and
// must be whole: every item owned is paid for, none paid for is missing, the counters count the
// items, and each purchase the game answered before the kill is in it. The next game then opens the
// file itself and buys what is still missing; when everything is bought a new round starts.
//
// HURTLE_PURCHASE_KILLS=N sets the number of kills (default 40); HURTLE_DURABILITY_SEED=N another
// schedule.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "tests/durability/StoreFileView.h"
#include "tests/durability/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kItems = 7;  // levels 1-7 and vehicles 1-7: the first page of each menu
constexpr int kStartCoins = 1000000;

int EnvInt(const char* name, int fallback) {
  const char* s = std::getenv(name);
  return s && *s ? std::atoi(s) : fallback;
}

// An item: a level (`vehicle` false) or a vehicle, 1..kItems.
struct Item {
  bool vehicle = false;
  int index = 0;
  std::string soldKey() const { return fmt::format("{}{}_sold", vehicle ? "Vehicle" : "Level", index); }
  bool operator<(const Item& o) const { return std::tie(vehicle, index) < std::tie(o.vehicle, o.index); }
};

// The session that buys `items` in this order: levels in the levels menu open at the start, then the
// menu closed by choosing level 0, then each vehicle through the vehicle menu. `buys` gets, for each
// answer line, the item that answer confirms as bought (or none). `withCoins` first gives the round
// its coins; `balanceAfterEach` asks for the balance after each purchase.
std::string Session(const std::vector<Item>& items, std::vector<const Item*>& buys, bool withCoins,
                    bool balanceAfterEach = false) {
  std::string text;
  auto line = [&](const std::string& l, const Item* confirms = nullptr) {
    text += l + "\n";
    buys.push_back(confirms);
  };
  if (withCoins) {
    line(fmt::format("store set PlayerCoins int {}", kStartCoins));
    line("restart");
  }
  bool menuClosed = false;
  for (const Item& item : items) {
    if (!item.vehicle) {
      line(fmt::format("click Canvases/LevelsMenu/Panel/Grid/Level{:02}", item.index));
      line("click Canvases/LevelsMenu/BuyLevelsMenu/Dialog/Yes", &item);
    } else {
      if (!menuClosed) line("click Canvases/LevelsMenu/Panel/Grid/Level00");
      menuClosed = true;
      line("click Canvases/BottomControls/VehicleButton");
      line(fmt::format("click Canvases/VehicleMenu/Panel/Grid/Vehicle{:02}", item.index));
      line("click Canvases/VehicleMenu/BuyVehicleMenu/Dialog/Yes", &item);
    }
    if (balanceAfterEach) line("store get PlayerCoins");
  }
  line("store get PlayerCoins");
  return text;
}

struct GameRun {
  std::vector<std::string> answers;
  bool killed = false;
  int status = 0;
  std::string error;
};

// Runs the game's driver on `dataDir` with `input`; kills it once `killAfter` answers have come and
// `delayUs` more microseconds have passed (never when killAfter < 0).
GameRun Drive(const fs::path& dataDir, const std::string& input, int killAfter, int delayUs) {
  GameRun r;
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    r.error = "pipe failed";
    return r;
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(HURTLE_BINARY, HURTLE_BINARY, "--drive", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  // The whole session at once; the driver reads it line by line. A killed game leaves it unread.
  signal(SIGPIPE, SIG_IGN);
  if (write(in[1], input.data(), input.size()) < 0) {
  }
  close(in[1]);
  std::string pending;
  auto killNow = [&] {
    if (delayUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(child, SIGKILL);
    r.killed = true;
  };
  if (killAfter == 0) killNow();
  char buf[4096];
  while (true) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0) {
      r.error = "the game gave no answer for 30 s";
      kill(child, SIGKILL);
      break;
    }
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    pending.append(buf, static_cast<std::size_t>(n));
    for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
      r.answers.push_back(pending.substr(0, nl));
      pending.erase(0, nl + 1);
      if (!r.killed && static_cast<int>(r.answers.size()) == killAfter) killNow();
    }
  }
  close(out[0]);
  waitpid(child, &r.status, 0);
  if (r.killed && WIFEXITED(r.status)) r.killed = false;  // it ended before the kill came
  return r;
}

// The file as a kill left it, read from a copy (the original stays for the next game to recover).
std::map<std::string, long long> ReadCopy(const fs::path& file, const fs::path& scratch, std::string& integrity) {
  const StoreFileView view = ReadStoreCopy(file, scratch);
  integrity = view.integrity;
  std::map<std::string, long long> out;
  for (const auto& [key, e] : view.entries)
    if (e.isInt) out[key] = e.intValue;
  return out;
}

long long Get(const std::map<std::string, long long>& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? 0 : it->second;
}

std::vector<Item> AllItems() {
  std::vector<Item> all;
  for (bool vehicle : {false, true})
    for (int i = 1; i <= kItems; ++i) all.push_back({vehicle, i});
  return all;
}

// The price of each item, measured on a run of the game that is never killed.
std::map<Item, long long> Prices(const fs::path& dataDir, std::string& error) {
  const std::vector<Item> all = AllItems();
  std::vector<const Item*> buys;
  const GameRun r = Drive(dataDir, Session(all, buys, /*withCoins=*/true, /*balanceAfterEach=*/true), -1, 0);
  std::vector<long long> balances;
  for (const std::string& a : r.answers) {
    if (a.find("\"ok\":false") != std::string::npos) {
      error = "the reference run was refused: " + a;
      return {};
    }
    const std::string tag = "\"key\":\"PlayerCoins\",\"value\":";
    if (auto at = a.find(tag); at != std::string::npos) balances.push_back(std::atoll(a.c_str() + at + tag.size()));
  }
  // The balance set, one after each purchase, and the last one.
  std::map<Item, long long> prices;
  if (balances.size() != all.size() + 2) {
    error = fmt::format("the reference run answered {} balances for {} purchases", balances.size(), all.size());
    return prices;
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    prices[all[i]] = balances[i] - balances[i + 1];
    if (prices[all[i]] <= 0) error = all[i].soldKey() + " cost nothing in the reference run";
  }
  return prices;
}

int Owned(const std::map<std::string, long long>& state) {
  int n = 0;
  for (const Item& i : AllItems()) n += Get(state, i.soldKey()) == 1;
  return n;
}

TEST(PurchaseKillTest, AKilledGameNeverGivesAnItemFreeNorLosesAPaidOne) {
  TempDir base("purchase");
  std::string error;
  const auto prices = Prices(base.path() / "reference", error);
  ASSERT_TRUE(error.empty()) << error;

  const int kills = EnvInt("HURTLE_PURCHASE_KILLS", 40);
  std::mt19937_64 random(static_cast<std::uint64_t>(EnvInt("HURTLE_DURABILITY_SEED", 20270105)));
  int round = 1, killed = 0, runs = 0, bought = 0, killedMidPurchase = 0;
  std::set<Item> confirmed;  // purchases the game answered, in this round
  while (killed < kills) {
    const fs::path dataDir = base.path() / fmt::format("round{}", round);
    const fs::path file = dataDir / "data" / "settings.sqlite";
    std::string integrity;
    const auto before = ReadCopy(file, base.path() / "copy", integrity);
    std::vector<Item> missing;
    for (const Item& i : AllItems())
      if (Get(before, i.soldKey()) != 1) missing.push_back(i);
    std::vector<const Item*> buys;
    const std::string input = Session(missing, buys, /*withCoins=*/!before.count("PlayerCoins"));
    const int killAfter = std::uniform_int_distribution<int>(0, static_cast<int>(buys.size()))(random);
    const int delayUs = std::uniform_int_distribution<int>(0, 3000)(random);
    const GameRun r = Drive(dataDir, input, killAfter, delayUs);
    ++runs;
    ASSERT_TRUE(r.error.empty()) << r.error;
    if (r.killed) ++killed;
    else ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << "the game failed: " << r.status;
    for (std::size_t i = 0; i < r.answers.size() && i < buys.size(); ++i)
      if (buys[i] && r.answers[i].find("\"ok\":true") != std::string::npos) confirmed.insert(*buys[i]);

    const auto after = ReadCopy(file, base.path() / "copy", integrity);
    const std::string where =
        fmt::format("round {}, run {}, killed after {} answers + {} us", round, runs, killAfter, delayUs);
    ASSERT_EQ(integrity, "ok") << where;
    long long paid = 0;
    int levels = 0, vehicles = 0;
    for (const Item& i : AllItems()) {
      const bool owned = Get(after, i.soldKey()) == 1;
      if (owned) {
        paid += prices.at(i);
        (i.vehicle ? vehicles : levels) += 1;
      }
      if (confirmed.count(i) && !owned) ADD_FAILURE() << where << ": " << i.soldKey() << " was bought but is lost";
    }
    if (after.count("PlayerCoins")) {
      EXPECT_EQ(Get(after, "PlayerCoins") + paid, kStartCoins)
          << where << ": the balance does not match the items owned (" << levels << " levels, " << vehicles
          << " vehicles)";
    } else {
      EXPECT_EQ(paid, 0) << where << ": items owned without coins ever given";
    }
    EXPECT_EQ(Get(after, "BoughtLevelsAmount"), levels) << where;
    EXPECT_EQ(Get(after, "BoughtVehiclesAmount"), vehicles) << where;
    EXPECT_EQ(Get(after, "BoughtContentAmount"), levels + vehicles) << where;
    EXPECT_EQ(Get(after, "WasFirstBuy"), levels + vehicles > 0 ? 1 : 0) << where;
    if (HasFailure()) return;
    const int newlyOwned = Owned(after) - Owned(before);
    bought += newlyOwned;
    // A purchase that reached the file but whose answer the kill cut off.
    int answered = 0;
    for (std::size_t i = 0; i < r.answers.size() && i < buys.size(); ++i)
      answered += buys[i] && r.answers[i].find("\"ok\":true") != std::string::npos;
    if (r.killed && newlyOwned > answered) ++killedMidPurchase;
    if (levels + vehicles == 2 * kItems) {
      ++round;
      confirmed.clear();
    }
  }
  std::printf("purchase kill test: %d kills in %d runs over %d rounds; %d items bought, %d of them in flight at "
              "the kill; none free, none lost\n",
              killed, runs, round, bought, killedMidPurchase);
}

}  // namespace
