/*
 * Keeps a subject hanging as kinematic bodies, launches it with a push and motors that gain speed,
 * then watches for the ragdoll to come to rest. StartAllSubjectActions drives the launch and arms
 * the rest test two seconds later. From then on OnStep speeds up the wheels until a weak hit, a
 * stopper or the end of the push calls StopMotor. OnFrame samples the ragdoll's bodies while the
 * test is armed and raises OnZeroRagdollSpeed, on which SubjectStatistic closes the push.
 */
#include "Scripts/Subjects/SubjectPusher.h"

#include <algorithm>

#include "Scripts/GameManager.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Vehicle Additions/MotorStopper.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

Callback<> SubjectPusher::OnZeroRagdollSpeed;

namespace {
template <class T>
std::vector<Ref<T>> Refs(const std::vector<T*>& in) {
  return {in.begin(), in.end()};
}
}  // namespace

void SubjectPusher::OnCreate() {
  _headRigidbody = _headTransform ? _headTransform->GetComponent<RigidBody>() : nullptr;
  _allSubjectPartsRb = Refs(GameManager::GetAllChildren<RigidBody>(object(), false));
  if (SceneObject* r = ragdoll.get()) {
    _allRagdollsHinges = Refs(GameManager::GetAllChildren<HingeJoint>(*r, false));
    _ragdollPartStatistics = Refs(GameManager::GetAllChildren<PartStatistic>(*r, false));
    ragdollParts = Refs(GameManager::GetAllChildren<RigidBody>(*r, false));
  }
  // Entry i belongs to hinge i, so both lists must keep the same length and order.
  _allAngleSavedLimits.assign(_allRagdollsHinges.size(), AngleLimits{});
}

void SubjectPusher::OnEnable() {
  // The callbacks are static and outlive this component, and the lambdas hold `this`, so OnDisable
  // has to remove them.
  _weakHitListener = PartStatistic::OnWeakRagdollHit.Add([this] { StopMotor(); });
  _stopperListener = MotorStopper::OnStopperCollide.Add([this] { StopMotor(); });
}

void SubjectPusher::OnDisable() {
  PartStatistic::OnWeakRagdollHit.Remove(_weakHitListener);
  MotorStopper::OnStopperCollide.Remove(_stopperListener);
}

void SubjectPusher::OnStart() {
  SetDynamicAllSubjectParts(false);  // the subject hangs where it was placed
  if (SceneObject* arrow = _directionArrow.get()) arrow->SetActive(true);
}

void SubjectPusher::OnDestroy() { _canAccelerateMotors = false; }

void SubjectPusher::StartAllSubjectActions(float forcePercent) {
  // Right after the launch the ragdoll may still be slow; testing at once could take that for
  // rest.
  StartRoutine(DelayToTestZeroSpeed(true, 2));
  // Kinematic bodies do not respond to forces, so this comes before the push.
  SetDynamicAllSubjectParts(true);
  float p = forcePercent * 0.5f + 0.5f;  // an empty bar still gives half strength
  PushParts(p);
  StartMotors(p);
}

// With an arrow the force follows its right axis and has a fixed size; without one a random amount
// is added. For a multiplier of 400, r = 150 and p = 0.5 each part gets 275 times d.
void SubjectPusher::PushParts(float p) {
  Vec2 d;
  float r;
  if (SceneObject* arrow = _directionArrow.get()) {
    d = arrow->transform().right();
    arrow->SetActive(false);
    r = 0;
  } else {
    d = _defaultForceDirection;
    r = Random::Range(-50.f, 150.f);
  }
  for (auto& body : _partsForPushing)
    if (RigidBody* rb = body.get()) rb->AddForce(d * ((r + _forceMultiplier) * p));
}

void SubjectPusher::StartMotors(float p) {
  _canAccelerateMotors = true;
  // OnStep aims for 10000 times this value: p = 1 on a wheel of size 2 gives 5000, so bigger
  // wheels turn slower. The size must not be zero.
  _motorPercent = p / _wheelSize;
  _jointMotor.speed = _startMotorSpeed;
  _jointMotor.maxTorque = 100000;
  ApplyMotor();
}

void SubjectPusher::ApplyMotor() {
  for (auto& h : _hingeJoints2D) {
    if (HingeJoint* hinge = h.get()) {
      hinge->SetMotor(JointMotor{_jointMotor.speed, _jointMotor.maxTorque});
      hinge->SetUseMotor(true);
    }
  }
}

void SubjectPusher::OnStep() {
  if (!_canAccelerateMotors) return;
  float t = math::Clamp01(time().fixedDeltaTime() / 6.f);
  // Closes a fixed share of the remaining gap, so the gain shrinks as the target nears. With steps
  // of 0.02 s, going from 0 to 10000, the first step adds about 33.
  _jointMotor.speed += (_motorPercent * 10000.f - _jointMotor.speed) * t;
  ApplyMotor();
}

void SubjectPusher::StopMotor() {
  // If this stayed set, the next physics step would call ApplyMotor and switch the motors on
  // again.
  _canAccelerateMotors = false;
  for (auto& h : _hingeJoints2D)
    if (HingeJoint* hinge = h.get()) hinge->SetUseMotor(false);
}

void SubjectPusher::SetDynamicAllSubjectParts(bool isDynamic) {
  for (auto& body : _allSubjectPartsRb)
    if (RigidBody* rb = body.get()) rb->SetBodyType(isDynamic ? BodyType::Dynamic : BodyType::Kinematic);
}

