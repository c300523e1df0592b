// The pause, rate and cheat windows and the developer switch.
#include <gtest/gtest.h>

#include <set>

#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Levels/LevelData.h"
#include "Scripts/Menu/CheatMenu.h"
#include "Scripts/Menu/DeveloperMode.h"
#include "Scripts/Menu/LevelsMenu.h"
#include "Scripts/Menu/PauseMenu.h"
#include "Scripts/Menu/RateMenu.h"
#include "Scripts/Menu/VehicleMenu.h"
#include "Scripts/Subjects/VehicleData.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/services/ScriptedBrowser.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "tests/menu/MenuFixture.h"

using namespace hurtle;

namespace {

// Checks the small windows by their side effects: the rating prompt by the purchase counter and
// the addresses handed to the browser, the pause window by time scale and volume, and the cheat
// window by stored keys and the lists it redraws. Opening the pause or cheat window from the top
// controls stops time, and closing it starts time again. Several tests change the store directly
// or restart the game to tell apart what is kept in memory, what is stored and what is reset at a
// start.
const std::string kRate = "Canvases/RateMenu";
const std::string kCheat = "Canvases/CheatMenu";
const std::string kPause = "Canvases/PauseMenu";

class SmallMenus : public MenuFixture {
 protected:
  // Buys level `i` through the window, as the player does.
  void BuyLevel(int i) {
    // The balance must cover the price, or no question opens for Yes to answer.
    levels().OnLevelSelect(i);
    Press("Canvases/LevelsMenu/BuyLevelsMenu/Dialog/Yes");
  }
};

TEST_F(SmallMenus, TheEighthPurchaseOpensTheRatingPromptWithFiveStarsAndTheQuestion) {
  // The prompt depends on the stored count, not on purchases made in this run: 6 becomes 7 without
  // a prompt, and 8 opens it.
  store->SetInt("BoughtContentAmount", 6);
  StartWithCoins(10000);
  BuyLevel(1);
  EXPECT_EQ(Stored("BoughtContentAmount"), 7);
  EXPECT_FALSE(Active(kRate));

  BuyLevel(2);
  EXPECT_EQ(Stored("BoughtContentAmount"), 8);
  ASSERT_TRUE(Active(kRate));
  EXPECT_TRUE(Active(kRate + "/Dialog/Question"));
  RateMenu& r = rate();
  // An assertion that ends the test, because the loop below indexes five entries.
  ASSERT_EQ(r._starImages.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r._starImages[i]->sprite, r._yellowStarSprite);
    EXPECT_FALSE(r._starButtons[i]->interactable) << "the stars cannot be changed";
  }
  // If both sprites were the same, the check for yellow stars above would also pass with grey
  // ones.
  EXPECT_NE(r._yellowStarSprite, r._grayStarSprite);
}

TEST_F(SmallMenus, FeedbackOpensTheStorePageAndClosesThePrompt) {
  Find(kRate).SetActive(true);
  int feedbacks = 0;
  rate().OnGiveFeedbackPressed.Add([&] { ++feedbacks; });
  Press(kRate + "/Dialog/Question/Feedback");
  EXPECT_EQ(feedbacks, 1);
  EXPECT_FALSE(Active(kRate));
  // The cast to a reference throws if another browser service is installed, so the test cannot
  // pass without the scripted one.
  auto& browser = dynamic_cast<ScriptedBrowser&>(Services::Browser());
  ASSERT_EQ(browser.opened().size(), 1u);
  EXPECT_EQ(browser.opened()[0], rate()._storePageAddress);
}

TEST_F(SmallMenus, OnlyHttpStorePagesAreOpened) {
  auto& browser = dynamic_cast<ScriptedBrowser&>(Services::Browser());
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", ""}) {
    SCOPED_TRACE(address);
    // Each refused address still closes the prompt, so it has to be opened again for every pass.
    Find(kRate).SetActive(true);
    rate()._storePageAddress = address;
    rate().OnFeedbackPress();
    EXPECT_FALSE(Active(kRate));
  }
  EXPECT_TRUE(browser.opened().empty());
}

TEST_F(SmallMenus, SoundSwitchLastsUntilTheNextStart) {
  gm()._topControls->OnPauseButton();
  ASSERT_TRUE(Active(kPause));
  EXPECT_EQ(scene->time().timeScale(), 0.f);
  Toggle& sound = *pause().soundToggle;
  EXPECT_TRUE(sound.isOn());

  sound.SetIsOn(false);  // what a click on the switch does
  // The stored flag is inverted: 1 means muted and 0 means that sound is on.
  EXPECT_EQ(Stored("All_sound_enabled"), 1);
  EXPECT_EQ(AudioListener::volume(), 0.f);
  sound.SetIsOn(true);
  EXPECT_EQ(Stored("All_sound_enabled"), 0);
  EXPECT_EQ(AudioListener::volume(), 1.f);
  // Left muted on purpose, so that the restart below has something to reset.
  sound.SetIsOn(false);

  Press(kPause + "/Dialog/Resume");
  EXPECT_FALSE(Active(kPause));
  EXPECT_EQ(scene->time().timeScale(), 1.f);
  EXPECT_TRUE(Find("Canvases/TopControls/Pause").activeSelf()) << "the pause button comes back";

  Restart();
  EXPECT_EQ(Stored("All_sound_enabled"), 0);
  EXPECT_EQ(AudioListener::volume(), 1.f);
  EXPECT_TRUE(pause().soundToggle->isOn());
}

