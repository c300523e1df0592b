// The game manager: catalogues, start-up, placing levels and subjects, control schemes,
// availability checks and the pointer test.
#include <fmt/format.h>

#include <functional>

#include "Scripts/GameManager.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/Menu/PauseMenu.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/SubjectSettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/data/Template.h"
#include "platform/input/Input.h"
#include "platform/render/FollowCamera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// A scene holding nothing but the game manager (prices as given).
std::string MiniScene(const std::string& gameManagerFields = "") {
  // fmt reads doubled braces as single ones, so only the last {} is a placeholder. Extra fields
  // follow the type and get their comma here; an empty argument leaves valid JSON.
  return fmt::format(R"({{"scene": true, "name": "Mini", "children": [
    {{"name": "GameManager", "components": [{{"type": "GameManager"{}}}]}}]}})",
                     gameManagerFields.empty() ? "" : ", " + gameManagerFields);
}

std::string PoseJson(const std::string& poseName) {
  // These are the components the tests need to find a pose, read its name and place it. The name
  // is the only part that differs, so a test can tell which file a catalogue entry came from.
  return fmt::format(R"({{"name": "Pose", "components": [{{"type": "SubjectPusher"}}, {{"type": "SubjectStatistic"}},
    {{"type": "SubjectSettings", "poseName": "{}", "vehicleControl": "fireButton"}}]}})",
                     poseName);
}

// This text goes to the file as it is, without fmt, so its braces are single. Both start point
// fields name the same child, as the tests using it do not look at where a subject lands.
const char* kLevelJson = R"({"name": "Level", "components": [
    {"type": "LevelSettings", "subjectStartPoint": "Start", "subjectStartPointTransport": "Start"},
    {"type": "PolygonCollider", "isTrigger": true, "paths": [[[-5, -5], [5, -5], [5, 5], [-5, 5]]]}],
  "children": [{"name": "Start", "position": [1, 2]}]})";

// Reads the name straight from the catalogue entry, so no subject has to be placed. The indices
// are not checked here; callers assert the sizes first.
std::string PoseNameOf(const GameManager& gm, int vehicle, int pose) {
  return SubjectSettings::StringFieldOf(*gm.allPosesList[vehicle][pose], "poseName");
}

class GameManagerTest : public GameFixture {};

TEST_F(GameManagerTest, VehicleCatalogueEndsAtTheFirstMissingFolder) {
  // The folder must be swapped and filled before StartGame, because the catalogues are expected to
  // be in place once the game has started.
  TempAssets assets("gap");
  assets.Write("scenes/Mini.json", MiniScene());
  assets.Write("Resources/Levels/00_A.json", kLevelJson);
  // Folder 03 is left out on purpose. The count must stop at 3, and the two poses in 04 must not
  // appear as a fourth vehicle.
  for (const char* folder : {"00", "01", "02", "04"}) {
    assets.Write(fmt::format("Resources/Subjects/{}/00_Pose.json", folder), PoseJson(fmt::format("v{}p0", folder)));
    assets.Write(fmt::format("Resources/Subjects/{}/01_Pose.json", folder), PoseJson(fmt::format("v{}p1", folder)));
  }
  StartGame(assets.path() + "/scenes/Mini.json");

  ASSERT_EQ(gm().SubjectsAmount(), 3);
  // The list is checked for its length as well as the amount, since the loop below indexes into
  // it.
  ASSERT_EQ(gm().allPosesList.size(), 3u);
  for (int v = 0; v < 3; ++v) {
    ASSERT_EQ(gm().allPosesList[v].size(), 2u);
    EXPECT_EQ(PoseNameOf(gm(), v, 0), fmt::format("v0{}p0", v));  // pose 0 is the first file name
    EXPECT_EQ(PoseNameOf(gm(), v, 1), fmt::format("v0{}p1", v));
  }
}

