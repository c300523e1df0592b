/*
 * Runs the game around a push: it loads the level and vehicle catalogues, places level and
 * subject, switches the control canvases, keeps the coin balance and measures air time. OnCreate
 * loads the catalogues before it restores the stored vehicle and pose, because both are checked
 * against them. SetCurrentVehicle has to come before SetCurrentPose and ReInstantiateSubject,
 * which index into the pose list it sets. FireButton's callback opens and closes a push through
 * PrepareFields, and OnFrame does its work between the two. Balance, vehicle and pose are written
 * to the settings store as they change.
 */
#include "Scripts/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "Scripts/AdvertisingAndBonuses/AdsManager.h"
#include "Scripts/AdvertisingAndBonuses/CountdownShow.h"
#include "Scripts/AdvertisingAndBonuses/DailyRewardMenu.h"
#include "Scripts/AdvertisingAndBonuses/DailyRewardSystem.h"
#include "Scripts/AdvertisingAndBonuses/SequencedRewarded.h"
#include "Scripts/Controls/BottomControls.h"
#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/FireCanvas.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/Menu/PauseMenu.h"
#include "Scripts/Menu/RateMenu.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Subjects/SubjectSettings.h"
#include "Scripts/Vehicle Additions/RagdollJointBlocker.h"
#include "Scripts/Vehicle Additions/RagdollJointTuner.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/FollowCamera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

using namespace hurtle;

// Set in OnCreate and emptied in OnDestroy, so code that runs outside that span finds it empty.
Ref<GameManager> GameManager::instance;

namespace {
SettingsStore& Store() { return SettingsStore::Current(); }

// A canvas that is not linked is passed over, so a scene may leave some of them out.
void SetActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* p = o.get()) p->SetActive(on);
}
}  // namespace

