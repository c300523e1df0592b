#pragma once
/// Spins the vehicle after the launch with a torque that grows every physics step (each body a
/// little more than the one before it), until a joint of any vehicle breaks or the next restart.
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class RigidBody;
class TypeRegistry;
}  // namespace hurtle

class RotateVehicle : public hurtle::Component {
 public:
  /// Designer: the torque at the start of the spin; its sign is turned on creation, so a positive
  /// value spins clockwise.
  float startRotationSpeed = 0;
  float _tempRotationSpeed = 0;  // the torque of the next body
  hurtle::Ref<hurtle::SceneObject> _vehicle;
  std::vector<hurtle::Ref<hurtle::RigidBody>> _vehicleBodies;
  bool _canAddRotation = false;
  float _rotationForceAddition = 0.025f;  // torque change per body and physics step

  void AddTorque(bool fireButtonReleased, float fillAmount);
  void StopRotation();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStep() override;

 private:
  hurtle::CallbackId _fireListener = 0, _breakListener = 0;
};
