/*
 * Plays one push on a loaded game, frame by frame, and collects its records and coins.
 * ChooseLevelAndSubject comes first, because PlayPush acts on the subject then in place. PlayPush
 * either works the fire button directly or, for a subject with its own launch control, hands over
 * to SelfLaunch, which injects touches and keys into Input. Both ways advance the game through
 * GameHost::Frame and end when the statistic canvas is active or the limit, counted in game
 * seconds on the scene's clock, has passed.
 */
#include "app/HeadlessPush.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/JoystickCanvas.h"
#include "Scripts/Controls/VehicleCanvas.h"
#include "Scripts/Controls/VehicleForwardButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/LevelsMenu.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Subjects/SubjectSettings.h"
#include "Scripts/Subjects/SubjectStatistic.h"
#include "Scripts/Vehicle Additions/BowShooter.h"
#include "Scripts/Vehicle Additions/DynamiteClicker.h"
#include "app/GameHost.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

using namespace hurtle;

bool ChooseLevelAndSubject(GameHost& host, const PushRequest& request, bool anyLevel, std::string& error) {
  GameManager* gm = host.game();
  host.Frame(1.0 / request.fps);  // the scene's first frame: every window has started
  if (request.level < 0 || request.level >= gm->LevelsAmount()) {
    error = fmt::format("there is no level {} (levels 0 to {})", request.level, gm->LevelsAmount() - 1);
    return false;
  }
  // Level 0 needs no purchase; for the others a stored 1 means sold.
  if (!anyLevel && request.level != 0 && host.store().GetInt(ProgressKeys::LevelSold(request.level)) != 1) {
    error = fmt::format("level {} is not bought yet; buy it in the levels menu first", request.level);
    return false;
  }
  if (request.vehicle >= 0) {
    if (request.vehicle >= gm->SubjectsAmount()) {
      error = fmt::format("there is no vehicle {} (vehicles 0 to {})", request.vehicle, gm->SubjectsAmount() - 1);
      return false;
    }
    gm->SetCurrentVehicle(request.vehicle);
    // A pose index belongs to one vehicle's list, so a new vehicle starts at pose 0. A request
    // that names a vehicle but leaves the pose at -1 therefore gets pose 0 and not the stored
    // pose.
    gm->SetCurrentPose(0);
  }
  if (request.pose >= 0) {
    // This check has to follow SetCurrentVehicle, since the list belongs to the vehicle now
    // chosen: with three poses, 0 to 2 pass and 3 is refused.
    if (request.pose >= static_cast<int>(gm->currentListOfPoses.size())) {
      error = fmt::format("vehicle {} has no pose {} (poses 0 to {})", gm->currentVehicleIndex, request.pose,
                          gm->currentListOfPoses.size() - 1);
      return false;
    }
    gm->SetCurrentPose(request.pose);
  }
  // As the levels menu does when an owned level is chosen.
  if (anyLevel && request.level != 0) host.store().SetInt(ProgressKeys::LevelSold(request.level), 1);
  SceneObject* menuCanvas = gm->_canvasLevelsMenu.get();
  LevelsMenu* menu = menuCanvas ? menuCanvas->GetComponentInChildren<LevelsMenu>(true) : nullptr;
  if (!menu) {
    error = "the scene has no levels menu";
    return false;
  }
  menu->PlayLevel(request.level);
  for (int i = 0; i < 3; ++i) host.Frame(1.0 / request.fps);  // the subject's controls appear a frame later
  return true;
}

namespace {

// The subjects that launch themselves are played as a player would: through Input, in screen
// pixels (y up), on the controls the subject shows. The charge (0..1) says how long or how hard.
class SelfLaunch {
 public:
  SelfLaunch(GameHost& host, const PushRequest& request, PushResult& r)
      : _host(host), _gm(*host.game()), _request(request), _r(r) {
    // Registered before any input is injected, so a release during the gesture itself is caught.
    // The first release fixes the launch time and later ones leave it alone.
    _listener = FireButton::OnFireButtonChange.Add([this](bool released, float) {
      if (released && !_launched) _launched = Now();
    });
  }
  // The callback holds this object's pointer, so it must be gone before the object is.
  ~SelfLaunch() { FireButton::OnFireButtonChange.Remove(_listener); }
  SelfLaunch(const SelfLaunch&) = delete;
  SelfLaunch& operator=(const SelfLaunch&) = delete;