// The order of the steps counts: coins are read before they are shown, the top bar is found before
// its label is written, and the vehicle is chosen before the pose is checked.
void GameManager::OnCreate() {
  // 1.
  instance = this;
  // 2. Sound is on at every start, whatever the pause menu chose last time.
  Store().SetInt(ProgressKeys::AllSoundEnabled, 0);
  // The stored value is 0 for sound on, which is why the toggle below is compared with 0.
  AudioListener::SetVolume(1.f);
  // 3.
  _playerCoins = Store().GetInt(ProgressKeys::PlayerCoins);
  // 4.
  if (SceneObject* pause = _canvasPauseMenu.get())
    if (auto* menu = pause->GetComponentInChildren<PauseMenu>(true))
      if (Toggle* t = menu->soundToggle.get()) t->SetIsOn(Store().GetInt(ProgressKeys::AllSoundEnabled) == 0);
  // 5.
  if (SceneObject* top = _canvasTopControls.get()) _topControls = top->GetComponentInChildren<TopControls>(true);
  if (SceneObject* bottom = _canvasBottomControls.get()) _bottomControls = bottom->GetComponentInChildren<BottomControls>(true);
  // The button is reached through the FireCanvas component, which holds the link to it.
  if (SceneObject* fire = _canvasFire.get())
    if (auto* fc = fire->GetComponentInChildren<FireCanvas>(true)) fireButton = fc->_fireButton;
  if (SceneObject* rate = _canvasRate.get()) rateMenu = rate->GetComponentInChildren<RateMenu>(true);
  // Needs _topControls from the start of this step; before that there is no label to write to.
  ShowCoins(_playerCoins);
  if (SceneObject* ads = _canvasAdsInterstitial.get()) _countdownShow = ads->GetComponentInChildren<CountdownShow>(true);
  if (SceneObject* daily = _canvasDailyReward.get()) dailyRewardMenu = daily->GetComponentInChildren<DailyRewardMenu>(true);
  dailyRewardSystem = object().GetComponent<DailyRewardSystem>();
  if (SceneObject* gift = _canvasSequencedRewarded.get())
    SequencedRewardedMenu = gift->GetComponentInChildren<SequencedRewarded>(true);
  // 6. The game opens on the levels menu.
  SetActive(_canvasLevelsMenu, true);
  SetActive(_canvasTopControls, true);
  SetActive(_canvasRewardedButton, true);
  for (auto* c : {&_canvasBottomControls, &_canvasFire, &_canvasPauseMenu, &_canvasVehicleMenu, &_canvasStatisticMenu,
                  &_canvasBuyLevelsMenu, &_canvasBuyVehicleMenu, &_canvasCheatMenu, &_canvasAdsInterstitial,
                  &_canvasAskRewarded, &_canvasVehicleButtons, &_canvasFillBar, &_canvasDailyReward, &_canvasRate,
                  &_canvasSequencedRewarded})
    SetActive(*c, false);
  // 7.
  if (SceneObject* cam = _followCameraObject.get()) {
    followCamera = cam->GetComponent<FollowCamera>();
    if (FollowCamera* fc = followCamera.get()) {
      // The camera's own size replaces the designer value of cameraStartOrthoSize. Size and
      // dampings are kept here because ReInstantiateSubject returns the camera to them at each
      // placing.
      cameraStartOrthoSize = fc->orthographicSize;
      _transposer = fc;
      _xBaseDamping = fc->xDamping;
      _yBaseDamping = fc->yDamping;
    }
  }
  // 8.
  LoadLevelCatalogue();
  LoadVehicleCatalogue();
  // 9.
  SaveReferenceHinges();
  // 10. Stored indices outside the catalogue fall back to vehicle 0, pose 0.
  const int storedVehicle = Store().GetInt(ProgressKeys::PlayerCurrentVehicle);
  int vehicle = storedVehicle;
  if (vehicle < 0 || vehicle >= _subjectsAmount) {
    // Index 0 gets here only when the catalogue is empty; that is no bad stored value, so it is
    // not logged.
    if (vehicle != 0) Log::Warning("stored vehicle {} is outside the catalogue of {} vehicles; vehicle 0 is used", vehicle, _subjectsAmount);
    vehicle = 0;
  }
  // A vehicle that fell back starts in its first pose: the stored pose was one of another vehicle's.
  int pose = vehicle == storedVehicle ? Store().GetInt(ProgressKeys::PlayerCurrentPose) : 0;
  // Fills currentListOfPoses, which the pose check below reads, and writes a corrected index back
  // to the store. With 5 vehicles and a stored 7, vehicle 0 and pose 0 are used and saved.
  if (_subjectsAmount > 0) SetCurrentVehicle(vehicle);
  if (pose < 0 || pose >= static_cast<int>(currentListOfPoses.size())) {
    if (pose != 0) Log::Warning("stored pose {} is outside the {} poses of vehicle {}; pose 0 is used", pose, currentListOfPoses.size(), vehicle);
    pose = 0;
  }
  if (_subjectsAmount > 0) SetCurrentPose(pose);
  // 11.
  SetActive(_adsObject, _enabledAds);
  // 12.
  _coinsAmountForAdsRewardedMenu += _byLvlbonusAddition * Store().GetInt(ProgressKeys::BoughtLevelsAmount);
  // 13.
  if (Store().GetInt(ProgressKeys::WasFirstStart) == 0) Store().SetInt(ProgressKeys::WasFirstStart, 1);
}

void GameManager::OnEnable() {
  _fireListener = FireButton::OnFireButtonChange.Add([this](bool r, float f) { PrepareFields(r, f); });
  _boneListener = PartStatistic::OnBoneBreaking.Add([this] { OnBoneBreaking(); });
  _zeroSpeedListener = SubjectPusher::OnZeroRagdollSpeed.Add([this] { SubjectStopped(); });
}

// The listeners capture this and the callbacks are static, so one left behind would still call a
// manager that is disabled or gone.
void GameManager::OnDisable() {
  FireButton::OnFireButtonChange.Remove(_fireListener);
  PartStatistic::OnBoneBreaking.Remove(_boneListener);
  SubjectPusher::OnZeroRagdollSpeed.Remove(_zeroSpeedListener);
}

void GameManager::OnDestroy() {
  // The comparison keeps an older manager's end from emptying the reference a newer one has
  // already set.
  if (instance.get() == this) instance = nullptr;
}

void GameManager::OnStart() {
  if (AudioManager* a = audioManager.get()) a->PlayMainTheme();
}

