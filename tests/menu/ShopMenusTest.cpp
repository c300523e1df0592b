// The levels and vehicle windows and their purchase questions, on the real layouts.
#include <gtest/gtest.h>

#include <functional>

#include "Scripts/ActiveControl.h"
#include "Scripts/GameManager.h"
#include "Scripts/Levels/LevelData.h"
#include "Scripts/Menu/BuyLevelsMenu.h"
#include "Scripts/Menu/BuyVehicleMenu.h"
#include "Scripts/Menu/CheatMenu.h"
#include "Scripts/Menu/LevelsMenu.h"
#include "Scripts/Menu/PagedGrid.h"
#include "Scripts/Menu/VehicleMenu.h"
#include "Scripts/Subjects/SubjectSettings.h"
#include "Scripts/Subjects/VehicleData.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/menu/MenuFixture.h"

using namespace hurtle;

namespace {

// Runs the two shop windows from seeded store to finished purchase and checks every outcome in
// several places: the stored keys, the running game manager, the entry's widgets and which windows
// are active. A typical test writes keys to the store, calls StartWithCoins so that a new game
// reads them, chooses an entry, and answers the question with Yes or No. Owned entries skip the
// question and go straight into play. Pointers and menu references belong to the game that is
// running, so they are fetched after StartWithCoins and not kept across it.
const std::string kLevels = "Canvases/LevelsMenu";
const std::string kVehicles = "Canvases/VehicleMenu";
const std::string kBuyLevel = kLevels + "/BuyLevelsMenu";
const std::string kBuyVehicle = kVehicles + "/BuyVehicleMenu";

// What one entry shows, read off its widgets.
struct Shown {
  // The values are copied, so a Shown is a snapshot: after a purchase the entry has to be read
  // again to see its new state.
  Color tint;
  bool lock;
  bool price;
  std::string priceText;
  Color priceColor;
};

// Serves both record types because they share the names priceText and iconLock. The picture's
// field name differs between them, so the caller passes it in. The record, its price object and
// its lock are dereferenced without a check, so only complete entries may be read.
template <class Data>
Shown Read(const Data& d, Image* image) {
  // Owned entries have their price object switched off, yet the label is still read below, so the
  // search has to reach labels under inactive objects as well.
  TextLabel* label = d.priceText->template GetComponentInChildren<TextLabel>(true);
  return {image->color, d.iconLock->activeSelf(), d.priceText->activeSelf(), label->text, label->color};
}
Shown LevelEntry(LevelsMenu& m, int i) { return Read(*m.LevelDatas[i], m.LevelDatas[i]->imageLevel.get()); }
Shown VehicleEntry(VehicleMenu& m, int i) { return Read(*m.vehicleDatas[i], m.vehicleDatas[i]->imageVehicle.get()); }

// The using lines make gm() and levels() public because the spoil functions in the bad-entries
// test reach them through a plain ShopMenus&. Protected access from a derived test class works
// only through its own type, so without these lines that test would not compile.
class ShopMenus : public MenuFixture {
 public:
  using MenuFixture::gm;
  using MenuFixture::levels;

