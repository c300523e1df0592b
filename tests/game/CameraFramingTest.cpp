// The camera around a push on the real game: the player may look around only while the figure
// waits or rests, a launch takes the view back, and the results window frames the resting figure
// on the free side of its panel at several window sizes.
#include <fmt/format.h>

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
    HostOptions options;
    options.inMemoryStore = true;
    options.scriptedServices = true;
    options.offscreenWidth = width;
    options.offscreenHeight = height;
    std::string error;
    host = GameHost::Create(options, error);
    ASSERT_TRUE(host) << error;
    PlaceSubject(1);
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

  HoldAndRelease(0.15);
  Frame();
  EXPECT_EQ(follow().playerZoom, 1.f) << "the launch takes the view back";
  host->input().InjectWheel(-3);
  Frame();
  EXPECT_EQ(follow().playerZoom, 1.f) << "no looking around during the push";

  RunGameSeconds(3);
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
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFraming,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}, std::pair{2560, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
