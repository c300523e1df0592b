/*
 * Sets the break force and torque of the joints found under its object to zero and leaves the
 * breaking itself to the physics.
 */
#include "Scripts/Vehicle Additions/JointBreaker.h"

#include "Scripts/GameManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Joint.h"

using namespace hurtle;

void JointBreaker::BreakJoints() {
  for (Joint* j : GameManager::GetAllChildren<Joint>(object(), false)) {
    j->SetBreakForce(0);
    j->SetBreakTorque(0);
  }
}

void JointBreaker::Register(TypeRegistry& r) {
  r.Register<JointBreaker>("JointBreaker").Operation("BreakJoints", &JointBreaker::BreakJoints);
}
