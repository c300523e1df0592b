#pragma once
/// Stiffens the figure after the launch: every ragdoll hinge is locked at zero range, then given
/// back after `_jointsBlockTime` (or earlier by a hard hit when `canUnblockByForce`).
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class SubjectPusher;

class RagdollJointBlocker : public hurtle::Component {
 public:
  float _jointsBlockTime = 0;
  bool canUnblockByForce = true;
  hurtle::Ref<SubjectPusher> _subjectPusher;

  void BlockAllJoints(bool fireButtonReleased, float fillAmount);

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  hurtle::Routine RestoreAfter(float seconds);
  hurtle::CallbackId _fireListener = 0;
};
