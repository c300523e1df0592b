// The small joint-break and collision reporters of the vehicle templates.
#include "Scripts/Vehicle Additions/JetpackConnectionTester.h"
#include "Scripts/Vehicle Additions/MotorStopper.h"
#include "Scripts/Vehicle Additions/VehicleConnectionTester.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"

using namespace hurtle;

// One static callback serves all stoppers, and it carries no argument, so a listener can't tell
// which of them was hit.
hurtle::Callback<> MotorStopper::OnStopperCollide;

void VehicleConnectionTester::OnJointBreak(Joint& joint) {
  // The cast lets only fixed joints through; a hinge that breaks on the same object goes
  // unreported.
  if (dynamic_cast<FixedJoint*>(&joint)) OnFixedJointDestroyed.Invoke();
}

void MotorStopper::OnCollisionBegin(const Collision& c) {
  // Returning here leaves the object active, so a touch by the figure doesn't use up the one
  // report.
  if (c.CompareTag("Ragdoll")) return;
  OnStopperCollide.Invoke();
  object().SetActive(false);
}

void JetpackConnectionTester::Register(TypeRegistry& r) { r.Register<JetpackConnectionTester>("JetpackConnectionTester"); }
void VehicleConnectionTester::Register(TypeRegistry& r) {
  r.Register<VehicleConnectionTester>("VehicleConnectionTester")
      .Field("OnFixedJointDestroyed", &VehicleConnectionTester::OnFixedJointDestroyed);
}
void MotorStopper::Register(TypeRegistry& r) { r.Register<MotorStopper>("MotorStopper"); }
