// The spinner (vehicle 07): a spin that grows each physics step, a closer camera while it waits,
// and a timer that takes the contraption apart 2 s after the launch.
#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Vehicle Additions/ActionInTime.h"
#include "Scripts/Vehicle Additions/CameraDistance.h"
#include "Scripts/Vehicle Additions/RotateVehicle.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/Image.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace hurtle;

namespace {

class SpinnerTest : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Place(Spinner);
  }
  RotateVehicle& rotor() const { return Get<RotateVehicle>(); }
  double Launch(float fill = 0.6f) {
    FireButton* fire = gm().fireButton.get();
    fire->OnFireButtonHold();
    fire->_radialFillBarImage->SetFillAmount(fill);
    fire->OnFireButtonRelease();
    return GameTime();
  }
  /// Frames until at least one physics step ran; returns how many did.
  int UntilAStep() {
    const std::int64_t before = scene().time().stepCount();
    while (scene().time().stepCount() == before) Frame();
    return static_cast<int>(scene().time().stepCount() - before);
  }
  template <class J>
  int JointsInContraption() const {
    return static_cast<int>(GameManager::GetAllChildren<J>(Part("Spinner"), false).size());
  }
  float CameraSize() const { return gm().followCamera->orthographicSize; }
};

TEST_F(SpinnerTest, TheTorqueGrowsBodyByBodyAtEveryPhysicsStep) {
  // The whole contraption as the spun vehicle (the template spins only its wheel): four bodies.
  PlaceEdited(Spinner, [](Data& t) {
    ComponentIn(t, "", "RotateVehicle").set("startRotationSpeed", 3);
    ComponentIn(t, "", "SubjectStatistic").set("vehicle", std::string("Spinner"));
  });
  RotateVehicle& r = rotor();
  ASSERT_EQ(r._vehicleBodies.size(), 4u);
  EXPECT_FLOAT_EQ(r.startRotationSpeed, -3.f) << "the designer's value with its sign turned";
  EXPECT_FLOAT_EQ(r._tempRotationSpeed, -3.f);
  Frames(5);
  EXPECT_FLOAT_EQ(r._tempRotationSpeed, -3.f) << "no spin before the launch";
  Launch();
  EXPECT_TRUE(r._canAddRotation);
  int steps = UntilAStep();
  EXPECT_NEAR(r._tempRotationSpeed, -3.f - 4 * 0.025f * steps, 1e-4) << "-3, -3.025, -3.05, -3.075, then -3.1 ...";
  steps += UntilAStep();
  EXPECT_NEAR(r._tempRotationSpeed, -3.f - 4 * 0.025f * steps, 1e-4);
}

TEST_F(SpinnerTest, AJointBreakStopsTheSpinAndTheNextLaunchStartsItAgain) {
  Launch();
  GameSeconds(0.3);
  ASSERT_TRUE(rotor()._canAddRotation);
  Part("Spinner/PaddleFront").GetComponent<FixedJoint>()->SetBreakForce(0);
  UntilAStep();
  Frame();
  EXPECT_FALSE(rotor()._canAddRotation);
  EXPECT_FLOAT_EQ(rotor()._tempRotationSpeed, rotor().startRotationSpeed);
  EXPECT_GE(gm().recordVehicleBreakingAmount, 1) << "the break was paid as a vehicle breaking";
  FireButton::OnFireButtonChange.Invoke(true, 0);  // another launch, as each dynamite charge makes
  const int steps = UntilAStep();
  EXPECT_TRUE(rotor()._canAddRotation);
  EXPECT_NEAR(rotor()._tempRotationSpeed, rotor().startRotationSpeed - 0.025f * steps * rotor()._vehicleBodies.size(), 1e-3);
  FireButton::OnFireButtonChange.Invoke(false, 0);
  EXPECT_FALSE(rotor()._canAddRotation) << "a restart announcement ends the spin";
}

TEST_F(SpinnerTest, TheContraptionFliesApartTwoSecondsOfGameTimeAfterTheLaunch) {
  const float delay = Get<ActionInTime>()._timeToAction;
  ASSERT_FLOAT_EQ(delay, 2.f);
  ASSERT_EQ(JointsInContraption<FixedJoint>(), 3);
  ASSERT_EQ(JointsInContraption<DistanceJoint>(), 2);
  const double t0 = Launch();
  GameSeconds(delay - 0.1);
  EXPECT_EQ(JointsInContraption<FixedJoint>(), 3) << "still whole at " << GameTime() - t0 << " s";
  EXPECT_TRUE(rotor()._canAddRotation);
  EXPECT_LT(Body("Spinner/Wheel").angularVelocity(), -180.f) << "spinning clockwise, faster and faster";
  GameSeconds(0.2);
  EXPECT_EQ(JointsInContraption<FixedJoint>(), 0) << "apart at " << GameTime() - t0 << " s";
  EXPECT_EQ(JointsInContraption<DistanceJoint>(), 0) << "the rider is let go too";
  EXPECT_GE(gm().recordVehicleBreakingAmount, 3);
  EXPECT_FALSE(rotor()._canAddRotation);
}

TEST_F(SpinnerTest, TheCameraWaitsCloseAndHandsTheNormalSizeBackOnceThePushIsUnderWay) {
  const float close = Get<CameraDistance>()._startOrthographicSize;
  const float normal = Get<CameraDistance>()._endOrthographicSize;
  ASSERT_LT(close, normal);
  EXPECT_FLOAT_EQ(CameraSize(), close);
  EXPECT_FLOAT_EQ(gm().cameraStartOrthoSize, close);
  Launch();
  Frame();
  EXPECT_FLOAT_EQ(gm().cameraStartOrthoSize, normal);

  // A restart places the next spinner close up again, although the old one goes only at the end
  // of that frame.
  GameSeconds(0.5);
  gm().fireButton->Restart();
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(CameraSize(), close);
  EXPECT_FLOAT_EQ(gm().cameraStartOrthoSize, close);
  EXPECT_FLOAT_EQ(Get<CameraDistance>()._endOrthographicSize, normal);

  // Another vehicle, chosen while the spinner waits, gets the normal size.
  gm().SetCurrentVehicle(Figure);
  gm().SetCurrentPose(0);
  gm().ReInstantiateSubject(0);
  Frame();
  EXPECT_FLOAT_EQ(CameraSize(), normal);
  EXPECT_FLOAT_EQ(gm().cameraStartOrthoSize, normal);
}

}  // namespace
