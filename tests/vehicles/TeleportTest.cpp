// The flying saucer (vehicle 06): launched with the fire button, it teleports and throws the figure.
#include <cmath>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/Vehicle Additions/Teleport.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/Image.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace hurtle;

namespace {

// Each test starts with a fresh game in which the saucer is already placed, so a test body can
// launch at once. The times it waits for are measured from the value that Launch returns.
class TeleportTest : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Place(Saucer);
  }
  Teleport& teleport() const { return Get<Teleport>(); }
  /// Holds the fire button, sets the charge a player would have caught, lets go.
  double Launch(float fill) {
    // The order matters: the hold comes first, then the fill is overwritten, and the release
    // follows with no frame in between that could change the charge. The returned time is the zero
    // point for Until.
    FireButton* fire = gm().fireButton.get();
    fire->OnFireButtonHold();
    fire->_radialFillBarImage->SetFillAmount(fill);
    fire->OnFireButtonRelease();
    return GameTime();
  }
  // Waits for a moment counted from the launch, not from now, so the overshoot of one wait doesn't
  // add to the next. Launched at 2.0 with 0.5 asked for and the clock at 2.2, it runs 0.3 s; a
  // moment already past runs no frame.
  void Until(double launched, double seconds) { GameSeconds(launched + seconds - GameTime()); }
  PolygonCollider& Area() const { return *gm().currentLevel->GetComponent<LevelSettings>()->_teleportCollider; }
  struct Spread {
    float maxSideways = 0, maxSpin = 0;
  };
  Spread Motion() const {
    Spread s;
    for (auto& part : teleport()._partsForPushing) {
      // Sideways speed only, as a falling figure gains vertical speed even without a throw. The
      // two maxima may come from different parts.
      s.maxSideways = std::max(s.maxSideways, std::fabs(part->velocity().x));
      s.maxSpin = std::max(s.maxSpin, std::fabs(part->angularVelocity()));
    }
    return s;
  }
};

TEST(TeleportThrow, NeverPointsUpwards) {
  const float p = 10;
  struct Case {
    Vec2 drawn, impulse;
  } cases[] = {{{0.6f, 0.8f}, {6, -8}}, {{0.6f, -0.8f}, {6, -8}}, {{-0.3f, 0.4f}, {-6, -8}}, {{0, 0}, {0, 0}},
               {{0.000001f, 0}, {0, 0}}};
  // The draw gives only a direction: (-0.3, 0.4) has length 0.5, is scaled to (-0.6, 0.8), and
  // with power 10 and the upward part turned down becomes (-6, -8). A draw too short to have a
  // usable direction gives no impulse.
  for (const Case& c : cases) {
    const Vec2 i = Teleport::ThrowImpulse(c.drawn, p);
    EXPECT_NEAR(i.x, c.impulse.x, 1e-4) << c.drawn.x << ", " << c.drawn.y;
    EXPECT_NEAR(i.y, c.impulse.y, 1e-4) << c.drawn.x << ", " << c.drawn.y;
  }
  Random::Seed(3);
  for (int n = 0; n < 2000; ++n) EXPECT_LE(Teleport::ThrowImpulse(Random::InsideUnitCircle(), p).y, 0.f);
}

TEST_F(TeleportTest, FreezesMovesAndThrowsTheFigureOnItsTimetable) {
  const double t0 = Launch(1);
  SceneObject* craft = teleport()._teleport.get();
  ASSERT_NE(craft, nullptr);
  Frame();
  EXPECT_EQ(Body("Ragdoll/Head").bodyType(), BodyType::Dynamic) << "the fire button's launch comes first";
  Until(t0, Teleport::kFreezeDelay + 0.03);
  EXPECT_EQ(Body("Ragdoll/Head").bodyType(), BodyType::Static);
  EXPECT_TRUE(Playing("electric_01"));
  EXPECT_TRUE(teleport()._ufoAnimator->IsInState("Attack"));
  EXPECT_TRUE(teleport()._teleport) << "the craft waits for the move";
  Until(t0, Teleport::kFreezeDelay + Teleport::kMoveDelay + 0.03);
  EXPECT_FALSE(teleport()._teleport) << "the craft is gone";
  EXPECT_TRUE(Playing("teleport_01"));
  EXPECT_FLOAT_EQ(gm()._transposer->xDamping, Teleport::kCameraDamping);
  EXPECT_FLOAT_EQ(gm()._transposer->yDamping, Teleport::kCameraDamping);
  const Vec2 to = teleport()._randomPosition;
  // The area's collider is enabled just for this query and is off again before the next frame
  // runs.
  Area().SetEnabled(true);
  EXPECT_TRUE(Area().OverlapPoint(to)) << "the destination lies in the level's teleport area";
  Area().SetEnabled(false);
  EXPECT_LT(Vec2::Distance(Part("Ragdoll").transform().position().xy(), to), 0.5f);
  EXPECT_EQ(Body("Ragdoll/Head").bodyType(), BodyType::Dynamic);
  // The delays add up, each counted from the end of the one before; the extra 0.03 s lets the
  // frame that crosses the deadline run first.
  Until(t0, Teleport::kFreezeDelay + Teleport::kMoveDelay + Teleport::kThrowDelay + 0.03);
  EXPECT_GT(Motion().maxSpin, 10.f) << "thrown with a spin";
}

TEST_F(TeleportTest, AnEmptyChargeMovesTheFigureToTheSamePlaceWithoutAThrow) {
  // Seeded at the launch: what the game drew before it (loading, placing) does not matter here.
  Random::Seed(21);
  const double t0 = Launch(0);
  Until(t0, Teleport::kFreezeDelay + Teleport::kMoveDelay + Teleport::kThrowDelay + 0.03);
  // Kept by value, because StartGame below destroys the game this component belongs to.
  const Vec2 emptyTo = teleport()._randomPosition;
  const Spread still = Motion();
  // Only the limbs settling as the figure falls: no push, no spin.
  EXPECT_LT(still.maxSideways, 0.3f);
  EXPECT_LT(still.maxSpin, 30.f);

  StartGame();
  Place(Saucer);
  // Seeded again after placing, since StartGame sets its own seed; both launches then draw the
  // same numbers and the destinations can be compared exactly.
  Random::Seed(21);
  const double t1 = Launch(1);
  Until(t1, Teleport::kFreezeDelay + Teleport::kMoveDelay + Teleport::kThrowDelay + 0.03);
  EXPECT_EQ(teleport()._randomPosition, emptyTo) << "the destination does not depend on the charge";
  const Spread thrown = Motion();
  // If the still figure's maxima add up to 5, the thrown one's must exceed 51. The added 1 demands
  // real motion even when the still sum is 0.
  EXPECT_GT(thrown.maxSideways + thrown.maxSpin, 10 * (still.maxSideways + still.maxSpin) + 1);
}

}  // namespace
