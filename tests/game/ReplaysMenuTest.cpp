// The Replays window: reached from the levels and pause windows, a page of kept pushes at a time,
// each to watch or delete through what the window game provides.
#include <gtest/gtest.h>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/ReplaysMenu.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

class ReplaysMenuTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (int i = 0; i < 7; ++i) kept.push_back({"file" + std::to_string(i), i % 2, 1, 10 * i, "2027-01-05 10:0" + std::to_string(i), i == 3});
    ReplaysMenu::Source = [this] { return kept; };
    ReplaysMenu::WatchKept = [this](const std::string& id) { watched.push_back(id); };
    ReplaysMenu::DeleteKept = [this](const std::string& id) {
      std::erase_if(kept, [&id](const KeptPush& k) { return k.id == id; });
    };
    StartGame();
  }
  void TearDown() override {
    ReplaysMenu::Source = {};
    ReplaysMenu::WatchKept = ReplaysMenu::DeleteKept = {};
    GameFixture::TearDown();
  }
  ReplaysMenu& menu() const { return *Find("Canvases/ReplaysMenu").GetComponent<ReplaysMenu>(); }
  std::string RowText(int r) const {
    return Find("Canvases/ReplaysMenu/Panel/Row" + std::to_string(r) + "/Text").GetComponent<TextLabel>()->text;
  }
  void Press(const std::string& path) {
    Find(path).GetComponent<Button>()->Press();
    Frame();
  }
  std::vector<KeptPush> kept;
  std::vector<std::string> watched;
};

TEST_F(ReplaysMenuTest, TheLevelsAndPauseWindowsOpenIt) {
  for (const char* opener : {"Canvases/LevelsMenu/Panel/ReplaysButton", "Canvases/PauseMenu/Dialog/ReplaysButton"}) {
    SCOPED_TRACE(opener);
    const std::string window = std::string(opener).substr(0, std::string(opener).find('/', 9));
    Find(window).SetActive(true);
    Frame();
    ASSERT_FALSE(Active("Canvases/ReplaysMenu"));
    Press(opener);
    EXPECT_TRUE(Active("Canvases/ReplaysMenu"));
    Press("Canvases/ReplaysMenu/Panel/Back");
    EXPECT_FALSE(Active("Canvases/ReplaysMenu"));
    Find(window).SetActive(false);
  }
}

TEST_F(ReplaysMenuTest, PagesOfKeptPushesToWatchOrDelete) {
  menu().Open();
  Frame();
  EXPECT_FALSE(Active("Canvases/ReplaysMenu/Panel/Empty"));
  EXPECT_EQ(Find("Canvases/ReplaysMenu/Panel/Page").GetComponent<TextLabel>()->text, "1 / 2");
  EXPECT_FALSE(Active("Canvases/ReplaysMenu/Panel/Previous"));
  EXPECT_TRUE(Active("Canvases/ReplaysMenu/Panel/Next"));
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(Active("Canvases/ReplaysMenu/Panel/Row" + std::to_string(r)));
  // Level 0 by its catalogue name, the vehicle counted from 1, the coins, the date, the mark of a best.
  EXPECT_NE(RowText(0).find("· Vehicle 2 · 0 coins · 2027-01-05 10:00"), std::string::npos) << RowText(0);
  EXPECT_EQ(RowText(3).find("Level"), std::string::npos) << RowText(3);  // level 1 has a name too
  EXPECT_NE(RowText(3).find("30 coins · 2027-01-05 10:03 · best"), std::string::npos) << RowText(3);

  Press("Canvases/ReplaysMenu/Panel/Row1/Watch");
  EXPECT_EQ(watched, std::vector<std::string>{"file1"});

  Press("Canvases/ReplaysMenu/Panel/Next");
  EXPECT_EQ(Find("Canvases/ReplaysMenu/Panel/Page").GetComponent<TextLabel>()->text, "2 / 2");
  EXPECT_TRUE(Active("Canvases/ReplaysMenu/Panel/Row1"));
  EXPECT_FALSE(Active("Canvases/ReplaysMenu/Panel/Row2"));
  Press("Canvases/ReplaysMenu/Panel/Row1/Delete");  // file6
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept.back().id, "file5");
  // Six left: the second page holds one.
  EXPECT_TRUE(Active("Canvases/ReplaysMenu/Panel/Row0"));
  EXPECT_FALSE(Active("Canvases/ReplaysMenu/Panel/Row1"));

  kept.clear();
  menu().Refresh();
  Frame();
  EXPECT_TRUE(Active("Canvases/ReplaysMenu/Panel/Empty"));
  EXPECT_EQ(Find("Canvases/ReplaysMenu/Panel/Page").GetComponent<TextLabel>()->text, "1 / 1");
  for (int r = 0; r < 5; ++r) EXPECT_FALSE(Active("Canvases/ReplaysMenu/Panel/Row" + std::to_string(r)));
}

}  // namespace