// Ends the counting of air time but leaves _subjectPushed set, so OnFrame goes on easing time back
// to normal until the restart.
void GameManager::SubjectStopped() { _subjectStopped = true; }

// ---------------------------------------------------------------- catalogues

void GameManager::LoadLevelCatalogue() {
  // A level's position in this list is its index for LoadLevel, LevelPriceValues and the LevelSold
  // keys, so a changed order would tie stored purchases to other levels.
  allLevelList = Resources::LoadAll("Levels");
  _levelsAmount = static_cast<int>(allLevelList.size());
  if (static_cast<int>(LevelPriceValues.size()) < _levelsAmount)
    Log::Error("LevelPriceValues has {} entries for {} levels; the levels without a price stay locked",
               LevelPriceValues.size(), _levelsAmount);
  // Written into the templates, so every copy carries its index from its creation on.
  for (int i = 0; i < _levelsAmount; ++i) allLevelList[i]->SetRootField("LevelSettings", "levelIndex", Data(i));
}

void GameManager::LoadVehicleCatalogue() {
  allPosesList.clear();
  for (int n = 0;; ++n) {
    // Folder names have two digits: 3 gives Subjects/03 and 12 gives Subjects/12.
    std::string path = n <= 9 ? "Subjects/0" + std::to_string(n) : "Subjects/" + std::to_string(n);
    auto poses = Resources::LoadAll(path);
    if (poses.empty()) break;  // the first missing folder ends the catalogue
    // Because the loop ends at a gap, the position in the list equals the folder number. With
    // folders 00, 01 and 03 the catalogue has two vehicles, and 03 is not reached.
    allPosesList.push_back(std::move(poses));
  }
  _subjectsAmount = static_cast<int>(allPosesList.size());
  if (static_cast<int>(VehiclePriceValues.size()) < _subjectsAmount)
    Log::Error("VehiclePriceValues has {} entries for {} vehicles; the vehicles without a price stay locked",
               VehiclePriceValues.size(), _subjectsAmount);
}

// Records the hinges of vehicle 0 in pose 0 and their angles as a reference. Both lists are
// emptied first, so a repeated call does not add the entries twice.
void GameManager::SaveReferenceHinges() {
  _referenceRagdollHinges.clear();
  _referenceRagdollZRotations.clear();
  if (allPosesList.empty() || allPosesList[0].empty()) return;
  // The hinges are read from a copy of the template kept aside, inactive, for the whole run.
  SceneObject* holder = scene().CreateObject("ReferenceRagdoll");
  // Switched off before the copy is put below it, so the copy's parts are inactive in the scene
  // from the start.
  holder->SetActive(false);
  SceneObject* copy = allPosesList[0][0]->Instantiate(scene(), holder);
  // Below the inactive holder every object reads as inactive: follow the template's own flags, so
  // a part the template switches off counts as little here as in a placed pose.
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    // Leaves out the whole branch below a part that is switched off, not just the part itself.
    if (!o.activeSelf()) return;
    for (HingeJoint* h : o.GetComponents<HingeJoint>()) {
      // Hinge and angle are added together, so the same index in both lists belongs to the same
      // joint.
      _referenceRagdollHinges.push_back(h);
      _referenceRagdollZRotations.push_back(RagdollJointTuner::PoseAngle(*h));
    }
    // Depth first, a parent before its children, so the order of the lists follows the template's
    // hierarchy.
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i));
  };
  collect(*copy);
}

// ---------------------------------------------------------------- placing

void GameManager::LoadLevel(int index) {
  if (index < 0 || index >= _levelsAmount) {
    Log::Error("level {} is outside the catalogue of {} levels; level 0 is loaded", index, _levelsAmount);
    index = 0;
    // An empty catalogue has no level 0 to fall back to, so the current level and its index stay
    // as they were.
    if (_levelsAmount == 0) return;
  }
  currentLevelIndex = index;
  const TemplatePtr& t = allLevelList[index];
  SceneObject* level = t->Instantiate(scene(), nullptr, Vec3{0, 0, 0}, 0);
  level->SetName(t->objectName());
  currentLevel = level;
  if (FollowCamera* fc = followCamera.get()) {
    // The camera must drop what it worked out for the former level before it gets the new outline.
    fc->InvalidateCache();
    // The first path of the collider is the one that confines the camera; further paths are not
    // used.
    if (auto* area = level->GetComponent<PolygonCollider>(); area && area->pathCount() > 0)
      fc->SetConfiningShape(level, area->paths()[0]);
    else
      Log::Error("level {} has no polygon collider on its root; the camera is not confined", t->name());
  }
}

