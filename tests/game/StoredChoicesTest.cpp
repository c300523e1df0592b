// A vehicle or pose taken out of the catalogue between versions: the stored choice falls back to
// vehicle 0 in its first pose, with a log line, and nothing else the player has is touched.
#include <fmt/format.h>

#include <filesystem>
#include <string>

#include "Scripts/GameManager.h"
#include "Scripts/ProgressKeys.h"
#include "platform/store/SettingsStore.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// Vehicle 0 has two poses and vehicle 1 one, so a pose kept from a vanished vehicle would fit
// vehicle 0 and go unnoticed.
class StoredChoicesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    assets = std::make_unique<TempAssets>("stored-choices");
    assets->Write("scenes/Mini.json", R"({"scene": true, "name": "Mini", "children": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
    assets->Write("Resources/Levels/00_A.json", R"({"name": "Level", "components": [
      {"type": "LevelSettings", "subjectStartPoint": "Start", "subjectStartPointTransport": "Start"},
      {"type": "PolygonCollider", "isTrigger": true, "paths": [[[-5, -5], [5, -5], [5, 5], [-5, 5]]]}],
      "children": [{"name": "Start"}]})");
    for (const char* pose : {"00/00_Standing", "00/01_Sitting", "01/00_Standing"})
      assets->Write(fmt::format("Resources/Subjects/{}.json", pose), R"({"name": "Pose", "components": [
        {"type": "SubjectPusher"}, {"type": "SubjectStatistic"}, {"type": "SubjectSettings", "vehicleControl": "fireButton"}]})");
    root = std::string(HURTLE_TEST_BINARY_DIR) + "/data-stored-choices";
    std::filesystem::remove_all(root);
  }
  void TearDown() override {
    GameFixture::TearDown();
    std::filesystem::remove_all(root);
  }
  std::string Scene() const { return assets->path() + "/scenes/Mini.json"; }

  std::unique_ptr<TempAssets> assets;
  std::string root;
};

TEST_F(StoredChoicesTest, AChoiceOutsideTheCatalogueStartsOnVehicleZeroPoseZeroAndKeepsTheRest) {
  struct Case {
    int vehicle, pose;
    int expectedVehicle, expectedPose;
    const char* logged;  // nullptr: nothing to say
  };
  const Case cases[] = {
      {7, 1, 0, 0, "stored vehicle 7 is outside the catalogue of 2 vehicles"},  // not pose 1 of vehicle 0
      {-1, 1, 0, 0, "stored vehicle -1"},
      {1, 1, 1, 0, "stored pose 1 is outside the 1 poses of vehicle 1"},
      {0, 2, 0, 0, "stored pose 2"},
      {0, 1, 0, 1, nullptr},  // in the catalogue: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("stored vehicle {} pose {}", c.vehicle, c.pose));
    StartGame(Scene(), root);
    store().DeleteAll();
    store().SetInt(ProgressKeys::PlayerCurrentVehicle, c.vehicle);
    store().SetInt(ProgressKeys::PlayerCurrentPose, c.pose);
    store().SetInt(ProgressKeys::PlayerCoins, 777);
    store().SetInt(ProgressKeys::VehicleSold(1), 1);
    store().SetInt(ProgressKeys::VehicleSold(7), 1);
    store().SetInt(ProgressKeys::LevelSold(3), 1);
    store().SetInt(ProgressKeys::AllPushingAmount, 12);
    store().SetString(ProgressKeys::LastRewardDate, "2027-01-05T10:00:00");
    logLines.clear();
    StartGame(Scene(), root);

    EXPECT_EQ(gm().currentVehicleIndex, c.expectedVehicle);
    EXPECT_EQ(gm().currentPoseIndex, c.expectedPose);
    EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCurrentVehicle), c.expectedVehicle);
    EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCurrentPose), c.expectedPose);
    if (c.logged) EXPECT_TRUE(Logged(c.logged));
    else EXPECT_FALSE(Logged("stored "));
    // Everything else stays as it was, the marks of the vanished vehicle included.
    EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCoins), 777);
    EXPECT_EQ(gm().GetPlayerCoins(), 777);
    EXPECT_EQ(store().GetInt(ProgressKeys::VehicleSold(1)), 1);
    EXPECT_EQ(store().GetInt(ProgressKeys::VehicleSold(7)), 1);
    EXPECT_EQ(store().GetInt(ProgressKeys::LevelSold(3)), 1);
    EXPECT_EQ(store().GetInt(ProgressKeys::AllPushingAmount), 12);
    EXPECT_EQ(store().GetString(ProgressKeys::LastRewardDate), "2027-01-05T10:00:00");
    gm().LoadLevel(0);  // the fallback can be played
    gm().ReInstantiateSubject(gm().currentPoseIndex);
    EXPECT_TRUE(gm().subject);
  }
}

}  // namespace