TEST_F(GameManagerTest, TheEleventhVehicleLivesInSubjects10) {
  TempAssets assets("ten");
  assets.Write("scenes/Mini.json", MiniScene());
  assets.Write("Resources/Levels/00_A.json", kLevelJson);
  // The format pads to two digits, so 7 becomes "07" and 10 becomes "10". The names hold the plain
  // number, which shows whether folder and index agree past the first ten.
  for (int n = 0; n <= 10; ++n)
    assets.Write(fmt::format("Resources/Subjects/{:02d}/00_Pose.json", n), PoseJson(fmt::format("vehicle {}", n)));
  // A padded three-digit folder must not be mistaken for vehicle 10, nor end the list early.
  assets.Write("Resources/Subjects/010/00_Pose.json", PoseJson("padded"));
  StartGame(assets.path() + "/scenes/Mini.json");

  // Indices 0 to 10 make eleven vehicles, and the extra folder "010" adds none.
  ASSERT_EQ(gm().SubjectsAmount(), 11);
  EXPECT_EQ(PoseNameOf(gm(), 9, 0), "vehicle 9");
  // The name tells the two candidates apart: "padded" here would mean that folder 010 had been
  // taken for vehicle 10.
  EXPECT_EQ(PoseNameOf(gm(), 10, 0), "vehicle 10");
}

TEST_F(GameManagerTest, EveryLevelCopyCarriesItsCatalogueIndex) {
  TempAssets assets("levels");
  assets.Write("scenes/Mini.json", MiniScene());
  for (const char* file : {"00_First", "01_Second", "02_Third"})
    assets.Write(fmt::format("Resources/Levels/{}.json", file), kLevelJson);
  assets.Write("Resources/Subjects/00/00_Pose.json", PoseJson("only"));
  StartGame(assets.path() + "/scenes/Mini.json");

  ASSERT_EQ(gm().LevelsAmount(), 3);
  // The levels are loaded out of order, so an index that merely counted the loads would give 0, 1,
  // 2 and fail.
  for (int i : {2, 0, 1}) {
    gm().LoadLevel(i);
    EXPECT_EQ(gm().currentLevelIndex, i);
    EXPECT_EQ(gm().currentLevel->GetComponent<LevelSettings>()->levelIndex, i);
    // The copy is removed by hand, so the next round starts without the previous level.
    gm().currentLevel->Destroy();
  }
}

TEST_F(GameManagerTest, StartUpOpensOnTheLevelsMenuWithTheStoredProgress) {
  const std::string root = std::string(HURTLE_TEST_BINARY_DIR) + "/data-startup";
  // A store left by an earlier run would already carry progress, and the first start below would
  // no longer be a first one.
  std::filesystem::remove_all(root);
  StartGame({}, root);
  EXPECT_EQ(store().GetInt(ProgressKeys::WasFirstStart), 1);
  // The values are written into the first game's store and must be read back by the second start,
  // which uses the same folder.
  store().SetInt(ProgressKeys::PlayerCoins, 345);
  store().SetInt(ProgressKeys::PlayerCurrentVehicle, 1);
  store().SetInt(ProgressKeys::PlayerCurrentPose, 1);
  store().SetInt(ProgressKeys::BoughtLevelsAmount, 2);
  StartGame({}, root);

  EXPECT_EQ(gm().GetPlayerCoins(), 345);
  EXPECT_EQ(CoinLabel(), "345");
  EXPECT_EQ(gm().currentVehicleIndex, 1);
  EXPECT_EQ(gm().currentPoseIndex, 1);
  EXPECT_EQ(gm().currentListOfPoses.size(), 2u);
  // The expected reward is 100 plus 50 for each bought level: two levels give 200.
  EXPECT_EQ(gm().CoinsAmountForAdsRewardedMenu(), 100 + 50 * 2);
  for (const char* shown : {"Canvases/LevelsMenu", "Canvases/TopControls", "Canvases/RewardedButton"})
    EXPECT_TRUE(Find(shown).activeSelf()) << shown;
  for (const char* hidden : {"Canvases/BottomControls", "Canvases/Fire", "Canvases/PauseMenu", "Canvases/VehicleMenu",
                             "Canvases/StatisticMenu", "Canvases/CheatMenu", "Canvases/AdsInterstitial",
                             "Canvases/AskRewarded", "Canvases/VehicleButtons", "Canvases/FillBar",
                             "Canvases/DailyReward", "Canvases/RateMenu", "Canvases/SequencedRewarded"})
    EXPECT_FALSE(Find(hidden).activeSelf()) << hidden;
  // This second game still runs here. It is ended later by TearDown, which also resets the data
  // root.
  std::filesystem::remove_all(root);
}

