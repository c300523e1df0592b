// The joystick canvas and the four hold buttons of the play screen, on the real scene.
#include <vector>

#include "Scripts/ActiveControl.h"
#include "Scripts/Controls/JoystickCanvas.h"
#include "Scripts/Controls/VehicleCanvas.h"
#include "Scripts/Controls/VehicleForwardButton.h"
#include "Scripts/GameManager.h"
#include "platform/input/Input.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace hurtle;

namespace {

// What the joystick last told its listener.
struct Report {
  Vec2 direction;
  bool touched = false;
};

// Shows the joystick over the plain figure and keeps the latest report and their number. Centre
// and Knob are screen positions, and so the touches can be placed relative to them.
class JoystickTest : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Place(Figure);
    stick = gm()._canvasJoystick->GetComponentInChildren<JoystickCanvas>(true);
    ASSERT_NE(stick, nullptr);
    // Attached before the joystick is switched on, so no report is missed. The callback captures
    // the fixture, which is why TearDown removes it first.
    listener = stick->OnJoystickMove.Add([this](Vec2 d, bool t) {
      last = {d, t};
      ++reports;
    });
    gm().EnableSubjectControl(ActiveControl::joystick, 0);
    Frame();
    ASSERT_TRUE(gm()._canvasJoystick->activeSelf());
  }
  void TearDown() override {
    stick->OnJoystickMove.Remove(listener);
    VehicleFixture::TearDown();
  }
  void PastGraceTime() { GameSeconds(JoystickCanvas::kGraceTime + 0.05); }
  Vec2 Centre() const { return stick->_joystick->transform().position().xy(); }
  Vec2 Knob() const { return stick->_handle->transform().position().xy(); }
  // Both radii are stored in canvas units and are scaled to screen pixels here, at the time of the
  // call.
  float Move() const { return stick->_moveRadius * stick->ScreenScale(); }
  float Response() const { return stick->_maximumResponseRadius * stick->ScreenScale(); }

  JoystickCanvas* stick = nullptr;
  CallbackId listener = 0;
  Report last;
  int reports = 0;
};

// The direction is the offset over the move radius, times its own length: (0.3, -0.4) has length
// 0.5 and gives (0.15, -0.2). Beyond the move radius the strength stays 1 and the knob stops at
// the rim, while the touch still counts until the response radius, which itself is outside.
TEST_F(JoystickTest, SteersByTheSquaredDeflectionWithinTheResponseRadius) {
  PastGraceTime();
  struct Case {
    const char* what;
    Vec2 offset;  // in units of the move radius, except where `response` marks the response radius
    bool response;
    bool touched;
    Vec2 direction;
    float knobDistance;  // in units of the move radius
  } cases[] = {
      {"exactly at the response radius", {1, 0}, true, false, {0, 0}, 0},
      {"between the move and the response radius", {0, 0.5f}, true, true, {0, 1}, 1},
      {"at half the move radius", {-0.5f, 0}, false, true, {-0.25f, 0}, 0.5f},
      {"half way along a diagonal", {0.3f, -0.4f}, false, true, {0.15f, -0.2f}, 0.5f},
      {"at the very centre", {0, 0}, false, true, {0, 0}, 0},
  };
  // Otherwise the midpoint between the radii would not lie clearly beyond the move radius.
  ASSERT_GT(Response(), Move() * 1.5f) << "the cases assume a response radius well beyond the move radius";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec2 offset = c.offset * Move();
    // For these two cases the offset merely picks the point: along x exactly the response radius,
    // along y half way between the two radii.
    if (c.response) offset = c.offset.x != 0 ? Vec2{Response(), 0} : Vec2{0, (Response() + Move()) / 2};
    TouchDown(0, Centre() + offset);
    Frame();
    EXPECT_EQ(last.touched, c.touched);
    EXPECT_NEAR(last.direction.x, c.direction.x, 1e-4);
    EXPECT_NEAR(last.direction.y, c.direction.y, 1e-4);
    EXPECT_NEAR(Vec2::Distance(Knob(), Centre()), c.knobDistance * Move(), 1e-2);
    TouchUp(0, Centre() + offset);
    Frame();
    Frame();
    EXPECT_FALSE(last.touched) << "a lifted finger clears the joystick";
    EXPECT_EQ(Knob(), Centre());
  }
}

