// The camera around a push on the real game: the player may look around only while the figure
// waits or rests, a launch takes the view back, and the results window frames the resting figure
// on the free side of its panel at several window sizes.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

class CameraFraming : public GameFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void Start(int width, int height) {
    StartDrawnGame(width, height);
    PlaceSubject(7);  // the bomb rain
  }
  Camera& main() const { return *Camera::Main(scene()); }
  FollowCamera& follow() const { return *gm().followCamera; }
};

TEST_P(CameraFraming, ThePlayerLooksAroundOnlyBetweenPushesAndTheResultsShowTheFigureBesideThePanel) {
  const auto [width, height] = GetParam();
  Start(width, height);
  Frames(30);
  const float waiting = main().orthographicSize;
  host->input().InjectWheel(-3);  // towards the player: show more
  Frame();
  EXPECT_GT(follow().playerZoom, 1.4f);
  Frame();
  EXPECT_GT(main().orthographicSize, waiting * 1.4f);

  HoldAndRelease(0.2);
  Frame();
  EXPECT_EQ(follow().playerZoom, 1.f) << "the launch takes the view back";
  host->input().InjectWheel(-3);
  Frame();
  EXPECT_EQ(follow().playerZoom, 1.f) << "no looking around during the push";

  // Through the flight, bombs and all, the head keeps away from the screen's edges.
  float worst = 0;
  for (int frame = 0; frame < 300 && !Active("Canvases/StatisticMenu"); ++frame) {
    Frame();
    const Vec3 at = main().WorldToScreenPoint(gm().subjectPusher->_headTransform->transform().position());
    worst = std::max({worst, std::fabs(at.x / width * 2 - 1), std::fabs(at.y / height * 2 - 1)});
  }
  // In half screens from the middle; a camera without margins lets it reach 0.87 on this push.
  EXPECT_LT(worst, 0.7f);
  SubjectPusher::OnZeroRagdollSpeed.Invoke();  // the rest, as the pusher reports it
  Frames(90);
  ASSERT_TRUE(Active("Canvases/StatisticMenu"));
  const UiRect& panel = *Find("Canvases/StatisticMenu/Panel").GetComponent<UiRect>();
  float middle = 0;
  int parts = 0;
  for (const auto& body : gm().subjectPusher->ragdollParts) {
    middle += main().WorldToScreenPoint(body->transform().position()).x;
    ++parts;
  }
  middle /= static_cast<float>(parts);
  const Vec3 head = main().WorldToScreenPoint(gm().subjectPusher->_headTransform->transform().position());
  EXPECT_FALSE(panel.ContainsScreenPoint({middle, head.y})) << fmt::format("the figure's middle at x {}", middle);
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, width);
  EXPECT_GT(head.y, 0);
  EXPECT_LT(head.y, height);

  host->input().InjectWheel(2);  // at rest the player may look again
  Frame();
  EXPECT_LT(follow().playerZoom, 1.f);
  // A drag beside the panel pans; one on the panel does not.
  const Vec2 beside{width * 0.05f, height * 0.5f};
  host->input().InjectMouseButton(true, beside);
  Frame();
  host->input().InjectMouseMove(beside + Vec2{-60, 0});
  Frame();
  host->input().InjectMouseButton(false, beside + Vec2{-60, 0});
  Frame();
  EXPECT_GT(follow().playerPan.x, 0.3f) << "dragging the world left moves the view right";
  const Vec2 dragged = follow().playerPan;
  const Vec2 onPanel{width * 0.5f, height * 0.5f};
  host->input().InjectMouseButton(true, onPanel);
  Frame();
  host->input().InjectMouseMove(onPanel + Vec2{-60, 0});
  Frame();
  host->input().InjectMouseButton(false, onPanel + Vec2{-60, 0});
  Frame();
  EXPECT_NEAR(follow().playerPan.x, dragged.x, 0.05f);
  host->input().InjectControllerAdded(0);
  host->input().InjectControllerAxis(0, ControllerAxis::RightX, 1.f);
  Frames(10);
  EXPECT_GT(follow().playerPan.x, 0.5f) << "the right stick pans";
  host->input().InjectControllerAxis(0, ControllerAxis::RightX, 0.f);
  const Vec2 panned = follow().playerPan;
  Frames(5);
  EXPECT_NEAR(follow().playerPan.x, panned.x, 0.05f) << "a stick at rest pans no further";
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFraming,
                         // 4:3, 16:9 and 21:9 (2560 × 1080 in shape; every frame is drawn, so kept small)
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}, std::pair{1280, 540}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
