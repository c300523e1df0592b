/*
 * Picks the mood afresh each frame from the head's kinematic state and a flag that the pusher's
 * rest callback sets. The flag holds until the head is kinematic again, so the dazed face lasts
 * until the next wait for a launch.
 */
#include "Scripts/Subjects/FaceExpression.h"

#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgPicture.h"

using namespace hurtle;

void FaceExpression::OnEnable() {
  // The callback is shared by the whole class, so OnDisable has to take this listener out again.
  restListener_ = SubjectPusher::OnZeroRagdollSpeed.Add([this] { rested_ = true; });
  Show(Mood::Calm);
}

void FaceExpression::OnDisable() { SubjectPusher::OnZeroRagdollSpeed.Remove(restListener_); }

void FaceExpression::OnFrame() {
  RigidBody* head = _head.get();
  if (!head) return;
  if (head->isKinematic()) {
    rested_ = false;  // waiting for a launch (again)
    Show(Mood::Calm);
  } else {
    Show(rested_ ? Mood::Dazed : Mood::Alarmed);
  }
}

void FaceExpression::Show(Mood m) {
  mood_ = m;
  SpriteRenderer* face = _face.get();
  if (!face) return;
  const auto& picture = m == Mood::Calm ? _calm : m == Mood::Alarmed ? _alarmed : _dazed;
  // Without a picture for the mood the previous face stays, though mood() already gives the new
  // one.
  if (picture) face->art = picture;
}

void FaceExpression::Register(TypeRegistry& r) {
  r.Register<FaceExpression>("FaceExpression")
      .Field("_face", &FaceExpression::_face)
      .Field("_head", &FaceExpression::_head)
      .Field("_calm", &FaceExpression::_calm)
      .Field("_alarmed", &FaceExpression::_alarmed)
      .Field("_dazed", &FaceExpression::_dazed);
}
