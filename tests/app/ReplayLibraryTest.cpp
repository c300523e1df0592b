// The kept replays: the last pushes, and each level's best by coins for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "app/ReplayFile.h"
#include "Scripts/Menu/ReplaysMenu.h"
#include "app/ReplayLibrary.h"
#include "app/ScratchDir.h"

namespace {

TEST(ReplayLibraryTest, AKeptFilesNameSaysWhatThePushWas) {
  struct Case {
    const char* name;
    bool kept;
    const char* date;
    int level, vehicle, coins;
    bool best;
  };
  const Case cases[] = {
      {"push-2027-01-05T10-00-00-L3-V1-C310-best.replay", true, "2027-01-05T10-00-00", 3, 1, 310, true},
      {"push-2027-01-05T10-00-00-2-L0-V0-C0.replay", true, "2027-01-05T10-00-00-2", 0, 0, 0, false},
      {"push-2027-01-05T10-00-00.replay", false, "", 0, 0, 0, false},  // F5's files are the player's own
      {"push-2027-01-05T10-00-00-L3-V1-C-4.replay", false, "", 0, 0, 0, false},
      {"push-L3-V1-C4.replay", false, "", 0, 0, 0, false},
      {"notes.txt", false, "", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto k = KeptReplay::FromName(c.name);
    ASSERT_EQ(k.has_value(), c.kept);
    if (!k) continue;
    EXPECT_EQ(k->date, c.date);
    EXPECT_EQ(k->level, c.level);
    EXPECT_EQ(k->vehicle, c.vehicle);
    EXPECT_EQ(k->coins, c.coins);
    EXPECT_EQ(k->best, c.best);
    EXPECT_EQ(k->Name(), c.name);
  }
}

// The same whether each push is written at once or queued on the keeping thread (as the window
// game does) while the next ones are given.
TEST(ReplayLibraryTest, KeepsTheLastPushesAndEachLevelsBest) {
  for (const bool later : {false, true}) {
    SCOPED_TRACE(later ? "KeepLater" : "Keep");
    std::string error;
    ScratchDir dir(error);
    ASSERT_FALSE(dir.path().empty()) << error;
    const std::string folder = dir.path() + "/replays";
    ReplayLibrary library(folder);
    ReplayFile replay;
    replay.version = "0.1.0";
    replay.frames = 42;
    replay.endState = {{"coins", 7}};
    auto keep = [&](int minute, int level, int coins, bool best) {
      KeptReplay about;
      about.date = "2027-01-05T10-" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + "-00";
      about.level = level;
      about.vehicle = 2;
      about.coins = coins;
      about.best = best;
      if (later) return library.KeepLater([replay] { return replay; }, about);
      std::promise<std::string> done;
      done.set_value(library.Keep(replay, about, error));
      const auto file = done.get_future().share();
      EXPECT_FALSE(file.get().empty()) << error;
      return file;
    };
    keep(0, 1, 500, true);  // level 1's best, the oldest push of all
    keep(1, 2, 40, true);
    for (int m = 2; m < 30; ++m) keep(m, 2, 10, false);
    const auto newBest = keep(30, 2, 90, true);  // level 2's earlier best becomes a recent one

    // Rows waits for what is being written.
    EXPECT_EQ(library.Rows().size(), 2 + ReplayLibrary::kRecent);
    const auto kept = library.List();
    int bests = 0, recent = 0;
    for (const KeptReplay& k : kept) (k.best ? bests : recent)++;
    EXPECT_EQ(bests, 2);
    EXPECT_EQ(recent, static_cast<int>(ReplayLibrary::kRecent));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front().path, newBest.get());  // newest first
    EXPECT_EQ(kept.back().level, 1);              // the oldest, kept for good
    EXPECT_TRUE(kept.back().best);
    // The old level 2 best (minute 1) was older than the twenty recent ones, so it is gone.
    for (const KeptReplay& k : kept) EXPECT_NE(k.date, "2027-01-05T10-01-00");
    // Kept files are compressed and read back as they were.
    std::ifstream in(newBest.get(), std::ios::binary);
    EXPECT_EQ(in.get(), 0x1f);
    EXPECT_EQ(in.get(), 0x8b);
    ReplayFile back;
    ASSERT_TRUE(ReplayFile::Load(newBest.get(), back, error)) << error;
    EXPECT_EQ(back.ToText(), replay.ToText());

    // Two pushes in one second keep both.
    const std::string a = keep(40, 3, 1, false).get(), b = keep(40, 3, 2, false).get();
    EXPECT_NE(a, b);
    EXPECT_EQ(library.List().front().path, b);

    EXPECT_TRUE(library.Delete(b));
    EXPECT_FALSE(std::filesystem::exists(b));
    const std::string own = folder + "/push-2027-01-05T10-00-00.replay";  // F5's
    ASSERT_TRUE(replay.Save(own, error)) << error;
    EXPECT_FALSE(library.Delete(own));
    EXPECT_TRUE(std::filesystem::exists(own));
  }
}

}  // namespace