// Replaces the placed subject with the given pose of the current vehicle. Controls, sound, camera
// and time are reset before the pose is checked, so they are back to normal even when there is no
// pose to place. A valid index is placed without changing currentPoseIndex or the store; that is
// SetCurrentPose's task.
void GameManager::ReInstantiateSubject(int index) {
  // 1.
  if (SceneObject* s = subject.get()) s->Destroy();
  // 2.
  if (AudioManager* a = audioManager.get()) a->StopAllExceptMainTheme();
  // 3.
  EnableSubjectControl(ActiveControl::empty, 0);
  // 4.
  if (FollowCamera* fc = _transposer.get()) {
    // A push may have changed the dampings, so the values saved in OnCreate are put back.
    fc->xDamping = _xBaseDamping;
    fc->yDamping = _yBaseDamping;
  }
  // 5.
  time().SetTimeScale(NormalTime);
  // The physics step follows the time scale from a base of 0.02 s, so a NormalTime of 1 gives
  // 0.02.
  time().SetFixedDeltaTime(time().timeScale() * 0.02f);
  // 6.
  if (FollowCamera* fc = followCamera.get()) fc->orthographicSize = cameraStartOrthoSize;
  if (currentListOfPoses.empty()) {
    Log::Error("vehicle {} has no poses; no subject is placed", currentVehicleIndex);
    // The old subject is already destroyed here, so none stands in the scene after this return.
    return;
  }
  if (index < 0 || index >= static_cast<int>(currentListOfPoses.size())) {
    Log::Error("pose {} is outside the {} poses of vehicle {}; pose 0 is placed", index, currentListOfPoses.size(),
               currentVehicleIndex);
    index = 0;
    // Makes the fallback current and stores it, so the next start does not read the bad index
    // again.
    SetCurrentPose(0);
  }
  // 7.
  selectedSubject = currentListOfPoses[index];
  // 8.
  LevelSettings* level = currentLevel ? currentLevel->GetComponent<LevelSettings>() : nullptr;
  // Read from the template, because the start point has to be known before the copy is made. When
  // the level has no matching start point, subjectPosition keeps its former value.
  SubjectPosition type = SubjectSettings::PositionTypeOf(*selectedSubject);
  if (level && type == SubjectPosition::RagdollPosition && level->subjectStartPoint)
    subjectPosition = level->subjectStartPoint->transform().position();
  else if (level && type == SubjectPosition::TransportPosition && level->subjectStartPointTransport)
    subjectPosition = level->subjectStartPointTransport->transform().position();
  // 9.
  SceneObject* s = selectedSubject->Instantiate(scene(), nullptr, subjectPosition, 0);
  s->SetName("Subject");
  subject = s;
  // 10.
  subjectPusher = s->GetComponent<SubjectPusher>();
  if (SubjectPusher* p = subjectPusher.get()) {
    // A linked firepoint is what marks a subject as having a vehicle.
    hasSubjectVehicle = static_cast<bool>(p->firepoint);
    _ragdollHeadTransform = p->_headTransform;
    if (FollowCamera* fc = followCamera.get())
      fc->SetTarget(p->_headTransform ? &p->_headTransform->transform() : nullptr);
    // Set to null for a pusher without a head, so it does not point at the former subject's body.
    _ragdollHeadRigidbody = p->_headTransform ? p->_headTransform->GetComponent<RigidBody>() : nullptr;
  } else {
    Log::Error("subject template {} has no SubjectPusher on its root", selectedSubject->name());
    hasSubjectVehicle = false;
  }
  // 11.
  _ragdollJointBlocker = s->GetComponentInChildren<RagdollJointBlocker>(false);
  if (RagdollJointBlocker* b = _ragdollJointBlocker.get()) canUnblockHingesByForce = b->canUnblockByForce;
  // 12.
  if (BottomControls* bc = _bottomControls.get()) bc->ShowPoseButtons(currentListOfPoses.size() > 1);
}