  /// Plays the push on `subject` and on until the statistic window opens or the time runs out.
  void Play(SceneObject& subject, ActiveControl control) {
    // The components are asked before the control kind, so a subject with a BowShooter is played
    // as a slingshot whatever its control says. Keep these branches in step with LaunchesItself: a
    // subject accepted there but matched by none here would just run out the clock.
    const double start = Now();
    if (BowShooter* bow = subject.GetComponent<BowShooter>())
      Shoot(subject, *bow);
    else if (DynamiteClicker* clicker = subject.GetComponent<DynamiteClicker>())
      Blast(subject, *clicker);
    else if (control == ActiveControl::controllableVehicle)
      Drive();
    else if (control == ActiveControl::joystick)
      Fly();
    // When no release was reported, the time before the gesture stands in for the launch.
    // Otherwise charging does not count against maxGameSeconds.
    const double launched = _launched.value_or(start);
    while (!Over() && Now() - launched < _request.maxGameSeconds) Step();
    // Step can note the rest during the gesture, before the launch time; the difference would then
    // be negative and is raised to 0.
    if (_restedAt) {
      _r.rested = true;
      _r.secondsToRest = std::max(0.0, *_restedAt - launched);
    }
  }

 private:
  double Now() const { return _host.scene().time().time(); }
  Input& In() const { return _host.input(); }
  bool Over() const {
    SceneObject* statistic = _gm._canvasStatisticMenu.get();
    // Without a statistic canvas this stays false, and the time limit alone ends the push.
    return statistic && statistic->activeSelf();
  }
  void Step() {
    // The frame length is asked for anew at each step because it depends on the current time
    // scale.
    _host.Frame(PushFrameSeconds(_host, _request));
    if (_gm._subjectStopped && !_restedAt) _restedAt = Now();
  }
  void Wait(double seconds) {
    // Waits in game time and gives up early once the push is over. The 1e-9 absorbs rounding:
    // thirty frames of a sixtieth may add up to slightly less than 0.5, and without the margin a
    // 31st frame would run.
    const double end = Now() + seconds;
    while (Now() < end - 1e-9 && !Over()) Step();
  }
  Vec2 ScreenOf(Vec2 world) const {
    Camera* cam = Camera::Main(_host.scene());
    // With no main camera the world point is returned unchanged.
    return cam ? cam->WorldToScreenPoint(Vec3(world, 0)).xy() : world;
  }
  // Depth first, the object itself before its children. A tagged but inactive object is passed
  // over and the search goes on below it.
  static SceneObject* Tagged(SceneObject& o, const char* tag) {
    if (o.CompareTag(tag) && o.activeInHierarchy()) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (SceneObject* found = Tagged(*o.child(i), tag)) return found;
    return nullptr;
  }
  float Charge() const { return std::clamp(_request.charge, 0.f, 1.f); }

  /// The driven vehicle: a finger on the forward button (its key when there is no button on the
  /// screen), held from half a second at no charge to three seconds at full charge.
  void Drive() {
    VehicleForwardButton* forward = nullptr;
    if (SceneObject* canvas = _gm._canvasVehicleButtons.get())
      if (VehicleCanvas* vc = canvas->GetComponentInChildren<VehicleCanvas>(true)) forward = vc->vehicleForwardButton.get();
    UiRect* rect = forward ? forward->object().GetComponent<UiRect>() : nullptr;
    // The default charge of 0.7 gives 0.5 + 2.5 * 0.7 = 2.25 seconds.
    const double hold = 0.5 + 2.5 * Charge();
    // rect is null whenever forward is, so testing it first also guards the dereference of
    // forward.
    if (rect && forward->object().activeInHierarchy()) {
      const Vec2 at = rect->ScreenCenter();
      In().InjectTouch(0, TouchPhase::Began, at);
      Wait(hold);
      In().InjectTouch(0, TouchPhase::Ended, at);
    } else {
      const int right = Input::ScancodeFromName("Right");
      In().InjectKey(right, true);
      Wait(hold);
      In().InjectKey(right, false);
    }
    // The release was injected after the last frame; this step gives the game a frame in which to
    // handle it.
    Step();
  }

