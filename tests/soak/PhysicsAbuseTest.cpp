// The physics under abuse, in the real game: absurd charges, absurd forces, every bomb of a level
// going off at once, a figure dropped out of the level. Nothing may crash, every body must stay
// finite, and the push must still come to an end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/Items/Bomb.h"
#include "Scripts/Levels/LevelSettings.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/soak/SoakSupport.h"

using namespace hurtle;

namespace {

constexpr double kFrame = 1.0 / 60;

// Starts real games for the tests and steps them frame by frame. Each test owns its host, and the
// body pointers it collects belong to that host's scene.
class PhysicsAbuseTest : public ::testing::Test {
 protected:
  void SetUp() override { UseScratchData(); }

  // Returns null after recording a failure; callers must still check, because EXPECT does not stop
  // the test.
  std::unique_ptr<GameHost> Start(int level, int vehicle) {
    PushRequest request;
    request.level = level;
    request.vehicle = vehicle;
    std::string error;
    auto host = StartGame(request, error);
    EXPECT_TRUE(host) << error;
    return host;
  }
  static std::vector<RigidBody*> FigureBodies(GameHost& host) {
    SceneObject* subject = host.game()->subject.get();
    return subject ? subject->GetComponentsInChildren<RigidBody>() : std::vector<RigidBody*>{};
  }
  // Counts scene time, not real time: 30 seconds is about 1800 frames, run as fast as the machine
  // allows. It ends only if frames move the scene's time forward.
  static void Play(GameHost& host, double seconds) {
    const double end = host.scene().time().time() + seconds;
    while (host.scene().time().time() < end) host.Frame(kFrame);
  }
};

TEST_F(PhysicsAbuseTest, AbsurdChargesLaunchAndTheFigureComesToRest) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (int vehicle : {0, 1}) {
    // Both sides of the normal range, its ends, and values that arithmetic cannot repair: NaN
    // fails every ordered comparison, so a plain range check can let it through. Each of the 16
    // pairs gets a fresh game.
    for (float charge : {-1e9f, -1.f, 0.f, 1.f, 7.f, 1e9f, inf, nan}) {
      SCOPED_TRACE(testing::Message() << "vehicle " << vehicle << ", charge " << charge);
      auto host = Start(0, vehicle);
      ASSERT_TRUE(host);
      PushRequest request;
      request.charge = charge;
      const PushResult r = PlayPush(*host, request);
      EXPECT_EQ(FirstNonFiniteBody(host->scene()), "");
      EXPECT_TRUE(r.rested);
    }
  }
}

TEST_F(PhysicsAbuseTest, HugeForcesAndImpulsesLeaveEveryBodyFinite) {
  auto host = Start(1, 1);
  ASSERT_TRUE(host);
  PushRequest request;
  request.maxGameSeconds = 0.2;  // launched and under way
  PlayPush(*host, request);
  for (int frame = 0; frame < 20; ++frame) {
    // The direction flips every frame, so the pushes reverse instead of adding up one way.
    const float sign = frame % 2 ? -1.f : 1.f;
    for (RigidBody* rb : FigureBodies(*host)) {
      // 1e30 still fits in a float, but its square does not, so any squared length in the solver
      // would overflow to infinity.
      rb->AddForce({sign * 1e30f, 1e30f});
      rb->AddImpulse({1e25f, -sign * 1e25f});
      rb->AddTorque(sign * 1e30f);
    }
    host->Frame(kFrame);
    ASSERT_EQ(FirstNonFiniteBody(host->scene()), "") << "after frame " << frame;
  }
  Play(*host, 30);
  EXPECT_EQ(FirstNonFiniteBody(host->scene()), "");
  EXPECT_TRUE(host->game()->_subjectStopped);
}

TEST_F(PhysicsAbuseTest, EveryBombOfTheBusiestLevelGoesOffAtOnce) {
  // The busiest level for explosions: the one with the most bombs.
  int busiest = 0;
  std::size_t most = 0;
  // Stops after the last level, or at the first one that cannot be started. On a tie the earlier
  // level is kept.
  for (int level = 0;; ++level) {
    auto host = Start(level, 0);
    if (!host) break;
    const std::size_t bombs = host->game()->currentLevel->GetComponentsInChildren<Bomb>(true).size();
    if (bombs > most) most = bombs, busiest = level;
    if (level + 1 >= host->game()->LevelsAmount()) break;
  }
  // With fewer than two bombs, nothing would go off together.
  ASSERT_GT(most, 1u);
  auto host = Start(busiest, 1);
  ASSERT_TRUE(host);
  PushRequest request;
  request.maxGameSeconds = 0.1;
  PlayPush(*host, request);
  // All bombs are set off before the next frame is stepped, so their effects meet in the same
  // frames. The 300 frames that follow cover 5 seconds.
  for (Bomb* bomb : host->game()->currentLevel->GetComponentsInChildren<Bomb>(true)) bomb->ExplodeSelf();
  for (int frame = 0; frame < 300; ++frame) {
    host->Frame(kFrame);
    ASSERT_EQ(FirstNonFiniteBody(host->scene()), "") << "level " << busiest << ", frame " << frame;
  }
}

TEST_F(PhysicsAbuseTest, AFigureDroppedOutOfTheLevelIsPutToRestAndThePushEnds) {
  auto host = Start(0, 0);
  ASSERT_TRUE(host);
  PushRequest request;
  request.maxGameSeconds = 0.2;
  PlayPush(*host, request);
  const auto& bounds = PhysicsWorld::Of(host->scene()).restBounds();
  ASSERT_TRUE(bounds.has_value());
  // Below everything: nothing would ever catch it.
  const std::vector<RigidBody*> bodies = FigureBodies(*host);
  ASSERT_FALSE(bodies.empty());
  // Puts the first body 5 units above the lower edge of the rest bounds. With the edge at -100 and
  // the body at 3, the drop is -98 and it lands at -95. The same shift for every body keeps the
  // figure's shape, so its joints are not stretched.
  const Vec2 drop{0, bounds->min.y + 5 - bodies.front()->position().y};
  for (RigidBody* rb : bodies) rb->SetPosition(rb->position() + drop);
  Play(*host, 20);
  for (RigidBody* rb : FigureBodies(*host)) {
    // Only dynamic bodies are moved by forces, so only their speed shows whether the figure rests.
    if (rb->bodyType() == BodyType::Dynamic) {
      EXPECT_LT(rb->velocity().Length(), 1e-3f) << rb->object().Path();
    }
  }
  EXPECT_TRUE(host->game()->_subjectStopped);
}

}  // namespace