// Both refuse an index outside the catalogue (driver and replay commands reach them): the current
// choice stays, so a later placing never reads past the end of a list.
void GameManager::SetCurrentVehicle(int index) {
  if (index < 0 || index >= static_cast<int>(allPosesList.size())) {
    Log::Error("vehicle {} is outside the catalogue of {} vehicles; vehicle {} stays current", index,
               allPosesList.size(), currentVehicleIndex);
    return;
  }
  currentVehicleIndex = index;
  // currentPoseIndex is not touched here. After a change from pose 4 to a vehicle with two poses
  // it is out of range until SetCurrentPose is called.
  currentListOfPoses = allPosesList[index];
  Store().SetInt(ProgressKeys::PlayerCurrentVehicle, index);
}

void GameManager::SetCurrentPose(int index) {
  if (index < 0 || index >= static_cast<int>(currentListOfPoses.size())) {
    Log::Error("pose {} is outside the {} poses of vehicle {}; pose {} stays current", index,
               currentListOfPoses.size(), currentVehicleIndex, currentPoseIndex);
    return;
  }
  currentPoseIndex = index;
  // Stored at once, so the next start can restore the choice without a separate save step.
  Store().SetInt(ProgressKeys::PlayerCurrentPose, index);
}

SceneObject* GameManager::CanvasOf(ActiveControl control) const {
  switch (control) {
    case ActiveControl::joystick: return _canvasJoystick.get();
    case ActiveControl::controllableVehicle: return _canvasVehicleButtons.get();
    case ActiveControl::fireButton: return _canvasFire.get();
    // No canvas belongs to this value; ShowControlAfter then shows nothing and just records it as
    // the current control.
    case ActiveControl::empty: return nullptr;
  }
  // Reached by a value outside the enumeration. The switch has no default, so a compiler can warn
  // when a new control is not handled.
  return nullptr;
}

// Hides the control canvases at once and shows the chosen one later. Until then currentControl
// still names the former control, so it does not tell what is on screen during the pause.
void GameManager::EnableSubjectControl(ActiveControl control, float pauseBeforeActivation) {
  SetActive(_canvasFire, false);
  SetActive(_canvasVehicleButtons, false);
  SetActive(_canvasJoystick, false);
  SetActive(_canvasFillBar, false);
  // Each call has its own routine; an earlier one is not cancelled, so the last to end wins.
  StartRoutine(ShowControlAfter(control, pauseBeforeActivation));
}

Routine GameManager::ShowControlAfter(ActiveControl control, float pause) {
  // Even without a pause one frame passes, so the canvas never appears within the call that asked
  // for it.
  if (pause > 0) co_await WaitSeconds{pause};
  else co_await NextFrame{};
  if (SceneObject* c = CanvasOf(control)) c->SetActive(true);
  currentControl = control;
}

// True as soon as one unsold vehicle is affordable. Index 0 is not looked at, and the second bound
// leaves out vehicles without a price. With 300 coins and prices 0, 500 and 250, an unsold vehicle
// 2 makes it true.
bool GameManager::CheckAllVehicleAvailability() const {
  auto& store = Store();
  for (int k = 1; k < _subjectsAmount && k < static_cast<int>(VehiclePriceValues.size()); ++k)
    if (_playerCoins >= VehiclePriceValues[k] && store.GetInt(ProgressKeys::VehicleSold(k)) == 0) return true;
  return false;
}

// The same test for levels, with their own prices and sold keys.
bool GameManager::CheckAllLevelsAvailability() const {
  auto& store = Store();
  for (int k = 1; k < _levelsAmount && k < static_cast<int>(LevelPriceValues.size()); ++k)
    if (_playerCoins >= LevelPriceValues[k] && store.GetInt(ProgressKeys::LevelSold(k)) == 0) return true;
  return false;
}