  /// The jetpack: touch 0 held up and forward on the joystick for two seconds. The stick's
  /// strength is the square of the deflection, so the deflection is the charge's square root and
  /// the charge is how hard the stick is pushed.
  void Fly() {
    SceneObject* canvas = _gm._canvasJoystick.get();
    JoystickCanvas* stick = canvas ? canvas->GetComponentInChildren<JoystickCanvas>(true) : nullptr;
    if (!stick || !stick->_joystick) return;
    // The extra tenth of a second puts the touch clearly past the grace time and not on its edge.
    Wait(JoystickCanvas::kGraceTime + 0.1);
    const Vec2 centre = stick->_joystick->transform().position().xy();
    // Divided by its length, about 0.986, so that the direction does not alter the deflection.
    const Vec2 direction = Vec2{0.5f, 0.85f} / std::sqrt(0.5f * 0.5f + 0.85f * 0.85f);
    // A charge of 0.49 moves the finger 0.7 of the radius, and 0.7 squared is 0.49 again.
    // ScreenScale brings the radius to the same screen units as the centre.
    const Vec2 at = centre + direction * (std::sqrt(Charge()) * stick->_moveRadius * stick->ScreenScale());
    In().InjectTouch(0, TouchPhase::Began, at);
    Wait(2.0);
    In().InjectTouch(0, TouchPhase::Ended, at);
    Step();
  }

  /// The slingshot: press on the grip area once input counts, draw back and down from the shot
  /// body by the charge times the longest draw, let go.
  void Shoot(SceneObject& subject, BowShooter& bow) {
    SceneObject* grip = Tagged(subject, "PressPosition");
    RigidBody* shot = bow._rigidbodyToShoot.get();
    if (!grip || !shot) return;
    Wait(BowShooter::kStartPause + 0.1);
    In().InjectTouch(0, TouchPhase::Began, ScreenOf(grip->transform().position().xy()));
    // Press, draw and release each get a frame of their own, so the game can see them as separate
    // stages of one gesture.
    Step();
    const Vec2 back = Vec2{-4, -2.5f} / std::sqrt(4 * 4 + 2.5f * 2.5f);
    // The draw is measured in world units and converted afterwards, because touches are in screen
    // pixels. The shot's position is read after the press has had its frame.
    const Vec2 to = ScreenOf(shot->position() + back * (Charge() * BowShooter::kMaxDraw));
    In().InjectTouch(0, TouchPhase::Moved, to);
    Step();
    In().InjectTouch(0, TouchPhase::Ended, to);
    Step();
  }

  /// The dynamite: taps in the world beside the vehicle, a quarter of a second apart; the charge
  /// says how many of the charges are set off (at least one).
  void Blast(SceneObject& subject, DynamiteClicker& clicker) {
    SceneObject* around = &subject;
    if (SubjectStatistic* stat = subject.GetComponent<SubjectStatistic>(); stat && stat->vehicle)
      around = stat->vehicle.get();
    // At least 1, so that the clamp below has a valid range even when no explosions remain.
    const int charges = std::max(1, clicker.RemainingExplosions());
    // Charge 0.7 with five charges gives 3.4999, rounded up to 4 taps; charge 0 gives 0, raised to
    // 1. Subtracting 1e-4 keeps a product a hair above a whole number from costing an extra tap.
    const int taps = std::clamp(static_cast<int>(std::ceil(Charge() * static_cast<float>(charges) - 1e-4f)), 1, charges);
    const Vec2 offsets[] = {{-1.3f, -0.3f}, {-1.0f, 0.2f}, {-0.8f, -0.4f}, {-1.5f, 0.1f}, {-1.1f, -0.5f}};
    for (int i = 0; i < taps && !Over(); ++i) {
      // Read again for each tap, since the previous blast may have moved the target. A rigid
      // body's own position takes precedence over the transform's.
      Vec2 world = around->transform().position().xy();
      if (RigidBody* rb = around->GetComponent<RigidBody>()) world = rb->position();
      const Vec2 at = ScreenOf(world + offsets[i % 5]);
      In().InjectTouch(0, TouchPhase::Began, at);
      Step();
      In().InjectTouch(0, TouchPhase::Ended, at);
      // The first frame of this wait also handles the release.
      Wait(0.25);
    }
  }

