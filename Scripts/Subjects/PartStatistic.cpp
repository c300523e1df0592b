/*
 * Turns the collisions of one body part into tint, sound, fractures, coins and statistics.
 * OnCollisionBegin filters by tag, keeps the contact counts on the game manager and hands the
 * speed to MakeHit, which sorts it by thresholds into fracture, strong hit or weak hit. The pay
 * methods read the same speed from _collisionSpeed, so it must be stored before MakeHit runs. Two
 * flags, re-armed by routines, space out fractures and strong hits, and tweens move colour fields
 * that OnFrame copies to the materials.
 */
#include "Scripts/Subjects/PartStatistic.h"

#include <algorithm>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/Subjects/CoinLabelSpread.h"
#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/SpriteRef.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/render/CameraShake.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/WorldText.h"

using namespace hurtle;

// Shared by all body parts: a listener hears of a blow to whichever part took it.
Callback<> PartStatistic::OnBoneBreaking;
Callback<> PartStatistic::OnWeakRagdollHit;
Callback<> PartStatistic::OnRagdollIsOnAir;

namespace {
// Compares the squared length, so a colour counts as gone once its length is below 0.00001.
bool IsZero(Color c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f; }
constexpr const char* kExtColor = "_ExtColor";
}  // namespace

void PartStatistic::OnCreate() {
  _gameManager = GameManager::instance;
  if (SceneObject* box = _textCoinsContainer.get()) {
    _textCoins = box->GetComponentInChildren<WorldText>(true);
    if (WorldText* label = _textCoins.get()) {
      // Kept because ShowLabel overwrites the label's size; scaling from the current size would
      // add up from one payment to the next.
      _labelBaseSize = label->size;
      // A dark rim keeps the gold readable over sky, ground and the figure alike.
      label->outline = Color(0.12f, 0.07f, 0.02f, 0.9f);
    }
    _textCoinsAnimator = box->GetComponentInChildren<Animator>(true);
  }
  _partSpriteRef = GetComponent<SpriteRef>();
  if (SpriteRef* ref = _partSpriteRef.get()) {
    _partSpriteRenderer = ref->spr;
    _partBoneBreakingObject = ref->objFracture;
    if (SceneObject* overlay = ref->objFracture.get()) _partBoneBreakingRenderer = overlay->GetComponent<SpriteRenderer>();
  }
}

void PartStatistic::OnEnable() {
  _fireListener = FireButton::OnFireButtonChange.Add([this](bool r, float f) { SetFlagCanMakeFracture(r, f); });
}

void PartStatistic::OnDisable() { FireButton::OnFireButtonChange.Remove(_fireListener); }

// The tweens write to fields of this part through captured pointers, so they are ended with it.
void PartStatistic::OnDestroy() {
  _canMakeFracture = false;
  _colorTween.Kill();
  _boneBreakingTween.Kill();
}

// Both arguments are ignored: any change of the fire button allows a fracture again.
void PartStatistic::SetFlagCanMakeFracture(bool, float) { _canMakeFracture = true; }

void PartStatistic::OnCollisionBegin(const Collision& c) {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  if (c.CompareTag("Device")) {
    gm->collisionsWithVehicle += 1;
    // Taken off the speed in MakeHit when the tint is worked out; the thresholds and the pay still
    // use the full speed.
    _minusToDeviceSpeedDamage = 7;
  }
  if (c.CompareTag("Ragdoll")) return;  // touching body parts count for nothing
  _collisionSpeed = c.relativeSpeed();
  // OnCollisionEnd leaves out the same two tags, Ragdoll and DeviceFlying; the conditions must
  // change together or the count drifts.
  if (!c.CompareTag("DeviceFlying")) gm->collisionAmountInMoment += 1;
  // A vehicle has to hit harder to break a bone. With a fracture speed of 20 and an addition of 5,
  // a blow of 22 clears the flag, so MakeHit pays it as a hit instead of a fracture.
  if (c.CompareTag("Device") && _collisionSpeed < _fractureSpeed + _additionToDevicesSpeedDamage)
    _canMakeFracture = false;
  if (c.CompareTag("DeviceNotDamagable") || c.CompareTag("Projectile")) {
    gm->collisionsWithVehicle += 1;
    _canMakeFracture = false;
  }
  MakeHit(_collisionSpeed);
}

void PartStatistic::OnCollisionEnd(const Collision& c) {
  // The other side may be gone by now; its tag stays on the report.
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  if (!c.CompareTag("Ragdoll") && !c.CompareTag("DeviceFlying")) gm->collisionAmountInMoment -= 1;
  if (c.CompareTag("Device")) {
    // The value before the decrement shows whether this contact was the last one.
    int before = gm->collisionsWithVehicle;
    gm->collisionsWithVehicle -= 1;
    if (before == 1) StartRoutine(AccumulateTimeBeforeCheckRagdollIsOnAir(1));  // the last vehicle contact ended
  }
  if (c.CompareTag("DeviceNotDamagable")) gm->collisionsWithVehicle -= 1;
}