TEST_F(SmallMenus, CheatWindowStopsTimeAndRedrawsTheListsOnlyAfterAChange) {
  store->SetInt("Level3_sold", 1);
  store->SetInt("Vehicle5_sold", 1);
  StartWithCoins(0);
  auto open = [&] {
    gm()._topControls->OnCheatButton();
    EXPECT_EQ(scene->time().timeScale(), 0.f);
  };
  auto& level3 = *levels().LevelDatas[3];
  ASSERT_TRUE(level3.isLevelSold);

  // Unchanged: the store changes behind the window's back, and closing it redraws nothing.
  open();
  // Written past the cheat window, so the entry's flag in memory is now out of date. If it is
  // still true after closing, no redraw took place.
  store->SetInt("Level3_sold", 0);
  Press(kCheat + "/Dialog/Close");
  EXPECT_EQ(scene->time().timeScale(), 1.f);
  EXPECT_TRUE(level3.isLevelSold);
  EXPECT_TRUE(Find("Canvases/TopControls/Pause").activeSelf());

  // Restored so that clearing the levels has a stored purchase to remove.
  store->SetInt("Level3_sold", 1);
  open();
  Press(kCheat + "/Dialog/ClearLevels");
  Press(kCheat + "/Dialog/ClearVehicles");
  Press(kCheat + "/Dialog/Close");
  EXPECT_FALSE(level3.isLevelSold);
  EXPECT_TRUE(levels().LevelDatas[3]->iconLock->activeSelf());
  // Clearing spares level 0 and vehicle 0, so the player always has something to play.
  EXPECT_TRUE(levels().LevelDatas[0]->isLevelSold);
  EXPECT_EQ(Stored("Level0_sold"), 1);
  EXPECT_EQ(Stored("Level11_sold"), 0);
  EXPECT_EQ(Stored("Vehicle0_sold"), 1);
  EXPECT_EQ(Stored("Vehicle5_sold"), 0);
  EXPECT_FALSE(vehicles().vehicleDatas[5]->isVehicleSold);
  EXPECT_EQ(Stored("PlayerCurrentVehicle"), 0);
  // Closing the window consumes the flag. In the coin test below the window stays open, and the
  // flag is still set at the end.
  EXPECT_FALSE(cheat()._somethingChanged);
}

TEST_F(SmallMenus, CheatCoinButtonsNeverStoreANegativeBalance) {
  StartWithCoins(500);
  Find(kCheat).SetActive(true);
  Press(kCheat + "/Dialog/Add1000");
  EXPECT_EQ(Stored("PlayerCoins"), 1500);
  // 1500 - 2000 would be -500; the balance stops at 0, in the store and in memory.
  cheat().OnCheatButton(-2000);
  EXPECT_EQ(Stored("PlayerCoins"), 0);
  EXPECT_EQ(gm().GetPlayerCoins(), 0);
  // Coins are added first so that the Zero button has a balance to remove.
  cheat().OnCheatButton(300);
  Press(kCheat + "/Dialog/Zero");
  EXPECT_EQ(Stored("PlayerCoins"), 0);
  EXPECT_TRUE(cheat()._somethingChanged);
}

TEST_F(SmallMenus, ClearingBonusCoinsCoversEveryLevelAndCoin) {
  // The first and last of the 12 levels are paired with a low and a high coin number, which
  // catches loops that start late or stop early.
  store->SetInt("Level0_bonusCoin0", 1);
  store->SetInt("Level11_bonusCoin9", 1);
  store->SetInt("Level1_bonusCoin2", 1);
  Find(kCheat).SetActive(true);
  cheat().OnClearBonusCoins();
  EXPECT_EQ(Stored("Level0_bonusCoin0"), 0);
  EXPECT_EQ(Stored("Level11_bonusCoin9"), 0);
  EXPECT_EQ(Stored("Level1_bonusCoin2"), 0);
}

TEST_F(SmallMenus, CheatButtonShowsOnlyInDeveloperMode) {
  EXPECT_FALSE(Find("Canvases/TopControls/Cheat").activeSelf()) << "the player build hides it";
  DeveloperMode::Set(true);
  // The mode is set before a new start, which is when the button's visibility is expected to
  // follow it.
  Restart();
  EXPECT_TRUE(Find("Canvases/TopControls/Cheat").activeSelf());
}

TEST_F(SmallMenus, EntryPicturesAreDrawnFromTheCatalogue) {
  Find("Canvases/VehicleMenu").SetActive(true);
  Frame();
  struct Case {
    const char* what;
    Image* image;
  };
  for (const Case& c : {Case{"level 0", levels().LevelDatas[0]->imageLevel.get()},
                        Case{"vehicle 2", vehicles().vehicleDatas[2]->imageVehicle.get()}}) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.image->sprite, nullptr);
    const auto& px = c.image->sprite->pixels();
    // The picture shows the template: more than the plain background colour.
    std::set<std::uint32_t> colours;
    // A pixel takes four bytes, so this samples every 97th pixel. The odd stride keeps the samples
    // from lining up in the same few columns at common picture widths, and the i + 3 bound keeps
    // the last read inside the buffer.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 97)
      colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GE(colours.size(), 3u);
  }
  // Compares pointers: each level needs a sprite of its own, not one shared picture.
  EXPECT_NE(levels().LevelDatas[0]->imageLevel->sprite, levels().LevelDatas[1]->imageLevel->sprite);
}

}  // namespace
