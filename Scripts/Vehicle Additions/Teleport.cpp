/*
 * Carries a launch through a chain of timed stages: the button event draws the destination and
 * starts one routine, which freezes the figure, moves it and removes the craft, then starts a
 * second routine for the throw. The stages share the charge, the drawn point and the camera
 * through fields, so these are filled before the first routine starts. The whole chain takes one
 * game second: 0.1 to the freeze, 0.5 to the move and 0.4 to the throw.
 */
#include "Scripts/Vehicle Additions/Teleport.h"

#include <cmath>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Items/RandomPointInCollider.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Subjects/SubjectStatistic.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/FollowCamera.h"

using namespace hurtle;

void Teleport::OnCreate() {
  _gameManager = GameManager::instance;
  _subjectPusher = GetComponent<SubjectPusher>();
  _subjectStatistic = GetComponent<SubjectStatistic>();
  if (SubjectStatistic* s = _subjectStatistic.get()) _teleport = s->vehicle;
  if (SubjectPusher* p = _subjectPusher.get()) _ragdoll = p->ragdoll;
  // The list is gathered once, so later stages check each reference in case a body is gone by
  // then.
  if (SceneObject* r = _ragdoll.get())
    for (RigidBody* rb : GameManager::GetAllChildren<RigidBody>(*r, false)) _partsForPushing.push_back(rb);
}

void Teleport::OnEnable() {
  _fireListener = FireButton::OnFireButtonChange.Add([this](bool r, float f) { TeleportAndProcessRagdoll(r, f); });
}

void Teleport::OnDisable() { FireButton::OnFireButtonChange.Remove(_fireListener); }

void Teleport::TeleportAndProcessRagdoll(bool fireButtonReleased, float fillAmount) {
  // The event also comes with `false`, which must not start a teleport.
  if (!fireButtonReleased) return;
  _fillAmount = fillAmount;
  _randomPosition = DrawDestination();
  if (GameManager* gm = _gameManager.get()) _transposer = gm->_transposer;
  StartRoutine(MakeRagdollStatic());
}

// Without a level, settings or area the figure's present position is returned, so the sequence
// still runs and the figure ends where it stood at the launch.
Vec2 Teleport::DrawDestination() const {
  GameManager* gm = _gameManager.get();
  SceneObject* level = gm ? gm->currentLevel.get() : nullptr;
  LevelSettings* settings = level ? level->GetComponent<LevelSettings>() : nullptr;
  PolygonCollider* area = settings ? settings->_teleportCollider.get() : nullptr;
  if (!area) return _ragdoll ? _ragdoll->transform().position().xy() : Vec2{};
  // Levels keep the area switched off so that nothing touches or senses it; it takes shape only
  // for the moment of the draw.
  const bool wasEnabled = area->enabled();
  if (!wasEnabled) area->SetEnabled(true);
  RandomPointInCollider search(area);
  const Vec2 p = search.RandomPoint();
  if (!wasEnabled) area->SetEnabled(false);
  return p;
}

Routine Teleport::MakeRagdollStatic() {
  co_await WaitSeconds{kFreezeDelay};
  // Static bodies ignore gravity and forces, which holds the figure still until it has been moved.
  for (auto& part : _partsForPushing)
    if (RigidBody* rb = part.get()) rb->SetBodyType(BodyType::Static);
  GameManager* gm = _gameManager.get();
  AudioManager* audio = gm ? gm->audioManager.get() : nullptr;
  if (audio) audio->Play("electric_01");
  if (Animator* a = _ufoAnimator.get()) a->SetTrigger("Atack");
  co_await WaitSeconds{kMoveDelay};
  // Looked up again because the manager may have gone during the wait.
  audio = gm ? gm->audioManager.get() : nullptr;
  if (audio) audio->Play("teleport_01", Random::Range(0.7f, 1.f));
  if (FollowCamera* cam = _transposer.get()) {
    cam->xDamping = kCameraDamping;
    cam->yDamping = kCameraDamping;
  }
  if (SceneObject* r = _ragdoll.get()) r->transform().SetPosition(Vec3(_randomPosition.x, _randomPosition.y, 0));
  if (SceneObject* craft = _teleport.get()) craft->Destroy();
  // Made dynamic only after the move, so the figure starts from its new place; it then falls
  // freely until the throw.
  for (auto& part : _partsForPushing)
    if (RigidBody* rb = part.get()) rb->SetBodyType(BodyType::Dynamic);
  StartRoutine(AddForceAndRotation());
}

// Only the direction of `drawn` counts, not its length: (0.3, 0.4) becomes (0.6, 0.8), and a force
// of 10 gives (6, -8). A point at the centre has no direction and yields no impulse, which also
// avoids a division by zero.
Vec2 Teleport::ThrowImpulse(Vec2 drawn, float force) {
  const float length = drawn.Length();
  const Vec2 u = length > 0.00001f ? drawn / length : Vec2{};
  return {u.x * force, -std::fabs(u.y) * force};
}

Routine Teleport::AddForceAndRotation() {
  co_await WaitSeconds{kThrowDelay};
  if (SubjectPusher* p = _subjectPusher.get()) p->SetDynamicAllSubjectParts(true);
  const Vec2 drawn = Random::InsideUnitCircle();
  // A draw of 0 becomes -1 and a draw of 1 becomes 1, so chance picks the direction of the spin
  // but not its strength.
  const float spin = static_cast<float>(2 * Random::Range(0, 2) - 1);
  const Vec2 impulse = ThrowImpulse(drawn, _basePushForce * _fillAmount);
  const float angular = _baseRotationForce * _fillAmount * spin;
  // Every body gets the same impulse, so light parts gain more speed than heavy ones. A charge of
  // 0 throws nothing.
  for (auto& part : _partsForPushing) {
    if (RigidBody* rb = part.get()) {
      rb->AddImpulse(impulse);
      rb->AddAngularImpulse(angular);
    }
  }
}

void Teleport::Register(TypeRegistry& r) {
  r.Register<Teleport>("Teleport")
      .Field("_ufoAnimator", &Teleport::_ufoAnimator)
      .Field("_basePushForce", &Teleport::_basePushForce)
      .Field("_baseRotationForce", &Teleport::_baseRotationForce)
      .Check([](const Teleport& t, DecodeContext& ctx) {
        const auto* stat = t.object().GetComponent<SubjectStatistic>();
        if (!stat || !stat->vehicle) ctx.Error("Teleport needs the SubjectStatistic's vehicle: the craft it removes");
        const auto* pusher = t.object().GetComponent<SubjectPusher>();
        if (!pusher || !pusher->ragdoll) ctx.Error("Teleport needs the SubjectPusher's ragdoll: the figure it moves");
      });
}
