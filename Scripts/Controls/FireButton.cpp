/*
 * Drives one push from charge to restart. Holding the button makes a ring fill and empty in turn,
 * and letting go launches the subject with the fill reached at that moment. If the subject has a
 * vehicle, the same button then becomes a single jump off it. Pointer, space bar and controller
 * all lead to the same hold and release handlers, and the manager's _isPushed and _restarted flags
 * decide what a hold means. Restart clears the per-push totals, readies the button again and
 * rebuilds the subject and the level's items.
 */
#include "Scripts/Controls/FireButton.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Scripts/Controls/ControllerInput.h"
#include "Scripts/GameManager.h"
#include "Scripts/Items/BombCollector.h"
#include "Scripts/Items/FallingBlockCollector.h"
#include "Scripts/Items/KeyCollector.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Subjects/SubjectStatistic.h"
#include "platform/anim/Tweens.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

// Raised with true and the fill at launch, and with false and 0 on restart.
Callback<bool, float> FireButton::OnFireButtonChange;

namespace {

constexpr const char* kChargeSound = "charge_loop_01";

// The charge bar's picture: a white ring (tinted by the bar's colour) filling the whole square, so
// the radial fill sweeps an arc of it. Edges are anti-aliased by their distance in pixels.
std::shared_ptr<const Sprite> RingPicture() {
  // Built on first use and then shared, so the pixel loop runs once however many buttons ask for
  // it.
  static std::shared_ptr<const Sprite> ring = [] {
    constexpr int n = 256;
    constexpr float outer = 0.985f, inner = 0.74f;
    std::vector<std::uint8_t> rgba(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float px = (x + 0.5f) / n * 2 - 1, py = (y + 0.5f) / n * 2 - 1;
        const float d = std::sqrt(px * px + py * py);
        const float halfPixel = 1.f / n;
        // One pixel is 2 / n wide here, so each edge fades over exactly one pixel: alpha is half
        // on the radius itself, full half a pixel inside the ring and zero half a pixel outside.
        const float a = math::Clamp01((outer - d) / (2 * halfPixel) + 0.5f) * math::Clamp01((d - inner) / (2 * halfPixel) + 0.5f);
        rgba[(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
      }
    return Sprite::FromPixels("controls/charge_ring", n, n, std::move(rgba));
  }();
  return ring;
}

}  // namespace

void FireButton::OnCreate() {
  if (SceneObject* bar = _radialFillBar.get()) _radialFillBarImage = bar->GetComponent<Image>();
  // A picture assigned by the designer wins; the generated ring only fills the gap.
  if (Image* img = _radialFillBarImage.get(); img && !img->sprite) img->sprite = RingPicture();
  if (auto* button = GetComponent<Button>()) {
    _downListener = button->onPointerDown.Add([this] { OnFireButtonHold(); });
    _upListener = button->onPointerUp.Add([this] { OnFireButtonRelease(); });
  }
}

void FireButton::OnEnable() {
  const Input* input = scene().GetService<Input>();
  // Remembers a button that is already down, so that holding it while the canvas appears does not
  // start a charge. Its later release is ignored, because no press was recorded.
  _controllerHeld = input && ControllerInput::FireHeld(*input);
  _airListener = PartStatistic::OnRagdollIsOnAir.Add([this] { HideJumpButton(); });
  if (SceneObject* hint = _aboveFireText.get()) hint->SetActive(true);
}

void FireButton::OnDisable() {
  PartStatistic::OnRagdollIsOnAir.Remove(_airListener);
  // The hum would otherwise go on after the button is hidden in the middle of a charge.
  StopChargeSound();
}

void FireButton::StopChargeSound() {
  if (!_chargeSounding) return;
  _chargeSounding = false;
  if (GameManager* gm = _gameManager.get())
    if (AudioManager* a = gm->audioManager.get()) a->Stop(kChargeSound);
}

void FireButton::ChargeSound(float fill) {
  GameManager* gm = _gameManager.get();
  AudioManager* a = gm ? gm->audioManager.get() : nullptr;
  if (!a) return;
  // One octave and a half from empty to full: the hum climbs with the ring and sinks with it.
  const float pitch = 0.7f + 1.1f * math::Clamp01(fill);
  // The first call starts the sound and later ones only shift its pitch, so it is not restarted
  // every frame. The pitch runs from 0.7 when empty through 1.25 at half to 1.8 when full.
  if (!_chargeSounding) {
    _chargeSounding = true;
    a->PlaySingle(kChargeSound, pitch);
  } else {
    a->ChangePitch(kChargeSound, pitch);
  }
}

void FireButton::OnStart() {
  if (GameManager* gm = _gameManager.get(); gm && gm->subject) _subjectPusher = gm->subject->GetComponent<SubjectPusher>();
  PrepareFire();
}

float FireButton::fillAmount() const {
  Image* img = _radialFillBarImage.get();
  return img ? img->fillAmount : 0.f;
}

void FireButton::SetFill(float f) {
  if (Image* img = _radialFillBarImage.get()) img->SetFillAmount(math::Clamp01(f));
}

void FireButton::SetCaption(const char* text) {
  if (TextLabel* label = _textOnFireButton.get()) label->SetText(text);
}

// Clearing _restarted and _isPushed is what makes the next hold start a charge instead of a jump.
// The scale is reset too, because a release in mid-charge leaves the bar at whatever size it had
// reached.
void FireButton::PrepareFire() {
  _isFireButtonPressed = false;
  StopChargeSound();
  if (GameManager* gm = _gameManager.get()) {
    gm->_restarted = false;
    gm->_isPushed = false;
  }
  _endFillBar = false;
  SetFill(0);
  if (SceneObject* bar = _radialFillBar.get()) bar->transform().SetLocalScale({3, 3, 3});
}

void FireButton::OnFireButtonHold() {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  if (gm->_isPushed || gm->_restarted) {
    // The jump off the vehicle.
    if (!_canJump) return;
    // One jump per push: only a release with a vehicle sets this again.
    _canJump = false;
    if (SceneObject* s = gm->subject.get())
      if (auto* stat = s->GetComponent<SubjectStatistic>()) stat->DestroyDistantJoints();
    if (AudioManager* a = gm->audioManager.get()) a->Play("jump_01");
    SubjectPusher* pusher = gm->subjectPusher.get();
    if (pusher) pusher->RestoreAllHingeLimits();
    Vec2 up = pusher && pusher->firepoint ? pusher->firepoint->transform().up() : Vec2{0, 1};
    // Each body gets the full impulse, so the total grows with the number of bodies. The direction
    // is the fire point's up, or straight up without one. Bodies that no longer exist are skipped.
    for (auto& body : _allRBinRagdoll)
      if (RigidBody* rb = body.get()) rb->AddImpulse({up.x * _jumpForce, up.y * _jumpForce});
    gm->hasSubjectVehicle = false;
    if (SceneObject* fire = gm->_canvasFire.get()) fire->SetActive(false);
    return;
  }
  if (_radialFillBarImage) SetFill(0);
  // Each charge starts empty and rising, even if the last one was let go while the ring was
  // emptying.
  _reverseSign = 1;
  _isFireButtonPressed = true;
  ChargeSound(0);
  if (SceneObject* bottom = gm->_canvasBottomControls.get(); bottom && bottom->activeSelf()) bottom->SetActive(false);
}

void FireButton::OnFrame() {
  // The space bar and a controller hold the button on a desktop, like a finger on it; not while a
  // full-screen advertisement covers the game (fingers cannot reach the button then either), nor
  // while a window such as the pause window lies over it (the keys work that window then).
  const EventSystem* events = scene().GetService<EventSystem>();
  Input* input = scene().GetService<Input>();
  // A window on top blocks new presses, but a charge already begun still gets its release. While
  // this block is skipped _controllerHeld keeps its old value, so a change made in the meantime is
  // noticed on the first frame that gets through.
  if (input && !(events && events->inputBlocked()) && !(Navigation::TopWindow(scene()) && !_isFireButtonPressed)) {
    if (input->GetKeyDown("Space")) OnFireButtonHold();
    if (input->GetKeyUp("Space")) OnFireButtonRelease();
    const bool held = ControllerInput::FireHeld(*input);
    const bool wasHeld = _controllerHeld;
    _controllerHeld = held;
    // The handlers may hide the canvas; the state above is already up to date then.
    if (held && !wasHeld) OnFireButtonHold();
    else if (!held && wasHeld) OnFireButtonRelease();
  }
  if (_isFireButtonPressed) RadialFillBarChange();
}

void FireButton::RadialFillBarChange() {
  const float dt = time().deltaTime();
  const float n = GameManager::NormalTime;
  _radialFillBarTimer += dt;
  if (!_endFillBar) {
    // With a speed over n of 0.5 and a frame of 0.02 seconds, the fill moves by 0.01, so it takes
    // about 100 frames to fill. Clamping makes it land exactly on 0 or 1, which the turning test
    // below depends on.
    float fill = math::Clamp01(fillAmount() + dt * (_radialFillBarSpeed / n) * _reverseSign);
    SetFill(fill);
    if (SceneObject* bar = _radialFillBar.get()) {
      Vec3 s = bar->transform().localScale();
      float d = dt * (_radialFillBarResizeSpeed / n) * _reverseSign;
      bar->transform().SetLocalScale({s.x + d, s.y + d, s.z});
    }
    if (Image* img = _radialFillBarImage.get()) img->color = Color::Lerp(_startColorFill, _endColorFill, math::Clamp01(fill));
    ChargeSound(fill);
    if (fill >= 1 || fill <= 0) {
      _reverseSign = -_reverseSign;
      if (fill <= 0) {
        // An emptied ring rests before it rises again. Resetting the timer here measures that
        // pause from this moment, since the timer also runs during the charge.
        _endFillBar = true;
        _radialFillBarTimer = 0;
      }
    }
  }
  if (_radialFillBarTimer > _radialFillBarReloadPause) {
    _endFillBar = false;
    _radialFillBarTimer = 0;
  }
}

void FireButton::OnFireButtonRelease() {
  GameManager* gm = _gameManager.get();
  // A release counts only before the push has started, so letting go after a jump does nothing.
  if (!gm || gm->_isPushed || gm->_restarted) return;
  if (!_isFireButtonPressed) return;  // a release without a press (the space bar over a hidden canvas)
  auto& store = SettingsStore::Current();
  store.SetInt(ProgressKeys::AllPushingAmount, store.GetInt(ProgressKeys::AllPushingAmount) + 1);
  _isFireButtonPressed = false;
  StopChargeSound();
  // Both flags are set before the event and the launch, so whatever runs from them already sees
  // the push as started.
  gm->_isPushed = true;
  gm->_canRestart = true;
  SetCaption("");
  float fill = fillAmount();
  OnFireButtonChange.Invoke(true, fill);
  // Fetched again for every push, because a restart or a change of pose replaces the subject and
  // OnStart's reference would be out of date.
  _subjectPusher = gm->subject ? gm->subject->GetComponent<SubjectPusher>() : nullptr;
  if (SubjectPusher* p = _subjectPusher.get()) p->StartAllSubjectActions(fill);
  // Without a vehicle there is nothing to jump off, so the button is hidden for the rest of the
  // push.
  if (!gm->hasSubjectVehicle) {
    gm->_canRestart = true;
    if (SceneObject* fire = gm->_canvasFire.get()) fire->SetActive(false);
    return;
  }
  _canJump = true;
  SetCaption("Jump");
  if (SceneObject* hint = _aboveFireText.get()) hint->SetActive(false);
  AnimateFireButton({2.8f, 2.8f, 2.8f});
  // Collected anew because these bodies belong to the current subject; the jump pushes exactly
  // this list.
  _allRBinRagdoll.clear();
  if (SubjectPusher* p = _subjectPusher.get(); p && p->ragdoll)
    for (RigidBody* rb : GameManager::GetAllChildren<RigidBody>(*p->ragdoll, false)) _allRBinRagdoll.push_back(rb);
}

void FireButton::AnimateFireButton(Vec3 punch) {
  // Ends the previous run first, so two sequences never pull at the same scale. One pass lasts 0.8
  // + 0.3 + 0.4 = 1.5 seconds.
  _fireButtonSequence.Kill(false);
  Tweens& tweens = Tweens::Of(scene());
  _fireButtonSequence = tweens.NewSequence(*this);
  _fireButtonSequence.AppendInterval(0.8f)
      .Append(tweens.ScaleTo(transform(), punch, 0.3f))
      .Append(tweens.ScaleTo(transform(), {2.5f, 2.5f, 2.5f}, 0.4f));
  _fireButtonSequence.SetLoops(3);
}

void FireButton::Restart() {
  GameManager* gm = _gameManager.get();
  if (!gm || !gm->_canRestart) return;
  gm->CoinsForHitsPerPushAmount = 0;
  gm->CoinsForBoneBreakingPerPushAmount = 0;
  gm->CoinsForVehicleBreakingPerPushAmount = 0;
  gm->CoinsForFlipsPerPushAmount = 0;
  gm->CoinsForAirtimePerPushAmount = 0;
  gm->allDamagesPerPush.clear();
  SetCaption("Start");
  // Raised before PrepareFire and the rebuild, so listeners run while the old subject is still the
  // manager's current one.
  OnFireButtonChange.Invoke(false, 0);
  SetFill(0);
  PrepareFire();
  gm->ReInstantiateSubject(gm->currentPoseIndex);
  SceneObject* level = gm->currentLevel.get();
  if (!level) return;
  auto* settings = level->GetComponent<LevelSettings>();
  if (settings && settings->bombCollector) settings->bombCollector->SetActiveAllBombs(true);
  if (auto* falling = level->GetComponent<FallingBlockCollector>()) falling->RestoreFallingBlocks();
  if (auto* keys = level->GetComponent<KeyCollector>()) keys->RestoreAllKeys();
  // Comes last, so listeners find the bombs, falling blocks and keys already put back. Without a
  // current level the method has returned above, with only the button and the subject renewed.
  if (settings) settings->OnRestart.Invoke();
}

// Runs when a part reports that the ragdoll is in the air: hiding the canvas takes the jump away.
void FireButton::HideJumpButton() {
  if (GameManager* gm = _gameManager.get())
    if (SceneObject* fire = gm->_canvasFire.get()) fire->SetActive(false);
}

void FireButton::Register(TypeRegistry& r) {
  r.Register<FireButton>("FireButton")
      .Field("_gameManager", &FireButton::_gameManager)
      .Field("_textOnFireButton", &FireButton::_textOnFireButton)
      .Field("_aboveFireText", &FireButton::_aboveFireText)
      .Field("_radialFillBar", &FireButton::_radialFillBar)
      .Operation("OnFireButtonHold", &FireButton::OnFireButtonHold)
      .Operation("OnFireButtonRelease", &FireButton::OnFireButtonRelease)
      .Operation("Restart", &FireButton::Restart);
}