// The count is checked again after the wait, since a new vehicle contact may have begun meanwhile.
Routine PartStatistic::AccumulateTimeBeforeCheckRagdollIsOnAir(float seconds) {
  co_await WaitSeconds{seconds};
  GameManager* gm = _gameManager.get();
  if (!gm || gm->collisionsWithVehicle != 0) co_return;
  OnRagdollIsOnAir.Invoke();
  if (SubjectPusher* p = gm->subjectPusher.get()) p->RestoreAllHingeLimits();
}

void PartStatistic::SetTint(Color c) {
  if (SpriteRenderer* r = _partSpriteRenderer.get()) r->material().SetColor(kExtColor, c);
}

void PartStatistic::SetOverlayColor(Color c) {
  // The overlay's own material colour, as the tint is the body part's.
  if (SpriteRenderer* r = _partBoneBreakingRenderer.get()) r->material().SetColor("_Color", c);
}

// The steps are separate tests, not one chain, so a single blow can pass several. With thresholds
// of 5, 10 and 20, a speed of 12 gives a tint, a damage entry, a camera kick, a strong hit and the
// start of the action time.
void PartStatistic::MakeHit(float v) {
  GameManager* gm = _gameManager.get();
  // 1. Tint, fading out in 1 s.
  _damageColor = Color((v - _minusToDeviceSpeedDamage) / _hitColoringAmount, 0.1f, 0, 1);
  SetTint(_damageColor);
  // The old fade has to end first, or two tweens would write the same colour.
  _colorTween.Kill();
  _colorTween = Tweens::Of(scene()).To(
      *this, [this] { return _damageColor; }, [this](Color c) { _damageColor = c; }, Color(0, 0, 0, 0), 1.f);
  // 2. Fracture speed.
  if (v >= _fractureSpeed) {
    OnRagdollIsOnAir.Invoke();
    if (_canMakeFracture) {
      // MakeFracture checks the flag itself, so the flag may be cleared only after this call.
      MakeFracture();
      StartRoutine(AllowFractureAfter(gm ? gm->TimeBetweenFractures() : 2.f));
      _canMakeFracture = false;
      PayForFracture();
    } else {
      // A blow of fracture speed while fractures are blocked still pays as a hit, without asking
      // _canMakeHit.
      OnWeakRagdollHit.Invoke();
      if (gm) gm->recordHitsAmount += 1;
      PayForHit();
    }
  }
  // 3.
  if (v >= _strongHitSpeed && gm) gm->allDamagesPerPush.push_back(v);
  // The picture jolts with strong blows, harder the harder they are.
  if (v >= _strongHitSpeed) CameraShake::KickMain(scene(), std::min(0.55f, 0.12f + (v - _strongHitSpeed) * 0.025f));
  // 4. Strong hit.
  if (v >= _strongHitSpeed && v < _fractureSpeed) {
    OnRagdollIsOnAir.Invoke();
    OnWeakRagdollHit.Invoke();
    if (_canMakeHit) {
      // Further strong hits in the pause still reach the listeners and the damage list, but bring
      // no sound, record or coins.
      _canMakeHit = false;
      StartRoutine(AllowHitAfter(gm ? gm->TimeBetweenHits() : 0.5f));
      if (gm && gm->audioManager) gm->audioManager->Play("punch_01", Random::Range(0.7f, 1.f));
      if (gm) gm->recordHitsAmount += 1;
      PayForHit();
    }
  }
  // 5. Weak hit: a sound only.
  if (v >= _weakHitSpeed && v < _strongHitSpeed && gm && gm->audioManager)
    gm->audioManager->Play("punch_01", Random::Range(0.5f, 0.7f));
  // 6. In action.
  if (v >= _weakHitSpeed) {
    // Each blow of at least weak speed starts the action time over.
    _currentTime = 0;
    _actionStarted = true;
    if (gm && gm->canUnblockHingesByForce)
      if (SubjectPusher* p = gm->subjectPusher.get()) p->RestoreAllHingeLimits();
  }
}

Routine PartStatistic::AllowFractureAfter(float seconds) {
  co_await WaitSeconds{seconds};
  _canMakeFracture = true;
}

Routine PartStatistic::AllowHitAfter(float seconds) {
  co_await WaitSeconds{seconds};
  _canMakeHit = true;
}