  GameHost& _host;
  GameManager& _gm;
  const PushRequest& _request;
  PushResult& _r;
  CallbackId _listener = 0;
  std::optional<double> _launched, _restedAt;
};

bool LaunchesItself(SceneObject& subject, ActiveControl control) {
  return subject.GetComponent<BowShooter>() || subject.GetComponent<DynamiteClicker>() ||
         control == ActiveControl::controllableVehicle || control == ActiveControl::joystick;
}

}  // namespace

// A frame's real time is multiplied by the time scale to give game time, so the division makes one
// frame cover one physics step: a step of 0.02 at scale 0.5 needs 0.04 real seconds. At scale 0
// there is nothing to divide by, and 1/fps is used.
double PushFrameSeconds(GameHost& host, const PushRequest& request) {
  const Time& t = host.scene().time();
  if (request.framePerStep && t.timeScale() > 0 && t.fixedDeltaTime() > 0)
    return static_cast<double>(t.fixedDeltaTime()) / static_cast<double>(t.timeScale());
  return 1.0 / request.fps;
}

PushResult PlayPush(GameHost& host, const PushRequest& request) {
  PushResult r;
  GameManager* gm = host.game();
  SceneObject* subject = gm->subject.get();
  const SubjectSettings* settings = subject ? subject->GetComponent<SubjectSettings>() : nullptr;
  // A subject without settings, or no subject, is launched with the fire button.
  const ActiveControl control = settings ? settings->vehicleControl : ActiveControl::fireButton;
  if (subject && LaunchesItself(*subject, control)) {
    SelfLaunch(host, request, r).Play(*subject, control);
  } else {
    FireButton* fire = gm->fireButton.get();
    // With nothing to launch from, the result keeps its zeros, the balance included.
    if (!fire) return r;
    // Hold, set the charge the player would have caught, release.
    fire->OnFireButtonHold();
    if (Image* bar = fire->_radialFillBarImage.get()) bar->SetFillAmount(request.charge);
    fire->OnFireButtonRelease();
    const double launched = host.scene().time().time();
    SceneObject* statistic = gm->_canvasStatisticMenu.get();
    while (host.scene().time().time() - launched < request.maxGameSeconds) {
      host.Frame(PushFrameSeconds(host, request));
      // Checked before the break below, so a rest that shows in the same frame as the statistic
      // window still counts.
      if (gm->_subjectStopped && !r.rested) {
        r.rested = true;
        r.secondsToRest = host.scene().time().time() - launched;
      }
      if (statistic && statistic->activeSelf()) break;
    }
  }
  // Both ways of launching meet here; the rest time is already in the result, and the totals are
  // read once the last frame has run.
  r.hits = gm->recordHitsAmount;
  r.fractures = gm->recordBoneBreakingAmount;
  r.airtime = gm->recordAirtime;
  r.flips = gm->recordFlipsAmount;
  r.vehicleBreakings = gm->recordVehicleBreakingAmount;
  r.coinsHits = gm->CoinsForHitsPerPushAmount;
  r.coinsFractures = gm->CoinsForBoneBreakingPerPushAmount;
  r.coinsAirtime = gm->CoinsForAirtimePerPushAmount;
  r.coinsFlips = gm->CoinsForFlipsPerPushAmount;
  r.coinsVehicleBreakings = gm->CoinsForVehicleBreakingPerPushAmount;
  r.coinsSum = r.coinsHits + r.coinsFractures + r.coinsAirtime + r.coinsFlips + r.coinsVehicleBreakings;
  r.balance = gm->GetPlayerCoins();
  return r;
}

std::string Describe(const PushResult& r) {
  return fmt::format(
      "records: hits {}, fractures {}, air time {} s, flips {}, vehicle breakings {}\n"
      "coins: hits {}, fractures {}, air time {}, flips {}, vehicle breakings {}, sum {}\n"
      "balance: {} coins; {}",
      r.hits, r.fractures, StatisticMenu::FormatSeconds(r.airtime), r.flips, r.vehicleBreakings, r.coinsHits,
      r.coinsFractures, r.coinsAirtime, r.coinsFlips, r.coinsVehicleBreakings, r.coinsSum, r.balance,
      r.rested ? fmt::format("the ragdoll came to rest {:.2f} s after the launch", r.secondsToRest)
               : std::string("the ragdoll had not come to rest when the push was cut off"));
}