bool GameManager::IsPointerOverUIObject() const {
  EventSystem* events = scene().GetService<EventSystem>();
  // Without an event system the pointer counts as outside the interface.
  return events && events->IsPointerOverInterface(scene());
}

// The argument goes straight to SetSimulated: true turns simulation on and false turns it off.
void GameManager::AllRigidbodySimulated(bool block) {
  // Every component of the scene is looked at: RigidBody is final, so comparing the type is the
  // cast, without walking each component's class tree.
  static_assert(std::is_final_v<RigidBody>);
  scene().ForEachComponent([&](Component& c) {
    if (typeid(c) != typeid(RigidBody)) return;
    auto& rb = static_cast<RigidBody&>(c);
    // Bodies on inactive objects are passed over and keep the setting they have.
    if (rb.object().activeInHierarchy()) rb.SetSimulated(block);
  });
}

// ---------------------------------------------------------------- coins

void GameManager::ShowCoins(int value) {
  // Changes the label alone; the balance itself stays with the caller, and a missing top bar or
  // label is passed over.
  if (TopControls* top = _topControls.get())
    if (TextLabel* label = top->playerCoinsAmount.get()) label->SetText(std::to_string(value));
}

void GameManager::AddPlayerCoins(int earnedCoins) {
  // The balance stops at the ends of int's range instead of wrapping round to a negative one.
  const long long sum = static_cast<long long>(_playerCoins) + earnedCoins;
  // The sum is formed in 64 bits, so it can pass int's range before it is cut: 2147483600 plus 100
  // gives 2147483647.
  const int balance = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
  // Gets the old balance as its starting point, so it has to come before the assignment below.
  StartRoutine(AnimateCoinsAmount(_playerCoins, balance));
  _playerCoins = balance;
  // The full amount is stored now, not when the count ends, so a count that is broken off loses no
  // coins.
  Store().SetInt(ProgressKeys::PlayerCoins, _playerCoins);
}

Routine GameManager::AnimateCoinsAmount(int startAmount, int endAmount) {
  const long long d = static_cast<long long>(endAmount) - startAmount;
  float wait = 0.1f;
  int step = 1;
  bool waitFrame = false;
  if (d >= 500) {
    waitFrame = true;
    // A gain of 1200 gives steps of 24, so the length of the count hardly grows with the gain.
    step = static_cast<int>(std::min<long long>(d / 50, std::numeric_limits<int>::max()));
  } else if (d >= 100) {
    wait = 0.01f;
    step = 5;
  } else if (d >= 10) {
    wait = 0.01f;
  }
  int v = startAmount;
  while (v < endAmount) {
    // Near the end the step drops to 1, so the label never passes endAmount. From 0 to 1200, 49
    // steps of 24 reach 1176 and 24 single steps do the rest. The wider type keeps the sum from
    // overflowing near int's maximum.
    v += static_cast<long long>(v) + step < endAmount ? step : 1;
    if (waitFrame) co_await NextFrame{};
    else co_await WaitSeconds{wait};
    ShowCoins(v);
  }
  // Another credit may have come in meanwhile: end on the balance of this moment.
  ShowCoins(_playerCoins);
  // Sent when the count has ended, so listeners hear of a credit later than it is stored.
  OnPlayerCoinsChange.Invoke();
}

// The balance must cover spentCoins, as no comparison is made here. Unlike a credit, the label
// jumps straight to the new value and listeners are told within the call.
void GameManager::SpendPlayerConis(int spentCoins) {
  _playerCoins -= spentCoins;
  Store().SetInt(ProgressKeys::PlayerCoins, _playerCoins);
  ShowCoins(_playerCoins);
  OnPlayerCoinsChange.Invoke();
}

// Empties the balance in the store and on the label together, without a count down.
void GameManager::ZeroPlayerCoins() {
  _playerCoins = 0;
  Store().SetInt(ProgressKeys::PlayerCoins, _playerCoins);
  ShowCoins(_playerCoins);
  OnPlayerCoinsChange.Invoke();
}

