/*
 * Sets off ready-made charges one tap at a time. OnStart copies the template into a pool, OnFrame
 * takes the next copy for each accepted tap, and _usedExplosions is both the index into the pool
 * and the count shown on the label. ClearPool hands the copies to a delayed removal and runs after
 * the charges are spent or when the component is disabled, whichever comes first.
 */
#include "Scripts/Vehicle Additions/DynamiteClicker.h"

#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Vehicle Additions/SelfLaunch.h"
#include "platform/anim/Animator.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/WorldText.h"

using namespace hurtle;

void DynamiteClicker::OnCreate() {
  // This override replaces the explosion's, so the base setup has to be called explicitly.
  Explosion::OnCreate();
  _camera = Camera::Main(scene());
  _textAnimator = GetComponent<Animator>();
}

void DynamiteClicker::OnStart() {
  // Must come before MakePool, which creates this many copies.
  if (_explosionsAmount <= 0) _explosionsAmount = 1;
  if (SceneObject* t = _textObject.get()) t->SetActive(true);
  if (GameManager* gm = _gameManager.get()) _subjectPusher = gm->subjectPusher;
  if (_templateExplosion) MakePool(*_templateExplosion);
}

void DynamiteClicker::MakePool(const Template& templateExplosion) {
  _poolList.clear();
  for (int i = 0; i < _explosionsAmount; ++i) _poolList.push_back(templateExplosion.Instantiate(scene()));
}

void DynamiteClicker::OnDisable() { ClearPool(); }

void DynamiteClicker::ClearPool() {
  if (_poolList.empty()) return;
  // The charges stand at the scene root and outlive the subject, so the game manager times their
  // removal: a routine of this component would end with it.
  Component* runner = _gameManager.get();
  if (runner && runner->isActiveAndEnabled()) {
    // Moving the list gives the routine its own handles, so they stay valid after this component
    // is gone.
    runner->StartRoutine(DestroyAfter(std::move(_poolList), kPoolLifetime));
  } else {
    for (auto& o : _poolList)
      if (SceneObject* p = o.get()) p->Destroy();
  }
  _poolList.clear();
}

Routine DynamiteClicker::DestroyAfter(std::vector<Ref<SceneObject>> objects, float seconds) {
  co_await WaitSeconds{seconds};
  for (auto& o : objects)
    if (SceneObject* p = o.get()) p->Destroy();
}

void DynamiteClicker::OnFrame() {
  const Input* input = scene().GetService<Input>();
  if (_isExploded || !input || !input->pointerDown()) return;
  Camera* cam = _camera.get();
  if (!cam) cam = Camera::Main(scene());
  if (cam) _mousePosClick = cam->ScreenToWorldPoint(Vec3(input->pointerPosition(), 0));
  // With three charges, taps one to three explode and the fourth ends here. The test stands before
  // the one for UI, so that closing tap counts wherever it lands.
  if (_usedExplosions >= _explosionsAmount) {
    _isExploded = true;
    ClearPool();
    return;
  }
  GameManager* gm = _gameManager.get();
  if (gm && gm->IsPointerOverUIObject()) return;
  _mousePosClick.z = 0;
  // Read before the counter goes up, so the first tap takes copy 0. Without a template the pool is
  // empty and the handle stays null.
  _explosion = _usedExplosions < static_cast<int>(_poolList.size()) ? _poolList[_usedExplosions] : Ref<SceneObject>();
  _usedExplosions += 1;
  if (SceneObject* t = _textObject.get()) t->transform().SetPosition(Vec3(_mousePosClick.x, _mousePosClick.y - 1.5f, 0));
  // A single charge needs no counting, so its label is blank; with three, the first tap shows 1.
  if (WorldText* label = _labelText.get()) label->SetText(_explosionsAmount == 1 ? "" : std::to_string(_usedExplosions));
  if (Animator* a = _textAnimator.get()) a->SetTrigger("Hide");
  if (SceneObject* e = _explosion.get()) e->transform().SetPosition(Vec3(_mousePosClick.x, _mousePosClick.y, 0));
  // The parts are made dynamic before the charge goes off, since a body that isn't dynamic
  // wouldn't be moved by the blast.
  if (SubjectPusher* p = _subjectPusher.get()) p->SetDynamicAllSubjectParts(true);
  ExplodeTemplate(_explosion);
  SelfLaunch::Announce(*this, gm, _subjectPusher.get(), 2);
}

void DynamiteClicker::Register(TypeRegistry& r) {
  r.Register<DynamiteClicker>("DynamiteClicker")
      .Base<Explosion>()
      .Field("_templateExplosion", &DynamiteClicker::_templateExplosion)
      .Field("_textObject", &DynamiteClicker::_textObject)
      .Field("_labelText", &DynamiteClicker::_labelText)
      .Field("_explosionsAmount", &DynamiteClicker::_explosionsAmount)
      .Check([](const DynamiteClicker& d, DecodeContext& ctx) {
        if (!d._templateExplosion) ctx.Error("DynamiteClicker._templateExplosion: needs the template of one charge");
      });
}
