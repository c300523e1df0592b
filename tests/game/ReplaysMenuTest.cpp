// The Replays window: reached from the levels and pause windows, a page of kept pushes at a time,
// each to watch, export or delete through what the window game provides.
#include <gtest/gtest.h>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/ReplaysMenu.h"
#include "Scripts/Menu/VehicleMenu.h"
#include "Scripts/Subjects/VehicleData.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// Drives the Replays window against an in-memory list instead of real recordings. SetUp fills the
// list and points the window's static hooks at lambdas over this fixture before the game starts,
// so what the window shows and what its buttons do can be read back from plain members. The tests
// press buttons by scene path, let a frame run, then check active objects, label texts and
// recorded ids. The list changes both through the window's Delete button and directly from a test.
class ReplaysMenuTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Seven entries on five rows make two pages. Entry 3, for example, has level 1, vehicle 1, 30
    // coins and the time 10:03, and is the only one marked best.
    for (int i = 0; i < 7; ++i) kept.push_back({"file" + std::to_string(i), i % 2, 1, 10 * i, "2027-01-05 10:0" + std::to_string(i), i == 3});
    ReplaysMenu::Source = [this] { return kept; };
    ReplaysMenu::WatchKept = [this](const std::string& id) { watched.push_back(id); };
    ReplaysMenu::ExportKept = [this](const std::string& id) { exported.push_back(id); };
    // Reads percent at each call, so a test can move the progress between frames. Only file2 ever
    // reports any; -1 means no export is under way.
    ReplaysMenu::ExportPercent = [this](const std::string& id) { return id == "file2" ? percent : -1; };
    ReplaysMenu::DeleteKept = [this](const std::string& id) {
      std::erase_if(kept, [&id](const KeptPush& k) { return k.id == id; });
    };
    StartGame();
  }
  void TearDown() override {
    // The hooks are static and their lambdas hold this fixture's pointer, so they must be emptied
    // before the fixture is destroyed or a later test could call into a dead object.
    ReplaysMenu::Source = {};
    ReplaysMenu::WatchKept = ReplaysMenu::ExportKept = ReplaysMenu::DeleteKept = {};
    ReplaysMenu::ExportPercent = {};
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
  std::vector<std::string> watched, exported;
  int percent = -1;
};

TEST_F(ReplaysMenuTest, TheLevelsAndPauseWindowsOpenIt) {
  for (const char* opener : {"Canvases/LevelsMenu/Panel/ReplaysButton", "Canvases/PauseMenu/Dialog/ReplaysButton"}) {
    SCOPED_TRACE(opener);
    // "Canvases/" is nine characters, so searching from 9 finds the second slash and leaves, for
    // example, "Canvases/LevelsMenu".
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
  // The level and the vehicle by the names their menus show, the coins, the date, the mark of a best.
  Find("Canvases/VehicleMenu").SetActive(true);
  Frame();
  // Index 1 because every kept entry was made with vehicle 1.
  const std::string vehicle = Find("Canvases/VehicleMenu").GetComponent<VehicleMenu>()->vehicleDatas[1]->nameVehicle->text;
  Find("Canvases/VehicleMenu").SetActive(false);
  Frame();
  // Equal positions mean that the vehicle, coins and date start right at the first separator, with
  // only the level's name before it.
  EXPECT_EQ(RowText(0).find(" · " + vehicle + " · 0 coins · 2027-01-05 10:00"), RowText(0).find(" · ")) << RowText(0);
  EXPECT_EQ(RowText(0).find("Vehicle"), std::string::npos) << RowText(0);
  EXPECT_EQ(RowText(3).find("Level"), std::string::npos) << RowText(3);  // level 1 has a name too
  EXPECT_NE(RowText(3).find("30 coins · 2027-01-05 10:03 · best"), std::string::npos) << RowText(3);

  Press("Canvases/ReplaysMenu/Panel/Row1/Watch");
  EXPECT_EQ(watched, std::vector<std::string>{"file1"});
  // Every row can be exported, its button between Watch and Delete, none of them over the text.
  Press("Canvases/ReplaysMenu/Panel/Row2/Export");
  EXPECT_EQ(exported, std::vector<std::string>{"file2"});
  // Its button tells how far the clip got while it is made.
  auto caption = [this](int r) {
    return Find("Canvases/ReplaysMenu/Panel/Row" + std::to_string(r) + "/Export/Caption").GetComponent<TextLabel>()->text;
  };
  // No Refresh() follows: a frame alone has to bring the new figure to the caption.
  percent = 40;
  Frame();
  EXPECT_EQ(caption(2), "40%");
  EXPECT_EQ(caption(1), "Export");
  percent = -1;
  Frame();
  EXPECT_EQ(caption(2), "Export");
  for (int r = 0; r < 5; ++r) {
    SCOPED_TRACE(r);
    const std::string row = "Canvases/ReplaysMenu/Panel/Row" + std::to_string(r) + "/";
    // Left and right edges on screen, from the centre and half the width: centre 100 and width 40
    // give 80 and 120.
    auto span = [this, &row](const char* name) {
      const UiRect* rect = Find(row + name).GetComponent<UiRect>();
      const float x = rect->ScreenCenter().x, half = rect->size().x / 2;
      return std::pair{x - half, x + half};
    };
    const auto text = span("Text"), watch = span("Watch"), exportButton = span("Export"), del = span("Delete");
    // The text may touch Watch, but the buttons need a real gap between them.
    EXPECT_LE(text.second, watch.first);
    EXPECT_LT(watch.second, exportButton.first);
    EXPECT_LT(exportButton.second, del.first);
  }

  Press("Canvases/ReplaysMenu/Panel/Next");
  EXPECT_EQ(Find("Canvases/ReplaysMenu/Panel/Page").GetComponent<TextLabel>()->text, "2 / 2");
  // Entries 5 and 6 are left for this page, so Row1 holds file6 and Row2 has nothing to show.
  EXPECT_TRUE(Active("Canvases/ReplaysMenu/Panel/Row1"));
  EXPECT_FALSE(Active("Canvases/ReplaysMenu/Panel/Row2"));
  Press("Canvases/ReplaysMenu/Panel/Row1/Delete");  // file6
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept.back().id, "file5");
  // Six left: the second page holds one.
  EXPECT_TRUE(Active("Canvases/ReplaysMenu/Panel/Row0"));
  EXPECT_FALSE(Active("Canvases/ReplaysMenu/Panel/Row1"));

  // Emptied behind the window's back while it stands on page 2, hence the explicit Refresh(). The
  // page must fall back to the first, and an empty list still counts as one page.
  kept.clear();
  menu().Refresh();
  Frame();
  EXPECT_TRUE(Active("Canvases/ReplaysMenu/Panel/Empty"));
  EXPECT_EQ(Find("Canvases/ReplaysMenu/Panel/Page").GetComponent<TextLabel>()->text, "1 / 1");
  for (int r = 0; r < 5; ++r) EXPECT_FALSE(Active("Canvases/ReplaysMenu/Panel/Row" + std::to_string(r)));
}

}  // namespace
