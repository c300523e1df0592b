// The figure's face through a whole push: calm while waiting, alarmed in
// flight, dazed at rest.
#include "Scripts/Subjects/FaceExpression.h"

#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgPicture.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// The parameter is the vehicle index handed to PlaceSubject, so the test body runs once for the
// figure alone and once for the cart.
class FaceExpressionTest : public GameFixture,
                           public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    // The event belongs to the class, not to one game, and the handler captures this test object,
    // so it has to be taken off again by its id before the object goes away.
    restId = SubjectPusher::OnZeroRagdollSpeed.Add([this] { ++rests; });
  }
  void TearDown() override {
    SubjectPusher::OnZeroRagdollSpeed.Remove(restId);
    GameFixture::TearDown();
  }
  std::string Shown() const {
    auto *face = Find("Subject/Ragdoll/Head").GetComponent<SpriteRenderer>();
    return face && face->art ? face->art->name() : "";
  }
  FaceExpression::Mood Mood() const {
    return Find("Subject/Ragdoll/Head").GetComponent<FaceExpression>()->mood();
  }
  int rests = 0;
  std::uint64_t restId = 0;
};

TEST_P(FaceExpressionTest, FollowsThePushFromWaitingToFlightToRest) {
  PlaceSubject(0, GetParam(), 0);
  Frames(5);
  EXPECT_EQ(Mood(), FaceExpression::Mood::Calm);
  EXPECT_EQ(Shown(), "figure/head_calm");
  // A rest reported while the figure was being placed must not count, or the wait below would end
  // before the flight has begun.
  rests = 0;
  HoldAndRelease(0.4);
  Frames(10);
  EXPECT_EQ(Mood(), FaceExpression::Mood::Alarmed);
  EXPECT_EQ(Shown(), "figure/head_alarmed");
  // The limit is 2400 frames, 40 seconds at 60 frames a second, and the loop stops at the first
  // rest reported.
  for (int i = 0; i < 60 * 40 && rests == 0; ++i)
    Frame();
  ASSERT_GT(rests, 0) << "the figure never came to rest";
  Frame();
  EXPECT_EQ(Mood(), FaceExpression::Mood::Dazed);
  EXPECT_EQ(Shown(), "figure/head_dazed");
}

// The figure alone, and the cart, whose rider is held on until the launch.
INSTANTIATE_TEST_SUITE_P(Vehicles, FaceExpressionTest, ::testing::Values(0, 1));

} // namespace