// Handles both reports of the fire button: a launch opens the push and returns, a restart closes
// it and clears the records.
void GameManager::PrepareFields(bool fireButtonReleased, float /*fillAmount*/) {
  if (fireButtonReleased) {
    _subjectPushed = true;
    _subjectStopped = false;
    // The records are left alone at a launch and cleared at the restart, so the figures of a push
    // can still be read after the subject has come to rest.
    return;
  }
  if (FollowCamera* fc = _transposer.get()) {
    fc->xDamping = _xBaseDamping;
    fc->yDamping = _yBaseDamping;
  }
  // Stops OnFrame's work, so no air time is counted or paid while the next launch is being
  // prepared.
  _subjectPushed = false;
  collisionAmountInMoment = 0;
  collisionsWithVehicle = 0;
  recordHitsAmount = 0;
  recordBoneBreakingAmount = 0;
  recordAirtime = 0;
  recordAirtimeRounded = 0;
  recordFlipsAmount = 0;
  recordVehicleBreakingAmount = 0;
}

void GameManager::OnFrame() {
  // Before a launch the subject touches nothing it has to be paid for, so air time and easing wait
  // for the push.
  if (!_subjectPushed) return;
  const float dt = time().deltaTime();
  // 1. Air time.
  if (!_subjectStopped && collisionAmountInMoment == 0) recordAirtime += dt;
  // 2. One payment per frame at most.
  PayAirtime();
  // 3.
  if (_canvasPauseMenu && _canvasPauseMenu->activeSelf()) return;
  // 4. Ease back towards normal time.
  float f = math::Clamp01(dt * _accelerateTimeSpeed);
  // Scale and step close the same fraction of their gap, so they stay in proportion: with f at
  // 0.1, 0.15 becomes 0.235 and 0.003 becomes 0.0047. The clamp keeps a long frame from
  // overshooting. The return above leaves the time scale alone while the pause menu is open.
  float scale = time().timeScale();
  time().SetTimeScale(scale + (1.f - scale) * f);
  float step = time().fixedDeltaTime();
  time().SetFixedDeltaTime(step + (0.02f - step) * f);
}

void GameManager::PayAirtime() {
  // The cast drops the fraction, so a second counts once it is complete.
  int n = static_cast<int>(recordAirtime);
  // Going from 2.98 to 3.01 s makes n 3 against a recorded 2 and pays once; the frames up to 4 s
  // pay nothing. A long frame that skips a whole second still pays once, as the record jumps to n.
  if (n > recordAirtimeRounded) {
    recordAirtimeRounded = n;
    CoinsForAirtimePerPushAmount += PriceForAirtime;
    AddPlayerCoins(PriceForAirtime);
  }
}

void GameManager::OnBoneBreaking() {
  if (!_slowTimeOnBoneBreaking) return;
  // A further break during the slow motion sets it back to its full strength, and OnFrame then
  // eases from there again.
  time().SetTimeScale(0.15f);
  // The step shrinks with the time scale to 0.003 s, so physics still takes about 50 steps per
  // real second and slow motion stays smooth.
  time().SetFixedDeltaTime(0.15f * 0.02f);
}

bool GameManager::RewardedVideoLoaded() const {
  const AdsManager* ads = adsManager.get();
  // Without an ads manager no video counts as loaded, so the offers below stay off.
  return ads && ads->CheckRewardedIsLoaded();
}

void GameManager::AddStatisticScreensShownTimes(int earnedCoins) {
  // Raised before the tests, so the first screen counts as 1 and an interval of 3 is met at the
  // third and sixth screens.
  int c = ++_statisticScreensShownTimes;
  bool loaded = RewardedVideoLoaded();
  // Set here but never cleared here, so the offer stays open over later screens. If no video is
  // loaded when the count fits, the chance passes until the next multiple.
  if (c % _numberOfPushesToAskRewardedMenuAds == 0 && loaded) isRewardedAdsMenuButtonReady = true;
  // Worked out anew at each call, so this offer lapses with the next screen unless the conditions
  // hold again; a push that earned nothing has nothing to double.
  isRewardedAdsX2ButtonReady = earnedCoins > 0 && c % _numberOfPushesToAskRewardedX2Ads == 0 && loaded;
}

