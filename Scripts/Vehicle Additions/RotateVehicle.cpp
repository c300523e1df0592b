/*
 * Turns fire-button events into a spin that builds up step by step on the vehicle's bodies. The
 * event handlers apply no torque themselves: they arm or disarm a flag and rewind the running
 * torque, and the physics step does the pushing while the flag is set.
 */
#include "Scripts/Vehicle Additions/RotateVehicle.h"

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectStatistic.h"
#include "Scripts/Subjects/VehiclePartStatistic.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

void RotateVehicle::OnCreate() {
  // Must come before the running torque is set below, or the first spin would start with the
  // opposite sign.
  startRotationSpeed = -startRotationSpeed;
  if (auto* stat = GetComponent<SubjectStatistic>()) _vehicle = stat->vehicle;
  if (SceneObject* v = _vehicle.get())
    for (RigidBody* rb : GameManager::GetAllChildren<RigidBody>(*v, false)) _vehicleBodies.push_back(rb);
  _tempRotationSpeed = startRotationSpeed;
}

void RotateVehicle::OnEnable() {
  _fireListener = FireButton::OnFireButtonChange.Add([this](bool r, float f) { AddTorque(r, f); });
  _breakListener = VehiclePartStatistic::OnPartVehicleJointBreak.Add([this] { StopRotation(); });
}

void RotateVehicle::OnDisable() {
  FireButton::OnFireButtonChange.Remove(_fireListener);
  VehiclePartStatistic::OnPartVehicleJointBreak.Remove(_breakListener);
}

// A release arms the spin and leaves the torque alone; the rewind belongs to the `false` event and
// to StopRotation.
void RotateVehicle::AddTorque(bool fireButtonReleased, float) {
  _canAddRotation = fireButtonReleased;
  if (!fireButtonReleased) _tempRotationSpeed = startRotationSpeed;
}

void RotateVehicle::StopRotation() {
  _canAddRotation = false;
  _tempRotationSpeed = startRotationSpeed;
}

void RotateVehicle::OnStep() {
  if (!_canAddRotation) return;
  for (auto& body : _vehicleBodies) {
    if (RigidBody* rb = body.get()) rb->AddTorque(_tempRotationSpeed);
    // With a start of -5 and three bodies, a step applies -5, -5.025 and -5.05, and the next
    // begins at -5.075. A body that is gone still advances the ramp.
    _tempRotationSpeed -= _rotationForceAddition;
  }
}

void RotateVehicle::Register(TypeRegistry& r) {
  r.Register<RotateVehicle>("RotateVehicle")
      .Field("startRotationSpeed", &RotateVehicle::startRotationSpeed)
      .Check([](const RotateVehicle& v, DecodeContext& ctx) {
        const auto* stat = v.object().GetComponent<SubjectStatistic>();
        if (!stat || !stat->vehicle) ctx.Error("RotateVehicle needs the SubjectStatistic's vehicle: the bodies it spins");
      });
}
