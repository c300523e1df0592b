/*
 * Flies the subject by joystick until the fuel runs out or the engine is stopped. Joystick reports
 * arrive in JoystickMoving, which stores direction and touch, burns fuel and updates sound, smoke
 * and fill bar; OnStep turns the stored direction into impulses. The first touch starts the engine
 * and launches the subject. A broken jetpack joint, an explosion, an empty tank or a designer
 * event all end in StopEngine, after which OnStep pushes no more.
 */
#include "Scripts/Vehicle Additions/RocketEngine.h"

#include <cmath>

#include "Scripts/Controls/FillBarCanvas.h"
#include "Scripts/Controls/JoystickCanvas.h"
#include "Scripts/GameManager.h"
#include "Scripts/Items/JetpackExplosion.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Vehicle Additions/JetpackConnectionTester.h"
#include "Scripts/Vehicle Additions/SelfLaunch.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"

using namespace hurtle;

namespace {
AudioManager* Audio(const Ref<GameManager>& gm) { return gm ? gm->audioManager.get() : nullptr; }
}  // namespace

void RocketEngine::OnCreate() {
  _gameManager = GameManager::instance;
  if (GameManager* gm = _gameManager.get()) {
    if (SceneObject* c = gm->_canvasJoystick.get()) _joystickCanvas = c->GetComponentInChildren<JoystickCanvas>(true);
    if (SceneObject* c = gm->_canvasFillBar.get()) _fillBarCanvas = c->GetComponentInChildren<FillBarCanvas>(true);
  }
  _flightTimer = _timeFuel;
  if (AudioManager* a = Audio(_gameManager)) {
    // The sound is only prepared here, silent, looping and at its start volume; the first touch of
    // the joystick plays it.
    a->Stop(_engineSound);
    a->SetLoop(_engineSound, true);
    a->ChangeVolume(_engineSound, _startVolume);
  }
}

void RocketEngine::OnEnable() {
  if (JoystickCanvas* j = _joystickCanvas.get()) {
    // The source is remembered next to its listener id, so OnDisable removes the listener from the
    // same object that issued it.
    _listenedJoystick = j;
    _joystickListener = j->OnJoystickMove.Add([this](Vec2 d, bool touched) { JoystickMoving(d, touched); });
  }
  if (JetpackConnectionTester* t = _jetpackConnectionTester.get()) {
    _listenedTester = t;
    _testerListener = t->OnJointsDestroyed.Add([this] { StopEngine(); });
  }
  if (JetpackExplosion* e = _jetpackExplosion.get()) {
    _listenedExplosion = e;
    _explosionListener = e->OnExploded.Add([this] { StopEngine(); });
  }
}

void RocketEngine::OnDisable() {
  if (JoystickCanvas* j = _listenedJoystick.get()) j->OnJoystickMove.Remove(_joystickListener);
  if (JetpackConnectionTester* t = _listenedTester.get()) t->OnJointsDestroyed.Remove(_testerListener);
  if (JetpackExplosion* e = _listenedExplosion.get()) e->OnExploded.Remove(_explosionListener);
  // Forgetting the sources means another disable without a new subscription has no stale ids to
  // remove.
  _listenedJoystick.reset();
  _listenedTester.reset();
  _listenedExplosion.reset();
}

void RocketEngine::OnStart() {
  if (GameManager* gm = _gameManager.get()) {
    _subjectPusher = gm->subjectPusher;
    if (SceneObject* bar = gm->_canvasFillBar.get()) bar->SetActive(true);
  }
}

void RocketEngine::JoystickMoving(Vec2 d, bool touched) {
  const float dt = time().deltaTime();
  _direction = d;
  _joystickTouched = touched;
  // Letting go doesn't clear this latch, so later touches neither restart the sound nor announce a
  // second launch.
  if (!_startedMoving && touched) {
    _startedMoving = true;
    if (AudioManager* a = Audio(_gameManager)) a->PlaySingle(_engineSound);
    PrepareNextPush();
  }
  AudioManager* audio = Audio(_gameManager);
  if (touched) {
    // Each touched report costs one frame's time, so fuel lasts _timeFuel game seconds of touching
    // when the joystick reports once a frame. Gliding without touch costs nothing.
    _flightTimer -= dt;
    // The larger component with its sign (x on a tie): 2/3 full down or left, 4/3 full up or right.
    const float c = std::fabs(d.x) >= std::fabs(d.y) ? d.x : d.y;
    // A stick at (0.3, -0.9) gives c = -0.9 and so a pitch of 0.7.
    if (audio) audio->ChangePitch(_engineSound, c / 3 + 1);
    ChangeParticlesState(true);
  } else {
    if (audio) audio->ChangePitch(_engineSound, 1);
    ChangeParticlesState(false);
  }
  if (_flightTimer <= 0) {
    StopEngine();
  } else if (GameManager* gm = _gameManager.get()) {
    SceneObject* bar = gm->_canvasFillBar.get();
    // The bar shows the share of fuel left: 3 of 4 seconds fill it to 0.75. The load check keeps
    // _timeFuel above 0, so the division holds.
    if (bar && bar->activeSelf())
      if (FillBarCanvas* fill = _fillBarCanvas.get()) fill->SetFill(_flightTimer / _timeFuel);
  }
  // Smoke is switched once, after the report has settled its state. If the tank has just run dry,
  // StopEngine has already done it and this call finds no change.
  ParticlesShow();
}

