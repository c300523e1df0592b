// The best pushes of each level: kept when beaten, marked in the results window, shown on the
// owned levels' entries of the levels window.
#include <gtest/gtest.h>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/LevelRecords.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// The cases share one in-memory store and run in order, so each row builds on the records the rows
// before it left; reordering or removing one changes what the later rows must expect.
TEST(LevelRecordsTest, APushKeepsWhatItBeatWithItsVehicle) {
  auto store = SettingsStore::OpenInMemory();
  // The push lists coins, seconds in the air, fractures, flips and the vehicle's index; each
  // expected record holds whether it is set, its value and the vehicle that made it.
  struct Case {
    const char* name;
    int level;
    PushFigures push;
    NewRecords beaten;
    LevelBest::Record coins, airTimeMs, fractures, flips;  // level 2's records afterwards
  };
  // A default record is unset, which is what a figure that was never above zero must read back as.
  const LevelBest::Record none;
  // Air time is kept in whole milliseconds, rounded: 1.2506 s becomes 1251 and beats 1250, where
  // cutting off the fraction would give a tie and keep vehicle 1.
  const Case cases[] = {
      {"nothing done keeps nothing", 2, {0, 0, 0, 0, 1}, {}, none, none, none, none},
      {"the first push that did something", 2, {120, 1.25f, 0, 2, 1}, {true, true, false, true},
       {true, 120, 1}, {true, 1250, 1}, none, {true, 2, 1}},
      {"a tie keeps the older vehicle", 2, {120, 1.25f, 3, 1, 4}, {false, false, true, false},
       {true, 120, 1}, {true, 1250, 1}, {true, 3, 4}, {true, 2, 1}},
      {"better coins and air with another vehicle", 2, {121, 1.2506f, 1, 0, 5}, {true, true, false, false},
       {true, 121, 5}, {true, 1251, 5}, {true, 3, 4}, {true, 2, 1}},
      {"another level keeps its own", 3, {900, 9, 9, 9, 0}, {true, true, true, true},
       {true, 121, 5}, {true, 1251, 5}, {true, 3, 4}, {true, 2, 1}},
      {"no level, no records", -1, {900, 9, 9, 9, 0}, {}, {true, 121, 5}, {true, 1251, 5}, {true, 3, 4}, {true, 2, 1}},
  };
  // Value and vehicle count only when the record is set, so what an unset record holds in them
  // does not matter.
  auto same = [](const LevelBest::Record& a, const LevelBest::Record& b) {
    return a.set == b.set && (!a.set || (a.value == b.value && a.vehicle == b.vehicle));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NewRecords n = LevelRecords::Submit(*store, c.level, c.push);
    EXPECT_EQ(n.coins, c.beaten.coins);
    EXPECT_EQ(n.airTime, c.beaten.airTime);
    EXPECT_EQ(n.fractures, c.beaten.fractures);
    EXPECT_EQ(n.flips, c.beaten.flips);
    // Level 2 is read back even when the push went to level 3 or to -1, which proves that those
    // pushes leave its records alone.
    const LevelBest b = LevelRecords::Read(*store, 2);
    EXPECT_TRUE(same(b.coins, c.coins)) << b.coins.value << " by " << b.coins.vehicle;
    EXPECT_TRUE(same(b.airTimeMs, c.airTimeMs)) << b.airTimeMs.value << " by " << b.airTimeMs.vehicle;
    EXPECT_TRUE(same(b.fractures, c.fractures)) << b.fractures.value << " by " << b.fractures.vehicle;
    EXPECT_TRUE(same(b.flips, c.flips)) << b.flips.value << " by " << b.flips.vehicle;
  }
  // Keys of their own: nothing else was written.
  for (const auto& e : store->Dump())
    EXPECT_TRUE(e.key.rfind("Level2_best", 0) == 0 || e.key.rfind("Level3_best", 0) == 0) << e.key;
  // The summary turns milliseconds into seconds with one decimal, so 1251 shows as 1.3; a level
  // without records gives an empty text.
  EXPECT_EQ(LevelRecords::Summary(LevelRecords::Read(*store, 2)), "Best 121 · 1.3 s air · 3 fractures · 2 flips");
  EXPECT_EQ(LevelRecords::Summary(LevelRecords::Read(*store, 7)), "");
}

class LevelRecordsWindowTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    PlaceSubject(0, 0, 0);
  }
  StatisticMenu& menu() const { return *Find("Canvases/StatisticMenu").GetComponent<StatisticMenu>(); }
  bool Marked(const char* row) const { return Active(std::string("Canvases/StatisticMenu/Panel/") + row + "/NewRecord"); }
  // A push's end as the subject statistic tells the window.
  void Finish(int coins, float air, int fractures, int flips) {
    // The window gets one push in two calls, first the figures and then the coins, whose last
    // argument is the sum that competes for the record.
    Find("Canvases/StatisticMenu").SetActive(true);
    menu().PrintRecords(0, fractures, air, flips, 0);
    menu().PrintCoins(0, 0, 0, 0, 0, coins);
    Frame();
  }
};

TEST_F(LevelRecordsWindowTest, TheResultsWindowMarksTheRecordsThePushBeat) {
  // On an empty store any figure above zero is a record, while the 0 flips set none.
  Finish(200, 2.5f, 1, 0);
  EXPECT_TRUE(Marked("Sum"));
  EXPECT_TRUE(Marked("AirTime"));
  EXPECT_TRUE(Marked("Fractures"));
  EXPECT_FALSE(Marked("Flips"));

  Finish(150, 3.0f, 1, 1);  // fewer coins, longer in the air, the same fractures, a first flip
  EXPECT_FALSE(Marked("Sum"));
  EXPECT_TRUE(Marked("AirTime"));
  EXPECT_FALSE(Marked("Fractures"));
  EXPECT_TRUE(Marked("Flips"));
  // The weaker second push must leave the 200 coins standing, while its 3.0 s replace the 2.5 s as
  // 3000 ms.
  const LevelBest best = LevelRecords::Read(store(), gm().currentLevelIndex);
  EXPECT_EQ(best.coins.value, 200);
  EXPECT_EQ(best.coins.vehicle, gm().currentVehicleIndex);
  EXPECT_EQ(best.airTimeMs.value, 3000);
}

TEST_F(LevelRecordsWindowTest, TheLevelsWindowShowsTheBestOfOwnedLevelsOnly) {
  Finish(310, 2.44f, 3, 1);
  // The entry checked below is Level00, so the push has to have been filed under level 0.
  ASSERT_EQ(gm().currentLevelIndex, 0);
  // Level 1 has records (an earlier owner's, say) but is not owned: its entry shows its price.
  LevelRecords::Submit(store(), 1, {500, 1, 1, 1, 0});
  SceneObject& levels = Find("Canvases/LevelsMenu");
  levels.SetActive(true);
  Frame();
  ASSERT_TRUE(Active("Canvases/LevelsMenu/Panel/Grid/Level00/Best"));
  const TextLabel* text = Find("Canvases/LevelsMenu/Panel/Grid/Level00/Best/Text").GetComponent<TextLabel>();
  ASSERT_NE(text, nullptr);
  // 2440 ms shows as 2.4 s, and a single flip is written without the plural ending.
  EXPECT_EQ(text->text, "Best 310 · 2.4 s air · 3 fractures · 1 flip");
  // Level 1 does have records in the store by now, so only the missing ownership can keep its line
  // hidden.
  EXPECT_FALSE(Active("Canvases/LevelsMenu/Panel/Grid/Level01/Best"));
  EXPECT_FALSE(Active("Canvases/LevelsMenu/Panel/Grid/Level02/Best"));  // owned by none, no records
}

}  // namespace