void SubjectPusher::BlockAllSubjectParts(bool isBlocked) {
  for (auto& body : _allSubjectPartsRb)
    if (RigidBody* rb = body.get()) rb->SetConstraints(isBlocked ? RigidBodyConstraints::FreezeAll : RigidBodyConstraints::None);
}

void SubjectPusher::SaveAndBlockAllHingeLimits() {
  for (std::size_t i = 0; i < _allRagdollsHinges.size(); ++i) {
    if (HingeJoint* h = _allRagdollsHinges[i].get()) {
      JointAngleLimits l = h->limits();
      _allAngleSavedLimits[i] = {l.min, l.max};
      // Equal limits leave the hinge no room to turn, which stiffens the ragdoll in its pose.
      h->SetLimits({0, 0});
    }
  }
  _hingesBlocked = true;
}

void SubjectPusher::RestoreAllHingeLimits() {
  // Before any save the stored limits are zeros, and writing them would lock the hinges.
  if (!_hingesBlocked) return;
  for (std::size_t i = 0; i < _allRagdollsHinges.size(); ++i)
    if (HingeJoint* h = _allRagdollsHinges[i].get()) h->SetLimits({_allAngleSavedLimits[i].lower, _allAngleSavedLimits[i].upper});
  _hingesBlocked = false;
}

Routine SubjectPusher::DelayToTestZeroSpeed(bool canTest, float delayTime) {
  co_await WaitSeconds{delayTime};
  _canTestRagdollZeroSpeed = canTest;
}

void SubjectPusher::OnFrame() {
  if (!_canTestRagdollZeroSpeed || !_headRigidbody) {
    // Makes the next arming start with empty tracks and a fresh time limit.
    _trackedSince = -1;
    return;
  }
  // Has to run first: it sets _trackedSince on the first armed frame and gives each live body the
  // sample that BodyAtRest reads.
  TrackRagdollStillness();
  if (time().time() - _trackedSince >= _longestRestTestSeconds) {
    Log::Info("the push ended {} s after its rest test began, the figure still moving",
              static_cast<int>(_longestRestTestSeconds));
  } else {
    for (std::size_t i = 0; i < ragdollParts.size(); ++i)
      if (!BodyAtRest(i)) return;
    for (auto& part : _ragdollPartStatistics)
      if (PartStatistic* ps = part.get(); ps && ps->ActionStarted()) return;
  }
  // Disarming before the event keeps it to one call per arming, since the next frame returns
  // early.
  _canTestRagdollZeroSpeed = false;
  StopMotor();
  OnZeroRagdollSpeed.Invoke();
}

void SubjectPusher::TrackRagdollStillness() {
  const float now = time().time();
  if (_trackedSince < 0) {
    _trackedSince = now;
    _bodyTracks.assign(ragdollParts.size(), {});
  }
  for (std::size_t i = 0; i < ragdollParts.size(); ++i) {
    RigidBody* rb = ragdollParts[i].get();
    if (!rb) continue;
    auto& track = _bodyTracks[i];
    // The new sample goes in before old ones are dropped, so the loop always stops at it and the
    // track is never empty. At time 10 with a window of 1 s, samples older than 9 go.
    track.push_back({now, rb->position(), rb->rotation()});
    while (track.front().time < now - _stillWindow) track.pop_front();
  }
}

bool SubjectPusher::BodyAtRest(std::size_t index) const {
  RigidBody* rb = ragdollParts[index].get();
  // A body that is gone counts as resting, or it would hold up the end of the push.
  if (!rb || rb->velocity().Length() <= _speedValueToStop) return true;
  // A fast body cannot pass until a whole window has been recorded; a few samples would span
  // almost no distance.
  if (time().time() - _trackedSince < _stillWindow) return false;
  const auto& track = _bodyTracks[index];
  Vec2 low = track.front().position, high = low;
  float lowest = track.front().rotation, highest = lowest;
  for (const BodySample& s : track) {
    low = {std::min(low.x, s.position.x), std::min(low.y, s.position.y)};
    high = {std::max(high.x, s.position.x), std::max(high.y, s.position.y)};
    lowest = std::min(lowest, s.rotation);
    highest = std::max(highest, s.rotation);
  }
  // Compares the extent of the movement, not the path length: shaking between x = 3.0 and 3.2
  // passes, drifting from 3.0 to 3.3 does not.
  return high.x - low.x <= _stillReach && high.y - low.y <= _stillReach && highest - lowest <= _stillTurnDegrees;
}

void SubjectPusher::Register(TypeRegistry& r) {
  r.Register<SubjectPusher>("SubjectPusher")
      .Field("ragdoll", &SubjectPusher::ragdoll)
      .Field("_headTransform", &SubjectPusher::_headTransform)
      .Field("firepoint", &SubjectPusher::firepoint)
      .Field("_partsForPushing", &SubjectPusher::_partsForPushing)
      .Field("_directionArrow", &SubjectPusher::_directionArrow)
      .Field("_forceMultiplier", &SubjectPusher::_forceMultiplier)
      .Field("_hingeJoints2D", &SubjectPusher::_hingeJoints2D)
      .Field("_startMotorSpeed", &SubjectPusher::_startMotorSpeed)
      .Field("_wheelSize", &SubjectPusher::_wheelSize);
}