void PartStatistic::MakeFracture() {
  if (!_canMakeFracture) return;
  GameManager* gm = _gameManager.get();
  if (gm && gm->audioManager) gm->audioManager->Play("fracture_01", Random::Range(0.8f, 1.1f));
  OnBoneBreaking.Invoke();
  if (gm) gm->recordBoneBreakingAmount += 1;
  // Switched on before the mark is made, as the mark hangs below this object.
  if (SceneObject* overlay = _partBoneBreakingObject.get()) overlay->SetActive(true);
  LeaveFractureMark();
  _boneBreakingColor = Color(1, 1, 1, 1);
  _boneBreakingTween.Kill();
  _boneBreakingTween = Tweens::Of(scene()).To(
      *this, [this] { return _boneBreakingColor; }, [this](Color c) { _boneBreakingColor = c; }, Color(0, 0, 0, 0), 5.f);
}

void PartStatistic::LeaveFractureMark() {
  // The white crack fades within seconds; a dark copy of it, a little wider, stays under it on
  // the part for the rest of the push, so a broken bone can still be seen at the results.
  SpriteRenderer* crack = _partBoneBreakingRenderer.get();
  // One mark per part: a later fracture shows the white crack again over the same mark.
  if (!crack || _fractureMark) return;
  SceneObject* mark = scene().CreateObject("FractureMark", &crack->object());
  mark->transform().SetLocalScale({1.25f, 1.15f, 1});
  auto* r = mark->AddComponent<SpriteRenderer>();
  r->shape = crack->shape;
  r->points = crack->points;
  r->size = crack->size;
  r->color = Color::Bytes(70, 22, 18, 230);
  // One step below the crack, so the white stays on top while it fades.
  r->sortingOrder = crack->sortingOrder - 1;
  _fractureMark = r;
}

namespace {
// The coins of a blow grow with its speed above a threshold. A body flung by an absurd force reports
// absurd speeds; the excess is capped (no real blow comes near it) so that the pay stays a number.
constexpr float kMaxPaidExcessSpeed = 1000.f;
// The cap comes before the conversion, as an oversized float doesn't fit an int. Fractions are
// dropped: a speed of 27.9 over a threshold of 20 pays 7.
int PaidExcess(float speed, float threshold) {
  return static_cast<int>(std::min(speed - threshold, kMaxPaidExcessSpeed));
}
}  // namespace

// With a price of 50 and an excess of 7 the part earns 57, which goes to the push's total, the
// player's coins and the label alike.
void PartStatistic::PayForFracture() {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  int earned = gm->PriceForBoneBreaking;
  if (_collisionSpeed > _fractureSpeed) earned += PaidExcess(_collisionSpeed, _fractureSpeed);
  gm->CoinsForBoneBreakingPerPushAmount += earned;
  gm->AddPlayerCoins(earned);
  ShowLabel(earned);
}

void PartStatistic::PayForHit() {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  int earned = gm->PriceForStrongHit;
  // The excess is paid only between the two thresholds; a blow of fracture speed that ends up here
  // earns the bare hit price.
  if (_collisionSpeed > _strongHitSpeed && _collisionSpeed < _fractureSpeed)
    earned += PaidExcess(_collisionSpeed, _strongHitSpeed);
  gm->CoinsForHitsPerPushAmount += earned;
  gm->AddPlayerCoins(earned);
  ShowLabel(earned);
}

void PartStatistic::ShowLabel(int earned) {
  SceneObject* box = _textCoinsContainer.get();
  if (!box) return;
  Vec3 at = transform().position();
  if (WorldText* label = _textCoins.get()) {
    label->SetText("+" + std::to_string(earned));
    // Text and size must both be set before Place, which measures the label by them. Seven coins
    // give about 1.47 times the base size.
    label->size = CoinLabelSpread::SizeFor(earned, _labelBaseSize);
    const Vec2 free = CoinLabelSpread::Place(*label, at.xy(), static_cast<float>(time().time()));
    // Only x and y are moved to the free spot; the depth stays that of the body part.
    at = {free.x, free.y, at.z};
  }
  box->transform().SetPosition(at);
  if (Animator* a = _textCoinsAnimator.get()) a->SetTrigger("Up");
}

void PartStatistic::OnFrame() {
  if (_actionStarted) {
    _currentTime += time().deltaTime();
    if (_currentTime >= _timeAfterAction) _actionStarted = false;
  }
  // The tweens change only the fields; this carries them to the materials and stops writing once a
  // colour has faded out.
  if (!IsZero(_damageColor)) SetTint(_damageColor);
  if (!IsZero(_boneBreakingColor)) SetOverlayColor(_boneBreakingColor);
}

// Only the label's container is set by the designer here; OnCreate takes the sprite and the
// fracture overlay from the SpriteRef.
void PartStatistic::Register(TypeRegistry& r) {
  r.Register<PartStatistic>("PartStatistic").Field("_textCoinsContainer", &PartStatistic::_textCoinsContainer);
}