void RocketEngine::PrepareNextPush() {
  GameManager* gm = _gameManager.get();
  SubjectPusher* pusher = _subjectPusher.get();
  SelfLaunch::WakeParts(gm, pusher);
  SelfLaunch::Announce(*this, gm, pusher, 5);
}

void RocketEngine::OnStep() {
  // Thrust needs all three: a launch, a running engine and a finger on the stick. The last
  // reported direction is used again at each step until a new report comes.
  if (!_startedMoving || !_jetpackIsActive || !_joystickTouched) return;
  // The quotient is kept: with several steps between two reports the sideways push halves again
  // at every step, until the next report brings a fresh vector.
  if (_compensateGravity) _direction.x = _direction.x / _compensateAmount;
  // With a multiplier of 20, a direction of (0.5, 1) and a divisor of 2, the first step pushes
  // with (5, 20) and the next with (2.5, 20).
  const Vec2 impulse{_forceMultilplier * _direction.x, _forceMultilplier * _direction.y};
  // Each point gets the full impulse rather than a share of it, so adding a point to the list
  // raises the total thrust.
  for (auto& point : _forcePoints)
    if (RigidBody* rb = point.get()) rb->AddImpulse(impulse);
}

void RocketEngine::StopEngine() {
  _jetpackIsActive = false;
  if (GameManager* gm = _gameManager.get()) gm->EnableSubjectControl(ActiveControl::empty, 0);
  if (AudioManager* a = Audio(_gameManager)) a->FadeOut(_engineSound, 0.3f);
  ChangeParticlesState(false);
  // The joint and explosion callbacks don't pass through JoystickMoving, so the smoke has to be
  // switched off right here.
  ParticlesShow();
}

void RocketEngine::ChangeParticlesState(bool state) {
  // Reports repeat the same state while the stick is held; ignoring repeats keeps the smoke from
  // being started anew each time.
  if (state == _stateParticlesSmoke) return;
  _stateParticlesSmoke = state;
  _particlesStateChanged = true;
}

void RocketEngine::ParticlesShow() {
  if (!_particlesStateChanged) return;
  // Cleared before the null test, so an engine without smoke simply drops the change.
  _particlesStateChanged = false;
  ParticleSystem* smoke = _particleEngineSmoke.get();
  if (!smoke) return;
  if (_stateParticlesSmoke) smoke->Play();
  else smoke->Stop();
}

void RocketEngine::Register(TypeRegistry& r) {
  r.Register<RocketEngine>("RocketEngine")
      .Field("_forcePoints", &RocketEngine::_forcePoints)
      .Field("_jetpackConnectionTester", &RocketEngine::_jetpackConnectionTester)
      .Field("_jetpackExplosion", &RocketEngine::_jetpackExplosion)
      .Field("_particleEngineSmoke", &RocketEngine::_particleEngineSmoke)
      .Field("_forceMultilplier", &RocketEngine::_forceMultilplier)
      .Field("_timeFuel", &RocketEngine::_timeFuel)
      .Field("_compensateGravity", &RocketEngine::_compensateGravity)
      .Field("_compensateAmount", &RocketEngine::_compensateAmount)
      .Field("_engineSound", &RocketEngine::_engineSound)
      .Field("_startVolume", &RocketEngine::_startVolume)
      .Operation("StopEngine", &RocketEngine::StopEngine)
      .Check([](const RocketEngine& e, DecodeContext& ctx) {
        // Empty entries are allowed, as OnStep skips them, but a list with nothing in it or only
        // empty entries is an error.
        bool any = false;
        for (auto& p : e._forcePoints) any = any || static_cast<bool>(p);
        if (!any) ctx.Error("RocketEngine._forcePoints: needs at least one rigid body to push");
        // Written as a negation so that NaN is refused as well as zero and negative values.
        if (!(e._timeFuel > 0)) ctx.Error("RocketEngine._timeFuel: must be more than 0 seconds of fuel");
        // The divisor is used only when compensation is on, so a zero is accepted otherwise.
        if (e._compensateGravity && e._compensateAmount == 0)
          ctx.Error("RocketEngine._compensateAmount: the divisor of the sideways thrust must not be 0");
      });
}