TEST_F(JoystickTest, IgnoresTouchesForTheFirstMomentAfterItIsShown) {
  TouchDown(0, Centre() + Vec2{Move() / 2, 0});
  int early = 0;
  const double shown = GameTime();
  // The first Frame shows the touch to the joystick, and the loop stops 0.01 s short of the limit
  // so that rounding of the frame times cannot fail it.
  for (Frame(); GameTime() - shown < JoystickCanvas::kGraceTime - 0.01; Frame()) {
    ++early;
    EXPECT_FALSE(last.touched) << "at " << GameTime() - shown << " s after showing";
  }
  // Guards against a loop that ends at once and checks nothing.
  EXPECT_GT(early, 3);
  GameSeconds(0.05);
  EXPECT_TRUE(last.touched);
  // Shown again, the grace time starts again.
  gm()._canvasJoystick->SetActive(false);
  // The finger is still down, so the silence afterwards is due to the restarted grace time and not
  // to a missing touch.
  gm()._canvasJoystick->SetActive(true);
  Frame();
  EXPECT_FALSE(last.touched);
}

TEST_F(JoystickTest, OnlyTheFirstFingerSteersAndTheMouseIsThatFinger) {
  PastGraceTime();
  // The ids 5 and 6 show that the order of touching counts, not a particular finger number.
  TouchDown(5, Centre() + Vec2{Response() * 2, 0});  // first finger, far away
  TouchDown(6, Centre() + Vec2{Move() / 2, 0});       // second finger, on the stick
  Frame();
  EXPECT_FALSE(last.touched) << "the second finger must not steer";
  TouchUp(5, Centre() + Vec2{Response() * 2, 0});
  Frame();
  Frame();
  EXPECT_TRUE(last.touched) << "once the first finger is gone the other one is the first";
  // Half the move radius, squared.
  EXPECT_NEAR(last.direction.x, 0.25f, 1e-4);
  TouchUp(6, Centre());
  Frame();
  Frame();
  // Both fingers are lifted by now, so the mouse is the first pointer. A full move radius
  // downwards gives strength 1.
  input().InjectMouseButton(true, Centre() + Vec2{0, -Move()});
  Frame();
  EXPECT_TRUE(last.touched);
  EXPECT_NEAR(last.direction.y, -1.f, 1e-4);
}

TEST_F(JoystickTest, ReportsEveryFrameWhileShownAndNothingWhileHidden) {
  const int before = reports;
  Frames(5);
  EXPECT_EQ(reports - before, 5) << "untouched frames report ((0, 0), false) too";
  gm().EnableSubjectControl(ActiveControl::empty, 0);
  // One frame for the hiding to settle before the count is taken.
  Frame();
  const int hidden = reports;
  Frames(5);
  EXPECT_EQ(reports, hidden);
}

// Records the presses and releases of the forward button of a driven vehicle. The button reports
// changes, not states, so `seen` holds one entry per change.
class HoldButtonTest : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Place(Buggy);
    canvas = gm()._canvasVehicleButtons->GetComponentInChildren<VehicleCanvas>(true);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(gm()._canvasVehicleButtons->activeSelf()) << "a driven vehicle shows the vehicle buttons";
    forward = canvas->vehicleForwardButton.get();
    ASSERT_NE(forward, nullptr);
    listener = forward->OnForwardButtonPressed.Add([this](bool p) { seen.push_back(p); });
  }
  void TearDown() override {
    // The callback writes to `seen`, so it goes before the fixture is torn down.
    forward->OnForwardButtonPressed.Remove(listener);
    VehicleFixture::TearDown();
  }
  Vec2 ButtonCentre() const { return ScreenCenterOf("Canvases/VehicleButtons/Forward"); }

  VehicleCanvas* canvas = nullptr;
  VehicleForwardButton* forward = nullptr;
  CallbackId listener = 0;
  std::vector<bool> seen;
};

TEST_F(HoldButtonTest, AFingerOnTheButtonHoldsIt) {
  TouchDown(0, ButtonCentre());
  Frame();
  TouchUp(0, ButtonCentre());
  Frame();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// The finger and both keys feed one state: it turns true with the first of them and false when the
// last is let go. Right then D, or finger then D, therefore gives a single true until both are up.
TEST_F(HoldButtonTest, ItsKeysHoldItAndAKeyWithAFingerMakeOnePress) {
  Key("Right", true);
  Frame();
  Key("D", true);
  Frame();
  Key("Right", false);
  Frame();
  EXPECT_EQ(seen, (std::vector<bool>{true})) << "still held by D";
  Key("D", false);
  Frame();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  seen.clear();
  TouchDown(0, ButtonCentre());
  Frame();
  Key("D", true);
  Frame();
  TouchUp(0, ButtonCentre());
  Frame();
  EXPECT_EQ(seen, (std::vector<bool>{true}));
  Key("D", false);
  Frame();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// The key stays down while the canvas goes away. Without a release at that moment the listener
// would believe the button held, since the later key-up goes unreported.
TEST_F(HoldButtonTest, HidingAHeldButtonReleasesIt) {
  Key("Right", true);
  Frame();
  gm().EnableSubjectControl(ActiveControl::empty, 0);
  Frame();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  Key("Right", false);
  Frame();
  EXPECT_EQ(seen.size(), 2u) << "a hidden button reports nothing";
}

}  // namespace
