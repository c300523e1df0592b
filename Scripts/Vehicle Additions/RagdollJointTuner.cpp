/*
 * Shifts each ragdoll hinge's limits by the angle between its pose and the reference figure's,
 * once, at the start. The three lists grow together, so one index describes one hinge in all of
 * them.
 */
#include "Scripts/Vehicle Additions/RagdollJointTuner.h"

#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

void RagdollJointTuner::OnStart() {
  _gameManager = GameManager::instance;
  auto* pusher = GetComponent<SubjectPusher>();
  _ragdoll = pusher ? pusher->ragdoll : nullptr;
  GameManager* gm = _gameManager.get();
  SceneObject* ragdoll = _ragdoll.get();
  if (!gm || !ragdoll) return;
  const auto& reference = gm->_referenceRagdollZRotations;
  for (HingeJoint* h : GameManager::GetAllChildren<HingeJoint>(*ragdoll, false)) {
    // The number of hinges handled so far is the index of the next reference angle.
    std::size_t i = _ragdollHinges.size();
    if (i >= reference.size()) {
      Log::Error("{} has more ragdoll hinges than the reference figure; hinge {} keeps its limits", object().name(), i);
      break;
    }
    _ragdollHinges.push_back(h);
    const float own = PoseAngle(*h);
    _ragdollZRotations.push_back(own);
    // Both angles are kept in 0..360, so a raw difference can be a whole turn off (10 against 350
    // would shift the limits by 340 degrees instead of 20): take the shorter way round.
    float delta = reference[i] - own;
    // The two tests bring the difference into the range above -180 up to and including 180.
    if (delta > 180.f) delta -= 360.f;
    if (delta <= -180.f) delta += 360.f;
    _deltaAngles.push_back(delta);
    // With a reference of 30 and an own angle of 10, delta is 20, and limits of -45 to 45 become
    // -65 to 25.
    JointAngleLimits l = h->limits();
    h->SetLimits({l.min - delta, l.max - delta});
  }
}

float RagdollJointTuner::PoseAngle(const HingeJoint& hinge) {
  float a = hinge.object().transform().angle();
  if (const RigidBody* other = hinge.connectedBody()) a -= other->object().transform().angle();
  // fmod keeps the sign: a limb at 20 on a body at 50 gives -30, which the next line turns into
  // 330.
  a = std::fmod(a, 360.f);
  return a < 0 ? a + 360.f : a;
}

void RagdollJointTuner::Register(TypeRegistry& r) { r.Register<RagdollJointTuner>("RagdollJointTuner"); }