TEST_F(GameManagerTest, SoundIsOnAtEveryStartWhateverWasChosenBefore) {
  const std::string root = std::string(HURTLE_TEST_BINARY_DIR) + "/data-sound";
  std::filesystem::remove_all(root);
  StartGame({}, root);
  Frame();
  auto* pause = Find("Canvases/PauseMenu").GetComponentInChildren<PauseMenu>(true);
  ASSERT_NE(pause, nullptr);
  // The toggle is used instead of the store, so the whole path from the switch to the stored flag
  // and the volume is covered.
  pause->soundToggle->SetIsOn(false);  // the player switches the sound off in the pause menu
  // The stored flag runs opposite to its name: 1 goes with the sound switched off and 0 with it
  // switched on.
  ASSERT_EQ(store().GetInt(ProgressKeys::AllSoundEnabled), 1);
  // The volume is held by the class and not by a game, so it would stay at 0 into the next start
  // unless that start sets it again.
  ASSERT_EQ(AudioListener::volume(), 0.f);

  StartGame({}, root);
  EXPECT_EQ(store().GetInt(ProgressKeys::AllSoundEnabled), 0);
  EXPECT_EQ(AudioListener::volume(), 1.f);
  // The menu has to be looked up again, since the earlier pointer belongs to the game that has
  // just ended.
  EXPECT_TRUE(pause = Find("Canvases/PauseMenu").GetComponentInChildren<PauseMenu>(true));
  EXPECT_TRUE(pause->soundToggle->isOn());
  // Right after the start the theme is still silent. One stepped frame is enough to begin it.
  EXPECT_FALSE(gm().audioManager->CheckIsPlaying(AudioManager::MainTheme));
  Frame();  // the theme starts before the game manager's first frame
  EXPECT_TRUE(gm().audioManager->CheckIsPlaying(AudioManager::MainTheme));
  std::filesystem::remove_all(root);
}

TEST_F(GameManagerTest, StoredChoicesOutsideTheCatalogueFallBackWithALogLine) {
  const std::string root = std::string(HURTLE_TEST_BINARY_DIR) + "/data-fallback";
  std::filesystem::remove_all(root);
  StartGame({}, root);
  // The sizes are taken from the running game, so the cases below lie exactly one past the last
  // valid index whatever the assets hold.
  const int vehicles = gm().SubjectsAmount();
  const int posesOf0 = static_cast<int>(gm().allPosesList[0].size());
  const int posesOf1 = static_cast<int>(gm().allPosesList[1].size());
  struct Case {
    int vehicle, pose;
    int expectedVehicle, expectedPose;
  };
  // A bad vehicle resets both choices, even when the pose would be valid, as with -2 and pose 1. A
  // bad pose resets only the pose, so vehicle 1 stays.
  const Case cases[] = {
      {vehicles, 0, 0, 0},
      {-2, 1, 0, 0},
      {1, posesOf1, 1, 0},
      {0, posesOf0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("stored vehicle {} pose {}", c.vehicle, c.pose));
    // Two starts are needed per case: this one gives access to the store for writing the bad
    // values, and the next one has to read them.
    StartGame({}, root);
    store().SetInt(ProgressKeys::PlayerCurrentVehicle, c.vehicle);
    store().SetInt(ProgressKeys::PlayerCurrentPose, c.pose);
    // Cleared so that a line left from an earlier start cannot satisfy the check below.
    logLines.clear();
    StartGame({}, root);
    EXPECT_EQ(gm().currentVehicleIndex, c.expectedVehicle);
    EXPECT_EQ(gm().currentPoseIndex, c.expectedPose);
    // The corrected choice must also be written back, or the same bad value would be met again at
    // the next start.
    EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCurrentVehicle), c.expectedVehicle);
    EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCurrentPose), c.expectedPose);
    // The expected line depends on what was wrong: it names the vehicle when that was replaced,
    // otherwise the pose.
    EXPECT_TRUE(Logged(c.expectedVehicle != c.vehicle ? fmt::format("stored vehicle {}", c.vehicle)
                                                        : fmt::format("stored pose {}", c.pose)));
    PlaceSubject(0, -1, -1);  // and the fallback choice can be played
    EXPECT_TRUE(gm().subject);
  }
  std::filesystem::remove_all(root);
}