 protected:
  void OpenVehicleMenu() {
    Find(kVehicles).SetActive(true);
    Frame();
  }
  // Places level 0 and lets the subject's control scheme come up.
  void PlayFirstLevel() {
    // Level 0 is owned from the first start, so choosing it asks nothing and works with any
    // balance.
    levels().OnLevelSelect(0);
    Frames(3);
  }
};

TEST_F(ShopMenus, FirstStartOwnsOnlyLevelZeroAndVehicleZero) {
  EXPECT_TRUE(Active(kLevels)) << "the game opens on the levels menu";
  EXPECT_FALSE(Active(kVehicles));
  EXPECT_FALSE(Active("Canvases/BottomControls")) << "a hidden vehicle window must not bring the bar back";
  OpenVehicleMenu();
  EXPECT_EQ(Stored("Level0_sold"), 1);
  EXPECT_EQ(Stored("Vehicle0_sold"), 1);

  struct Case {
    const char* list;
    Shown owned, second;
    Color locked;
    const char* secondPrice;
  };
  // The entries are read here, after both windows have been shown, and the loop compares only
  // these snapshots.
  const Case cases[] = {
      {"levels", LevelEntry(levels(), 0), LevelEntry(levels(), 1), Color::Bytes(102, 102, 102), "200"},
      {"vehicles", VehicleEntry(vehicles(), 0), VehicleEntry(vehicles(), 1), Color::Bytes(51, 51, 51), "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(c.owned.tint, Color::White());
    EXPECT_FALSE(c.owned.price);
    EXPECT_FALSE(c.owned.lock);
    // Both locked tints are greys, so the red channel stands for all three: 102 / 255 = 0.4 for
    // levels and 51 / 255 = 0.2 for vehicles. The tolerance absorbs float rounding.
    EXPECT_NEAR(c.second.tint.r, c.locked.r, 1e-3);
    EXPECT_TRUE(c.second.price);
    EXPECT_TRUE(c.second.lock);
    EXPECT_EQ(c.second.priceText, c.secondPrice);
    EXPECT_EQ(c.second.priceColor, Color::White()) << "no coins: nothing is affordable";
  }
  // The last index of each list shows that prices reach the end of the catalogue. The level prices
  // checked in these tests fit doubling from 200 at level 1: 400, 800, and 200 * 2^10 = 204800 at
  // level 11.
  EXPECT_EQ(LevelEntry(levels(), 11).priceText, "204800");
  EXPECT_EQ(VehicleEntry(vehicles(), 12).priceText, "153600");
  // Names come from the catalogue.
  EXPECT_EQ(levels().LevelDatas[2]->nameLevel->text, "Canyon 3");
  // Level names run one ahead of their index (index 2 is Canyon 3), while vehicle names equal it
  // (index 4 is Cart 4).
  EXPECT_EQ(vehicles().vehicleDatas[4]->nameVehicle->text, "Cart 4");
}

TEST_F(ShopMenus, ExactlyThePriceIsAffordableOneCoinLessIsNot) {
  struct Case {
    int coins;
    bool affordable;
  };
  // Level 3 costs 800, so the two balances sit on either side of the comparison: 800 must pass and
  // 799 must fail, both for the price colour and for opening the question.
  for (const Case c : {Case{800, true}, Case{799, false}}) {
    SCOPED_TRACE(c.coins);
    StartWithCoins(c.coins);
    EXPECT_EQ(LevelEntry(levels(), 3).priceColor, c.affordable ? Color::Green() : Color::White());
    levels().OnLevelSelect(3);
    EXPECT_EQ(Active(kBuyLevel), c.affordable);
    if (c.affordable) {
      EXPECT_EQ(buyLevels().buyText->text, "Do you want to buy Canyon 4?");
    }
    EXPECT_EQ(Stored("Level3_sold"), 0) << "choosing only asks";
  }
}

TEST_F(ShopMenus, BuyingLevelThreeStoresItAndKeepsTheWindowOpen) {
  // The counters start at different values above zero, so the checks below tell adding one apart
  // from writing a fixed 1, and one counter from the other.
  store->SetInt("BoughtLevelsAmount", 2);
  store->SetInt("BoughtContentAmount", 5);
  StartWithCoins(1000);
  // Read after the start, because the prize is a field of the running game manager, and before the
  // purchase, which raises it by 50.
  const int prize = gm()._coinsAmountForAdsRewardedMenu;
  int reported = -1;
  auto id = BuyLevelsMenu::OnLevelBuy.Add([&](int i) { reported = i; });

  Press(kLevels + "/Panel/Grid/Level03");  // the entry's button, as the player taps it
  ASSERT_TRUE(Active(kBuyLevel));
  Press(kBuyLevel + "/Dialog/Yes");
  // The event is static and outlives this test, while the handler writes to a local variable, so
  // it must not stay registered.
  BuyLevelsMenu::OnLevelBuy.Remove(id);

  // 1000 - 800 = 200, and the balance in memory and the stored one must agree.
  EXPECT_EQ(gm().GetPlayerCoins(), 200);
  EXPECT_EQ(Stored("PlayerCoins"), 200);
  EXPECT_EQ(Stored("Level3_sold"), 1);
  EXPECT_EQ(Stored("BoughtLevelsAmount"), 3);
  EXPECT_EQ(Stored("BoughtContentAmount"), 6);
  EXPECT_EQ(Stored("WasFirstBuy"), 1);
  EXPECT_EQ(gm()._coinsAmountForAdsRewardedMenu, prize + 50);
  EXPECT_EQ(reported, 3);
  EXPECT_FALSE(Active(kBuyLevel));
  EXPECT_TRUE(Active(kLevels)) << "a bought level is not started";
  EXPECT_TRUE(levels().LevelDatas[3]->isLevelSold);
  EXPECT_FALSE(LevelEntry(levels(), 3).price);
  // The remaining entries are recoloured by the purchase itself, without reopening the window: 200
  // coins exactly cover level 1, but not level 2 at 400.
  EXPECT_EQ(LevelEntry(levels(), 1).priceColor, Color::Green()) << "200 coins still buy level 1";
  EXPECT_EQ(LevelEntry(levels(), 2).priceColor, Color::White());
}

TEST_F(ShopMenus, NoClosesTheQuestionWithoutStoringOrSpending) {
  StartWithCoins(1000);
  levels().OnLevelSelect(3);
  Press(kBuyLevel + "/Dialog/No");
  EXPECT_FALSE(Active(kBuyLevel));
  EXPECT_EQ(gm().GetPlayerCoins(), 1000);
  EXPECT_EQ(Stored("Level3_sold"), 0);
  EXPECT_EQ(Stored("BoughtContentAmount"), 0);
  EXPECT_EQ(Stored("WasFirstBuy"), 0);
}

TEST_F(ShopMenus, YesChecksTheBalanceAgain) {
  // The balance drops while a question is open (the cheat window here): Yes must not buy on credit.
  struct Case {
    const char* list;
    std::string yes;
    std::string question;
    std::string soldKey;
  };
  // Level 3 costs 800 and vehicle 4 costs 600, so both questions open with 1000 coins and neither
  // purchase is covered by the 100 that remain.
  for (const Case& c : {Case{"level", kBuyLevel + "/Dialog/Yes", kBuyLevel, "Level3_sold"},
                        Case{"vehicle", kBuyVehicle + "/Dialog/Yes", kBuyVehicle, "Vehicle4_sold"}}) {
    SCOPED_TRACE(c.list);
    // Each pass needs a new start with a full balance, since the previous one ends with 100 coins.
    StartWithCoins(1000);
    if (c.soldKey == "Level3_sold") {
      levels().OnLevelSelect(3);
    } else {
      OpenVehicleMenu();
      vehicles().OnVehicleSelect(4);
    }
    ASSERT_TRUE(Active(c.question));
    cheat().OnCheatButton(-900);
    Press(c.yes);
    // A refused Yes still closes the question; it does not stay open waiting for coins.
    EXPECT_FALSE(Active(c.question));
    EXPECT_EQ(gm().GetPlayerCoins(), 100);
    EXPECT_EQ(Stored("PlayerCoins"), 100) << "never a negative balance";
    EXPECT_EQ(Stored(c.soldKey), 0);
    EXPECT_EQ(Stored("BoughtContentAmount"), 0);
  }
}

TEST_F(ShopMenus, ChoosingAnOwnedLevelReplacesTheLoadedOneAndShowsTheControls) {
  // Ownership has to be in the store before the start, because the entries keep their own sold
  // flag in memory and do not follow later writes to the store.
  store->SetInt("Level2_sold", 1);
  StartWithCoins(0);
  PlayFirstLevel();
  SceneObject* first = gm().currentLevel.get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(Active(kLevels));
  EXPECT_TRUE(Active("Canvases/BottomControls"));
  EXPECT_TRUE(Active("Canvases/Fire"));
  EXPECT_EQ(gm().currentControl, ActiveControl::fireButton);

  // Choosing a level closed the list, so it is opened again for the second choice.
  Find(kLevels).SetActive(true);
  levels().OnLevelSelect(2);
  // Reading the old level through a raw pointer works here because its destruction is only queued
  // and no frame has run since.
  EXPECT_TRUE(first->destroyQueued());
  EXPECT_EQ(gm().currentLevelIndex, 2);
  EXPECT_NE(gm().subject.get(), nullptr);
}

TEST_F(ShopMenus, BuyingVehicleFourTakesItIntoPlayAndClosesBothWindows) {
  store->SetInt("PlayerCurrentPose", 0);
  StartWithCoins(700);
  PlayFirstLevel();
  SceneObject* oldSubject = gm().subject.get();
  int reported = -1;
  auto id = BuyVehicleMenu::OnVehicleBuy.Add([&](int i) { reported = i; });

  OpenVehicleMenu();
  vehicles().OnVehicleSelect(4);
  EXPECT_EQ(buyVehicles().buyText->text, "Do you want to buy Cart 4?");
  Press(kBuyVehicle + "/Dialog/Yes");
  BuyVehicleMenu::OnVehicleBuy.Remove(id);

  // 700 - 600 = 100. No frame runs between the press and these checks, so the purchase, the swap
  // of the subject and the closing of both windows all have to be complete when the press returns.
  EXPECT_EQ(gm().GetPlayerCoins(), 100);
  EXPECT_EQ(Stored("Vehicle4_sold"), 1);
  EXPECT_EQ(Stored("BoughtVehiclesAmount"), 1);
  EXPECT_EQ(Stored("BoughtContentAmount"), 1);
  EXPECT_EQ(Stored("PlayerCurrentVehicle"), 4);
  EXPECT_EQ(Stored("PlayerCurrentPose"), 0);
  EXPECT_EQ(reported, 4);
  EXPECT_EQ(gm().currentVehicleIndex, 4);
  EXPECT_TRUE(oldSubject->destroyQueued());
  ASSERT_NE(gm().subject.get(), nullptr);
  EXPECT_NE(gm().subject.get(), oldSubject);
  // The name ties the new subject to catalogue entry 4; the index alone would not show which
  // vehicle was built.
  EXPECT_EQ(gm().subject->GetComponent<SubjectSettings>()->vehicleName, "Cart 4");
  EXPECT_FALSE(gm()._restarted);
  EXPECT_FALSE(gm()._isPushed);
  EXPECT_FALSE(Active(kBuyVehicle));
  EXPECT_FALSE(Active(kVehicles));
  EXPECT_TRUE(Active("Canvases/BottomControls")) << "the bottom bar comes back with the window closed";
}

TEST_F(ShopMenus, ChoosingAnOwnedVehicleTakesItsFirstPose) {
  store->SetInt("Vehicle3_sold", 1);
  StartWithCoins(0);
  PlayFirstLevel();
  OpenVehicleMenu();
  // Switched on by hand so that finding it off afterwards proves that the choice hid it.
  Find("Canvases/FillBar").SetActive(true);
  vehicles().OnVehicleSelect(3);
  EXPECT_EQ(gm().currentVehicleIndex, 3);
  EXPECT_EQ(gm().currentPoseIndex, 0);
  EXPECT_FALSE(Active(kVehicles));
  EXPECT_FALSE(Active("Canvases/FillBar"));
  EXPECT_TRUE(Find("Canvases/BottomControls/NextPose").activeSelf()) << "vehicle 3 has two poses";

  // Going back to a vehicle with one pose shows that the button is also switched off again, not
  // just on.
  OpenVehicleMenu();
  vehicles().OnVehicleSelect(0);
  EXPECT_FALSE(Find("Canvases/BottomControls/NextPose").activeSelf()) << "vehicle 0 has one";
}

TEST_F(ShopMenus, ClosingTheVehicleMenuGivesThePreviousControlsBack) {
  PlayFirstLevel();
  // Without a scheme other than empty at this point, getting the same one back at the end would
  // prove nothing.
  ASSERT_EQ(gm().currentControl, ActiveControl::fireButton);
  OpenVehicleMenu();
  Frame();
  EXPECT_FALSE(Active("Canvases/BottomControls"));
  EXPECT_FALSE(Active("Canvases/Fire"));
  EXPECT_EQ(gm().currentControl, ActiveControl::empty);

  Press(kVehicles + "/Panel/Close");
  Frame();
  EXPECT_FALSE(Active(kVehicles));
  EXPECT_EQ(gm().currentControl, ActiveControl::fireButton);
  EXPECT_TRUE(Active("Canvases/Fire"));
  EXPECT_TRUE(Active("Canvases/BottomControls"));
}

TEST_F(ShopMenus, AffordableLocksShakeInRealTimeAndStopWithTheWindow) {
  StartWithCoins(250);
  // A copy of the handle is kept so that the last check asks about this very tween, whatever the
  // menu does with its own slot.
  Tween shake = levels()._levelLockSequence[1];
  ASSERT_TRUE(shake.isAlive()) << "level 1 (200) is affordable";
  EXPECT_FALSE(levels()._levelLockSequence[2].isAlive()) << "level 2 (400) is not";
  Transform& lock = levels().LevelDatas[1]->iconLock->transform();

  scene->time().SetTimeScale(0);  // a paused game
  float largest = 0;
  for (int i = 0; i < 90; ++i) {  // 1.5 s of real time: past the 1 s delay
    Frame(1.0 / 60.0);
    // The largest swing is collected over all frames, since a lock that swings both ways may be
    // near zero in any single one.
    largest = std::max(largest, std::abs(lock.localAngle()));
  }
  // The lower limit shows that the lock moved although game time stands still, and the upper one
  // that the angle does not build up from swing to swing.
  EXPECT_GT(largest, 1.f);
  EXPECT_LE(largest, 20.5f);

  Find(kLevels).SetActive(false);
  EXPECT_FALSE(shake.isAlive());
}

TEST_F(ShopMenus, GridPagesTheCatalogue) {
  OpenVehicleMenu();
  auto& grid = *Find(kVehicles + "/Panel/Grid").GetComponent<PagedGrid>();
  // Thirteen vehicles at eight to a page give two pages, 0 to 7 and 8 to 12. Vehicle07 and
  // Vehicle08 are therefore the entries on either side of the page break.
  EXPECT_EQ(grid.pageCount(), 2);
  EXPECT_TRUE(Find(kVehicles + "/Panel/Grid/Vehicle07").activeSelf());
  EXPECT_FALSE(Find(kVehicles + "/Panel/Grid/Vehicle08").activeSelf());
  EXPECT_FALSE(Find(kVehicles + "/Panel/Previous").activeSelf());
  EXPECT_TRUE(Find(kVehicles + "/Panel/Next").activeSelf());

  Press(kVehicles + "/Panel/Next");
  EXPECT_EQ(grid.page(), 1);
  EXPECT_FALSE(Find(kVehicles + "/Panel/Grid/Vehicle07").activeSelf());
  EXPECT_TRUE(Find(kVehicles + "/Panel/Grid/Vehicle12").activeSelf());
  EXPECT_TRUE(Find(kVehicles + "/Panel/Previous").activeSelf());
  EXPECT_FALSE(Find(kVehicles + "/Panel/Next").activeSelf());
  // The label counts pages from one, while page() counts from zero.
  EXPECT_EQ(Find(kVehicles + "/Panel/Page").GetComponent<TextLabel>()->text, "2 / 2");
  // The ninth entry sits where the first one does on the first page.
  EXPECT_EQ(Find(kVehicles + "/Panel/Grid/Vehicle08").transform().localPosition(),
            Find(kVehicles + "/Panel/Grid/Vehicle00").transform().localPosition());
}

TEST_F(ShopMenus, BadEntriesAreLoggedOnceShownLockedAndNeverSold) {
  struct Case {
    const char* what;
    int entry;
    std::function<void(ShopMenus&)> spoil;
    const char* logged;
  };
  // Cutting a table to 11 leaves indices 0 to 10, which makes entry 11 the first one without data.
  const Case cases[] = {
      {"price table shorter than the list", 11, [](ShopMenus& f) { f.gm().LevelPriceValues.resize(11); },
       "LevelPriceValues has only 11 prices"},
      {"catalogue shorter than the list", 11,
       [](ShopMenus& f) {
         f.gm().allLevelList.resize(11);
         f.gm()._levelsAmount = 11;
       },
       "the catalogue has only 11 items"},
      {"entry without its price widget", 10, [](ShopMenus& f) { f.levels().LevelDatas[10]->priceText = nullptr; },
       "lacks a name, picture, lock or price widget"},
      {"no record at all", 9, [](ShopMenus& f) { f.levels().LevelDatas[9] = nullptr; }, "no record at this place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A million coins cover even level 11 at 204800, so a refusal can only come from the bad
    // entry. The new start also undoes the damage of the previous case.
    StartWithCoins(1000000);
    // Cleared after the start and before the damage, so that only lines caused by the bad entry
    // are counted.
    logLines.clear();
    c.spoil(*this);
    // All three calls meet the bad entry, and together they may log it only once.
    levels().GetLevelsSoldData();
    levels().CheckLevelAvailabilityToBuy();
    levels().OnLevelSelect(c.entry);

    EXPECT_FALSE(Active(kBuyLevel));
    int mentions = 0;
    for (const auto& line : logLines) mentions += line.find(c.logged) != std::string::npos;
    EXPECT_EQ(mentions, 1) << "reported once, by name";
    // The case without a record has no widgets to check, and the one without a price widget skips
    // just that check.
    if (LevelData* d = levels().LevelDatas[c.entry].get()) {
      EXPECT_NEAR(d->imageLevel->color.r, 0.4f, 1e-3);
      EXPECT_TRUE(d->iconLock->activeSelf());
      if (d->priceText) {
        EXPECT_FALSE(d->priceText->activeSelf());
      }
      EXPECT_FALSE(d->isLevelSold);
    }
    // Even a question left pointing at the entry buys nothing.
    buyLevels().itemIndex = c.entry;
    // Setting the index by hand goes round the check in OnLevelSelect, so Yes has to refuse the
    // entry by itself.
    buyLevels().OnYesButtonPressed();
    EXPECT_EQ(Stored("Level" + std::to_string(c.entry) + "_sold"), 0);
    EXPECT_EQ(gm().GetPlayerCoins(), 1000000);
    EXPECT_TRUE(LevelEntry(levels(), 3).price) << "the other entries still work";
  }
}

}  // namespace
