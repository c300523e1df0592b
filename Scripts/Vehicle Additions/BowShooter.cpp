/*
 * Lets the player draw a shot body back with the pointer and launches the vehicle on release.
 * After a short pause, OnFrame leads through Grab, Draw and Shoot, guarded by _pressed and
 * _pushed. Grab fixes the rest position, Draw keeps _direction up to date from it, and Shoot turns
 * the last _direction into an impulse, so it relies on both having run.
 */
#include "Scripts/Vehicle Additions/BowShooter.h"

#include <algorithm>

#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Vehicle Additions/SelfLaunch.h"
#include "platform/core/Layers.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

using namespace hurtle;

// Grows with the square of the draw and stops at 1: half of kMaxDraw gives 0.25, not 0.5.
float BowShooter::Pull(Vec2 direction) { return std::min(direction.SqrLength() / (kMaxDraw * kMaxDraw), 1.f); }

void BowShooter::OnCreate() {
  _gameManager = GameManager::instance;
  _camera = Camera::Main(scene());
  _lineRenderer = GetComponent<LineRenderer>();
  _subjectPusher = GetComponent<SubjectPusher>();
}

void BowShooter::OnStart() { StartRoutine(WaitBeforeInput()); }

Routine BowShooter::WaitBeforeInput() {
  // The tap that chose the vehicle or closed a menu must not grab the bow.
  co_await WaitSeconds{kStartPause};
  _pauseIsOver = true;
}

Vec3 BowShooter::PointerInWorld() const {
  const Input* input = scene().GetService<Input>();
  Camera* cam = _camera.get();
  if (!cam) cam = Camera::Main(scene());
  // Without an input or a camera the last known point is kept, so the draw does not jump.
  if (!input || !cam) return _mousePosClick;
  return cam->ScreenToWorldPoint(Vec3(input->pointerPosition(), 0));
}

void BowShooter::OnFrame() {
  if (!_pauseIsOver) return;
  const Input* input = scene().GetService<Input>();
  if (!input) return;
  GameManager* gm = _gameManager.get();
  // The three checks run in this order so that a press which grabs the bow is also drawn in the
  // same frame, giving Shoot a _direction even for a very short tap.
  if (!_pressed && input->pointerDown() && !(gm && gm->IsPointerOverUIObject())) Grab();
  if (_pressed && !_pushed && input->pointerHeld()) Draw();
  if (_pressed && !_pushed && input->pointerUp()) Shoot();
}

void BowShooter::Grab() {
  _mousePosClick = PointerInWorld();
  PhysicsWorld* world = PhysicsWorld::Find(scene());
  if (!world) return;
  const int layer = Layers::NameToLayer("PressZone");
  // A negative layer could not be shifted into the mask below.
  if (layer < 0) return;
  RaycastHit hit = world->Raycast(_mousePosClick.xy(), {0, 0}, kRayLength, 1u << layer);
  RigidBody* shot = _rigidbodyToShoot.get();
  // Nothing has changed before this point except _mousePosClick, so a press that misses leaves the
  // hints showing and the next press can try again.
  if (!hit || !shot || !hit.collider->object().CompareTag("PressPosition")) return;
  _pressed = true;
  if (SceneObject* t = _textTake.get()) t->SetActive(false);
  if (SceneObject* a = _directionArrow.get()) a->SetActive(false);
  // Stored once, so the whole draw is measured from where the body was when grabbed.
  _rbPosition = Vec3(shot->position(), 0);
}

void BowShooter::Draw() {
  _mousePosClick = PointerInWorld();
  const Vec3 r = _rbPosition;
  Vec2 d{_mousePosClick.x - r.x, _mousePosClick.y - r.y};
  if (d.SqrLength() > kMaxDraw * kMaxDraw) d = d.Normalized() * kMaxDraw;
  const Vec2 end = r.xy() + d;
  // Points from the drawn end back to the rest position, against the pull: rest (0, 0) and an
  // unclamped pointer at (-3, -4) give (3, 4).
  _direction = r.xy() - end;
  if (LineRenderer* line = _lineRenderer.get()) {
    line->SetEnabled(true);
    line->SetPositionCount(2);
    line->SetPosition(0, {end.x, end.y, 0});
    line->SetPosition(1, {r.x, r.y, 0});
    line->startWidth = 1;
    line->endWidth = 0.1f;
    const Color c = PullColor(Pull(_direction));
    line->startColor = c;
    line->endColor = c;
  }
}

void BowShooter::Shoot() {
  if (LineRenderer* line = _lineRenderer.get()) line->SetEnabled(false);
  _pushed = true;
  GameManager* gm = _gameManager.get();
  if (AudioManager* a = gm ? gm->audioManager.get() : nullptr; a && !_shotSound.empty()) a->Play(_shotSound);
  // Comes before the impulses, since an impulse does not move a body that is not dynamic.
  if (SubjectPusher* current = gm ? gm->subjectPusher.get() : nullptr) current->SetDynamicAllSubjectParts(true);
  SubjectPusher* own = _subjectPusher.get();
  if (own) {
    const Vec2 impulse = _direction * _forceMultiplier;
    // Each tagged body gets the whole impulse, not a share, so a part with half the mass gains
    // twice the speed.
    for (auto& body : own->_allSubjectPartsRb)
      if (RigidBody* rb = body.get(); rb && rb->object().CompareTag("DeviceFlying")) rb->AddImpulse(impulse);
  }
  SelfLaunch::Announce(*this, gm, own, 2);
}

void BowShooter::Register(TypeRegistry& r) {
  r.Register<BowShooter>("BowShooter")
      .Field("_rigidbodyToShoot", &BowShooter::_rigidbodyToShoot)
      .Field("_textTake", &BowShooter::_textTake)
      .Field("_directionArrow", &BowShooter::_directionArrow)
      .Field("_forceMultiplier", &BowShooter::_forceMultiplier)
      .Field("_shotSound", &BowShooter::_shotSound)
      .Check([](const BowShooter& b, DecodeContext& ctx) {
        // Reported as a data error because Grab gives up without a shot body, and the bow would
        // simply never respond.
        if (!b._rigidbodyToShoot) ctx.Error("BowShooter._rigidbodyToShoot: needs the shot body the draw is measured from");
        if (!b.object().GetComponent<LineRenderer>())
          ctx.Error("BowShooter needs a LineRenderer on its own object for the pull line");
      });
}