// Driver commands and replays reach these operations with any number: an index outside the
// catalogue is refused with a log line, the current choice stays, and placing still works.
TEST_F(GameManagerTest, IndicesOutsideTheCatalogueAreRefusedWithALogLine) {
  StartGame();
  // Vehicle 1 with pose 1 is the starting choice, so an operation that fell back to vehicle 0
  // instead of refusing would be noticed.
  PlaceSubject(0, 1, 1);
  const int vehicles = gm().SubjectsAmount();
  // This is the pose count of the current vehicle, so `poses` itself is the first index out of
  // range.
  const int poses = static_cast<int>(gm().currentListOfPoses.size());
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string logged;
  };
  // The calls capture the counts by reference and run inside this test, while those variables are
  // still alive. Two cases place pose 0 after the refusal to show that the game can carry on.
  const Case cases[] = {
      {"pose past the end, then a placing", [&] { gm().SetCurrentPose(poses + 3); gm().ReInstantiateSubject(0); },
       fmt::format("pose {} is outside", poses + 3)},
      {"negative pose", [&] { gm().SetCurrentPose(-1); }, "pose -1 is outside"},
      {"vehicle past the end", [&] { gm().SetCurrentVehicle(vehicles); }, fmt::format("vehicle {} is outside", vehicles)},
      {"negative vehicle, then a placing", [&] { gm().SetCurrentVehicle(-4); gm().ReInstantiateSubject(0); },
       "vehicle -4 is outside"},
      {"placing a pose past the end", [&] { gm().ReInstantiateSubject(poses); }, fmt::format("pose {} is outside", poses)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must produce its own line, so those of earlier cases are dropped first.
    logLines.clear();
    c.call();
    // Work that a placing leaves for later frames gets time to run before the state is checked.
    Frames(2);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(gm().currentVehicleIndex, 1);
    EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCurrentVehicle), 1);
    // The pose is held only to the valid range, as some cases place pose 0 on the way. What counts
    // is that it can be used as an index and matches the store.
    EXPECT_GE(gm().currentPoseIndex, 0);
    EXPECT_LT(gm().currentPoseIndex, poses);
    EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCurrentPose), gm().currentPoseIndex);
    EXPECT_TRUE(gm().subject);
  }
}

TEST_F(GameManagerTest, APriceTableShorterThanItsCatalogueIsReportedAndLeavesTheRestLocked) {
  TempAssets assets("prices");
  // The tables fall one short of their catalogues: two vehicle prices for three vehicles and one
  // level price for two levels.
  assets.Write("scenes/Mini.json", MiniScene(R"("VehiclePriceValues": [0, 10], "LevelPriceValues": [0])"));
  for (const char* file : {"00_A", "01_B"}) assets.Write(fmt::format("Resources/Levels/{}.json", file), kLevelJson);
  for (int v = 0; v < 3; ++v) assets.Write(fmt::format("Resources/Subjects/0{}/00_Pose.json", v), PoseJson("p"));
  StartGame(assets.path() + "/scenes/Mini.json");

  EXPECT_TRUE(Logged("VehiclePriceValues has 2 entries for 3 vehicles"));
  EXPECT_TRUE(Logged("LevelPriceValues has 1 entries for 2 levels"));
  // 1000 coins exceed the listed prices, so a refusal below cannot be put down to a lack of money.
  gm().AddPlayerCoins(1000);
  // With vehicle 1 sold and vehicle 0 left out of the count, vehicle 2 is the only one that could
  // still be offered.
  store().SetInt(ProgressKeys::VehicleSold(1), 1);
  EXPECT_FALSE(gm().CheckAllVehicleAvailability());  // vehicle 2 has no price
  // Level 1 is the only candidate here, and the table has no entry for it.
  EXPECT_FALSE(gm().CheckAllLevelsAvailability());
}

