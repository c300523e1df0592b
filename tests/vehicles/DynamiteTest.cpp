// The dynamite crate (vehicle 05): one charge per tap, a counter at the tap, a pool made once.
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/Vehicle Additions/DynamiteClicker.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/WorldText.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace hurtle;

namespace {

// Taps the screen around a dynamite crate and checks the charges left, the counter text and the
// life of the pooled objects. SetUp places the crate, whose clicker already holds its pool before
// the first tap. Tap turns a world point into a screen point and sends a touch there, and the
// clicker spends one pooled charge on it. Tests that follow the pool's removal copy its list of
// references first, then count how many still point to an object.
class DynamiteTest : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Place(Dynamite);
  }
  DynamiteClicker& clicker() const { return Get<DynamiteClicker>(); }
  Vec2 Crate() const { return Body("Crate").position(); }
  // A frame after the press and another after the release let the game see the two as separate
  // events, so successive taps are not merged into one.
  void TapScreen(Vec2 screen) {
    TouchDown(0, screen);
    Frame();
    TouchUp(0, screen);
    Frame();
  }
  void Tap(Vec2 world) { TapScreen(ScreenOf(world)); }
  std::string Label() const { return clicker()._labelText->text; }
  // A reference turns false once its object is destroyed, which lets a list copied earlier show
  // what has been removed since.
  static int Alive(const std::vector<Ref<SceneObject>>& objects) {
    int n = 0;
    for (auto& o : objects) n += o ? 1 : 0;
    return n;
  }
};

TEST_F(DynamiteTest, EachTapSetsOffOneChargeThereAndCountsIt) {
  ASSERT_EQ(clicker()._explosionsAmount, 3);
  ASSERT_EQ(clicker()._poolList.size(), 3u);
  EXPECT_EQ(Body("Ragdoll/Head").bodyType(), BodyType::Kinematic);
  // Three different places, so a charge or counter left behind at an earlier tap would fail the
  // position checks.
  const Vec2 at[] = {Crate() + Vec2{-1.2f, -0.2f}, Crate() + Vec2{1.5f, 0.4f}, Crate() + Vec2{-0.8f, 1.6f}};
  const char* labels[] = {"1", "2", "3"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Tap(at[i]);
    EXPECT_EQ(clicker().RemainingExplosions(), 2 - i);
    EXPECT_EQ(Label(), labels[i]);
    EXPECT_EQ(launches, i + 1) << "every charge announces a launch";
    // Charges are used in list order: tap 0 moves entry 0, tap 1 entry 1 and tap 2 entry 2.
    SceneObject* charge = clicker()._poolList[i].get();
    ASSERT_NE(charge, nullptr);
    EXPECT_NEAR(charge->transform().position().x, clicker()._mousePosClick.x, 1e-4);
    const Vec3 counter = clicker()._textObject->transform().position();
    EXPECT_NEAR(counter.x, clicker()._mousePosClick.x, 1e-4);
    // The counter sits 1.5 units below the tap, clear of the charge itself.
    EXPECT_NEAR(counter.y, clicker()._mousePosClick.y - 1.5f, 1e-4);
    EXPECT_EQ(Body("Ragdoll/Head").bodyType(), BodyType::Dynamic);
  }
  EXPECT_TRUE(Playing("dynamite_01"));
  GameSeconds(0.3);
  EXPECT_GT(Body("Ragdoll/LowerTorso").velocity().Length(), 1.f) << "the blasts throw the figure";
}

TEST_F(DynamiteTest, ATapOnTheInterfaceUsesNoCharge) {
  // The press lands on the pause button, so the clicker must leave it to the interface, and the
  // figure stays kinematic.
  TapScreen(ScreenCenterOf("Canvases/TopControls/PauseButton"));
  EXPECT_EQ(clicker().RemainingExplosions(), 3);
  EXPECT_EQ(launches, 0);
  EXPECT_EQ(Body("Ragdoll/Head").bodyType(), BodyType::Kinematic);
}

TEST_F(DynamiteTest, TheTapAfterTheLastChargeClearsThePoolThreeSecondsLater) {
  // A copy, because the test must still reach these objects after the clicker has finished with
  // them.
  const std::vector<Ref<SceneObject>> pool = clicker()._poolList;
  for (int i = 0; i < 3; ++i) Tap(Crate() + Vec2{1.0f + i, 0.5f});
  ASSERT_EQ(clicker().RemainingExplosions(), 0);
  EXPECT_EQ(Alive(pool), 3);
  // Spending the last charge does not start the countdown; this fourth tap does.
  Tap(Crate() + Vec2{-1, 0.5f});
  EXPECT_TRUE(clicker()._isExploded);
  EXPECT_EQ(launches, 3) << "the extra tap sets nothing off";
  // The two waits bracket the deadline: 0.2 s before it the pool is whole, and 0.4 s later, 0.2 s
  // past it, the pool is gone.
  GameSeconds(DynamiteClicker::kPoolLifetime - 0.2);
  EXPECT_EQ(Alive(pool), 3) << "the last blasts play out first";
  GameSeconds(0.4);
  EXPECT_EQ(Alive(pool), 0);
  Tap(Crate());
  EXPECT_EQ(launches, 3);
}

TEST_F(DynamiteTest, ARestartRemovesThePoolOfTheOldSubject) {
  const std::vector<Ref<SceneObject>> pool = clicker()._poolList;
  Tap(Crate() + Vec2{1.5f, 0});
  gm().ReInstantiateSubject(0);
  Frame();
  EXPECT_EQ(Alive(pool), 3) << "taken away 3 s later, not at once";
  GameSeconds(DynamiteClicker::kPoolLifetime + 0.2);
  EXPECT_EQ(Alive(pool), 0);
  // clicker() looks the component up anew, so it now finds the new subject's clicker, while pool
  // still refers to the old objects.
  EXPECT_EQ(clicker()._poolList.size(), 3u) << "the new subject has its own pool";
  EXPECT_EQ(Alive(clicker()._poolList), 3);
}

TEST_F(DynamiteTest, ATemplateWithNoChargesStillGivesOneWithoutACounter) {
  // The template is edited before placing, because the pool is sized from the amount at that time;
  // 0 is raised to 1.
  PlaceEdited(Dynamite, [](Data& t) { ComponentIn(t, "", "DynamiteClicker").set("_explosionsAmount", 0); });
  EXPECT_EQ(clicker()._explosionsAmount, 1);
  EXPECT_EQ(clicker()._poolList.size(), 1u);
  Tap(Crate() + Vec2{1.5f, 0});
  EXPECT_EQ(clicker().RemainingExplosions(), 0);
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(Label(), "") << "a single charge needs no counter";
}

}  // namespace