// The strings are the names by which designer data sets the fields and commands call the
// operations. The compiler does not compare them with the members, so a changed string breaks
// whatever still uses the old name.
void GameManager::Register(TypeRegistry& r) {
  r.Register<GameManager>("GameManager")
      .Field("_followCameraObject", &GameManager::_followCameraObject)
      .Field("cameraStartOrthoSize", &GameManager::cameraStartOrthoSize)
      .Field("VehiclePriceValues", &GameManager::VehiclePriceValues)
      .Field("LevelPriceValues", &GameManager::LevelPriceValues)
      .Field("DailyReward", &GameManager::DailyReward)
      .Field("_canvasTopControls", &GameManager::_canvasTopControls)
      .Field("_canvasBottomControls", &GameManager::_canvasBottomControls)
      .Field("_canvasLevelsMenu", &GameManager::_canvasLevelsMenu)
      .Field("_canvasFire", &GameManager::_canvasFire)
      .Field("_canvasPauseMenu", &GameManager::_canvasPauseMenu)
      .Field("_canvasVehicleMenu", &GameManager::_canvasVehicleMenu)
      .Field("_canvasStatisticMenu", &GameManager::_canvasStatisticMenu)
      .Field("_canvasBuyLevelsMenu", &GameManager::_canvasBuyLevelsMenu)
      .Field("_canvasBuyVehicleMenu", &GameManager::_canvasBuyVehicleMenu)
      .Field("_canvasCheatMenu", &GameManager::_canvasCheatMenu)
      .Field("_canvasAdsInterstitial", &GameManager::_canvasAdsInterstitial)
      .Field("_canvasRewardedButton", &GameManager::_canvasRewardedButton)
      .Field("_canvasAskRewarded", &GameManager::_canvasAskRewarded)
      .Field("_canvasVehicleButtons", &GameManager::_canvasVehicleButtons)
      .Field("_canvasJoystick", &GameManager::_canvasJoystick)
      .Field("_canvasFillBar", &GameManager::_canvasFillBar)
      .Field("_canvasDailyReward", &GameManager::_canvasDailyReward)
      .Field("_canvasRate", &GameManager::_canvasRate)
      .Field("_canvasSequencedRewarded", &GameManager::_canvasSequencedRewarded)
      .Field("audioManager", &GameManager::audioManager)
      .Field("adsManager", &GameManager::adsManager)
      .Field("_adsObject", &GameManager::_adsObject)
      .Field("_enabledAds", &GameManager::_enabledAds)
      .Field("htmlColorGreenButtonStandart", &GameManager::htmlColorGreenButtonStandart)
      .Field("htmlColorRedButtonStandart", &GameManager::htmlColorRedButtonStandart)
      .Field("PriceForStrongHit", &GameManager::PriceForStrongHit)
      .Field("PriceForBoneBreaking", &GameManager::PriceForBoneBreaking)
      .Field("PriceForAirtime", &GameManager::PriceForAirtime)
      .Field("PriceForFlip", &GameManager::PriceForFlip)
      .Field("PriceForVehicleBreaking", &GameManager::PriceForVehicleBreaking)
      .Field("_slowTimeOnBoneBreaking", &GameManager::_slowTimeOnBoneBreaking)
      .Field("_timeBetweenFractures", &GameManager::_timeBetweenFractures)
      .Field("_timeBetweenHits", &GameManager::_timeBetweenHits)
      .Field("_coinsAmountForAdsRewardedMenu", &GameManager::_coinsAmountForAdsRewardedMenu)
      .Field("_byLvlbonusAddition", &GameManager::_byLvlbonusAddition)
      .Operation("LoadLevel", &GameManager::LoadLevel)
      .Operation("ReInstantiateSubject", &GameManager::ReInstantiateSubject)
      .Operation("SetCurrentVehicle", &GameManager::SetCurrentVehicle)
      .Operation("SetCurrentPose", &GameManager::SetCurrentPose)
      .Operation("AddPlayerCoins", &GameManager::AddPlayerCoins)
      .Operation("SpendPlayerConis", &GameManager::SpendPlayerConis)
      .Operation("ZeroPlayerCoins", &GameManager::ZeroPlayerCoins);
}