TEST_F(GameManagerTest, AvailabilityNeedsTheFullPriceAndNeverCountsTheFirstEntry) {
  StartGame();
  Frame();
  // Prices of the scene: vehicle 1 costs 100, level 1 costs 200.
  struct Case {
    bool vehicles;
    int coins;
    bool soldFirst, soldSecond;
    bool expected;
  };
  // The pairs sit on the edge of the price: 99 coins do not buy vehicle 1 and 100 do. Once entry 1
  // is sold nothing is left to buy, and a million coins do not make entry 0 count.
  const Case cases[] = {
      {true, 99, true, false, false},  {true, 100, true, false, true},  {true, 100, true, true, false},
      {true, 1000000, false, true, false},  // the first vehicle does not count, bought or not
      {false, 199, true, false, false}, {false, 200, true, false, true}, {false, 200, true, true, false},
      {false, 1000000, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}: {} coins", c.vehicles ? "vehicles" : "levels", c.coins));
    // Coins are added to what is there, so the purse is emptied first or the cases would pile up.
    gm().ZeroPlayerCoins();
    gm().AddPlayerCoins(c.coins);
    // Both functions turn an index into a store key, so one loop body can serve vehicles and
    // levels alike.
    auto sold = c.vehicles ? ProgressKeys::VehicleSold : ProgressKeys::LevelSold;
    const int amount = c.vehicles ? gm().SubjectsAmount() : gm().LevelsAmount();
    // Any later entry left unsold could make the answer true when the coins suffice, and would
    // hide the result for entry 1.
    for (int k = 2; k < amount; ++k) store().SetInt(sold(k), 1);  // only the first two are in question
    // The flags are stored as 0 or 1 and written in each round, which also clears what the case
    // before left behind.
    store().SetInt(sold(0), c.soldFirst);
    store().SetInt(sold(1), c.soldSecond);
    EXPECT_EQ(c.vehicles ? gm().CheckAllVehicleAvailability() : gm().CheckAllLevelsAvailability(), c.expected);
  }
}

TEST_F(GameManagerTest, PlacingASubjectUsesItsStartPointAndResetsTimeAndCamera) {
  struct Case {
    int vehicle;
    const char* startPoint;
    bool onVehicle, poseButton;
  };
  // Vehicle 0 starts from the point for the bare figure and has no pose button. Vehicle 1 starts
  // from the transport point and shows one.
  const Case cases[] = {{0, "StartPoint", false, false}, {1, "StartPointTransport", true, true}};
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("vehicle {}", c.vehicle));
    PlaceSubject(1, c.vehicle, 0);
    FollowCamera& camera = *gm().followCamera;
    // The camera and the time scale are put off their normal values first. Otherwise the checks
    // below would pass even if placing reset nothing.
    camera.xDamping = camera.yDamping = 0.3f;  // as a teleport leaves it
    camera.orthographicSize = 20;
    scene().time().SetTimeScale(0.4f);
    // The level's two start points apart, so the pose's position type decides.
    Find("Drop/StartPoint").transform().SetPosition({-3, 28, 0});
    Find("Drop/StartPointTransport").transform().SetPosition({4, 29, 0});
    // Called directly and not through PlaceSubject, so the level stays loaded and keeps the start
    // points moved above.
    gm().ReInstantiateSubject(gm().currentPoseIndex);
    Frame();

    SceneObject& subject = Find("Subject");
    EXPECT_EQ(gm().subject.get(), &subject);
    // The points lie 7 units apart in x and 1 in y, so a subject placed at the wrong one misses
    // the 1e-4 tolerance by far.
    Vec3 start = Find(std::string("Drop/") + c.startPoint).transform().position();
    EXPECT_NEAR(subject.transform().position().x, start.x, 1e-4);
    EXPECT_NEAR(subject.transform().position().y, start.y, 1e-4);
    EXPECT_EQ(gm().hasSubjectVehicle, c.onVehicle);
    EXPECT_EQ(Find("Canvases/BottomControls/NextPoseButton").activeSelf(), c.poseButton);
    EXPECT_FLOAT_EQ(scene().time().timeScale(), GameManager::NormalTime);
    EXPECT_FLOAT_EQ(scene().time().fixedDeltaTime(), 0.03f);
    EXPECT_FLOAT_EQ(camera.xDamping, 0.6f);
    EXPECT_FLOAT_EQ(camera.yDamping, 0.8f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, gm().cameraStartOrthoSize);
    // The head belongs to the new subject, so the camera has to be pointed at it again after each
    // placing.
    EXPECT_EQ(camera.target.get(), gm()._ragdollHeadTransform.get());
  }
  // Only one subject exists after all the placings.
  int subjects = 0;
  // Objects already queued for destruction may still hang in the scene, so they are left out. Only
  // root children are counted, which is where a subject is placed.
  for (std::size_t i = 0; i < scene().root().childCount(); ++i)
    subjects += scene().root().child(i)->name() == "Subject" && !scene().root().child(i)->destroyQueued();
  EXPECT_EQ(subjects, 1);
}

TEST_F(GameManagerTest, ThePosesOwnSchemeWinsAFrameAfterPlacing) {
  StartGame();
  Frame();
  // The two steps are called by hand because PlaceSubject would run on until the controls are
  // shown and skip the frames examined here.
  gm().LoadLevel(0);
  gm().ReInstantiateSubject(0);
  EXPECT_FALSE(Active("Canvases/Fire"));
  EXPECT_EQ(gm().currentControl, ActiveControl::empty);

  Frame();  // the placing's own routine (empty) ends; the subject's settings start theirs
  // After one frame the scheme is still empty: the subject's own settings have only started their
  // switch, which needs a further frame to finish.
  EXPECT_EQ(gm().currentControl, ActiveControl::empty);
  EXPECT_FALSE(Active("Canvases/Fire"));
  Frame();
  // The pose's own scheme arrives last and so wins over the empty one that the placing asked for.
  EXPECT_EQ(gm().currentControl, ActiveControl::fireButton);
  EXPECT_TRUE(Active("Canvases/Fire"));
}

TEST_F(GameManagerTest, EnableSubjectControlHidesAtOnceAndSwitchesAFrameLater) {
  StartGame();
  PlaceSubject(0, 0, 0);
  ASSERT_EQ(gm().currentControl, ActiveControl::fireButton);
  // The bar is switched on by hand, so that its hiding below proves something.
  Find("Canvases/FillBar").SetActive(true);

  gm().EnableSubjectControl(ActiveControl::empty, 0);
  for (const char* canvas : {"Canvases/Fire", "Canvases/VehicleButtons", "Canvases/Joystick", "Canvases/FillBar"})
    EXPECT_FALSE(Find(canvas).activeSelf()) << canvas;
  // The canvases go at once, but the scheme still reports the old value until the next frame, even
  // with a pause of 0.
  EXPECT_EQ(gm().currentControl, ActiveControl::fireButton);
  Frame();
  EXPECT_EQ(gm().currentControl, ActiveControl::empty);
  for (const char* canvas : {"Canvases/Fire", "Canvases/VehicleButtons", "Canvases/Joystick", "Canvases/FillBar"})
    EXPECT_FALSE(Find(canvas).activeSelf()) << canvas;

  // With a pause the canvas comes after that many game seconds (time scale 1.5 while waiting).
  gm().EnableSubjectControl(ActiveControl::controllableVehicle, 0.6f);
  // The checks lie on both sides of the 0.6 s pause: hidden after 0.55 s and shown after 0.65 s.
  // Frames add 0.025 s of game time here, so that is 22 frames and then 4 more.
  RunGameSeconds(0.55);
  EXPECT_FALSE(Active("Canvases/VehicleButtons"));
  RunGameSeconds(0.1);
  EXPECT_TRUE(Active("Canvases/VehicleButtons"));
  EXPECT_EQ(gm().currentControl, ActiveControl::controllableVehicle);
}

TEST_F(GameManagerTest, PointerOverTheInterfaceIsToldApartFromTheWorld) {
  StartGame();
  PlaceSubject(0, 0, 0);
  // The position is asked from the running layout, so the test still hits the button if it is
  // moved.
  Vec2 button = Find("Canvases/Fire/FireButton").GetComponent<UiRect>()->ScreenCenter();
  host->input().InjectMouseMove(button);
  // The moved pointer is taken in by a frame, so the question is asked only after one has run.
  Frame();
  EXPECT_TRUE(gm().IsPointerOverUIObject());
  host->input().InjectMouseMove({960, 560});  // the middle of the screen shows the level
  Frame();
  EXPECT_FALSE(gm().IsPointerOverUIObject());
}

}  // namespace
