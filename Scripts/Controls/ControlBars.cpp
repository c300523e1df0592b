// The top and bottom bars of the play screen.
#include "Scripts/Controls/BottomControls.h"
#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

// The events are static, so listeners can subscribe without holding a bar, and a subscription is
// not tied to the lifetime of one bar.
Callback<> TopControls::OnPauseMenuShown;
Callback<> BottomControls::OnVehicleMenuShown;
Callback<> BottomControls::OnLevelMenuShown;
Callback<std::string> BottomControls::OnPoseClicked;

namespace {
// Lets the handlers below switch objects that may be unassigned or already gone: an empty
// reference is ignored.
void SetActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* p = o.get()) p->SetActive(on);
}
}  // namespace

void TopControls::OnEnable() {
  _fireListener = FireButton::OnFireButtonChange.Add(
      [this](bool r, float f) { CheckRewardedAdsMenuButtonAvailability(r, f); });
}

void TopControls::OnDisable() { FireButton::OnFireButtonChange.Remove(_fireListener); }

void TopControls::OnPauseButton() {
  SetActive(_menuPause, true);
  SetActive(pauseButton, false);
  // Nothing in this class sets the time scale back, so whatever closes the pause menu has to do
  // it.
  time().SetTimeScale(0);
  OnPauseMenuShown.Invoke();
}

// Unlike the pause button, this leaves the time scale alone and raises no event.
void TopControls::OnCheatButton() {
  SetActive(_menuCheat, true);
  SetActive(pauseButton, false);
}

// The fire button reports true when a push starts and false on restart, so the ads button
// disappears during a push and returns for the next one. Until the manager marks the button as
// ready, its state is left untouched.
void TopControls::CheckRewardedAdsMenuButtonAvailability(bool fireButtonReleased, float) {
  GameManager* gm = _gameManager.get();
  if (!gm || !gm->isRewardedAdsMenuButtonReady) return;
  if (TopControls* bar = gm->_topControls.get()) SetActive(bar->adsButton, !fireButtonReleased);
}

void TopControls::Register(TypeRegistry& r) {
  r.Register<TopControls>("TopControls")
      .Field("_menuPause", &TopControls::_menuPause)
      .Field("_menuCheat", &TopControls::_menuCheat)
      .Field("_gameManager", &TopControls::_gameManager)
      .Field("speedText", &TopControls::speedText)
      .Field("pauseButton", &TopControls::pauseButton)
      .Field("cheatButton", &TopControls::cheatButton)
      .Field("adsButton", &TopControls::adsButton)
      .Field("playerCoinsAmount", &TopControls::playerCoinsAmount)
      .Operation("OnPauseButton", &TopControls::OnPauseButton)
      .Operation("OnCheatButton", &TopControls::OnCheatButton);
}

void BottomControls::OnEnable() {
  if (GameManager* gm = _gameManager.get()) _coinsListener = gm->OnPlayerCoinsChange.Add([this] { CheckAllVehiclesAndLevelsToBuy(); });
  // Checked at once as well, because coins may have changed while the bar was disabled and not
  // listening.
  CheckAllVehiclesAndLevelsToBuy();
}

void BottomControls::OnDisable() {
  if (GameManager* gm = _gameManager.get()) gm->OnPlayerCoinsChange.Remove(_coinsListener);
}

// The canvas is activated before the event, so listeners find the menu already open. The event is
// raised even without a manager.
void BottomControls::OnTransportButton() {
  if (GameManager* gm = _gameManager.get()) SetActive(gm->_canvasVehicleMenu, true);
  OnVehicleMenuShown.Invoke();
}

void BottomControls::OnLevelButton() {
  if (GameManager* gm = _gameManager.get()) SetActive(gm->_canvasLevelsMenu, true);
  OnLevelMenuShown.Invoke();
}

void BottomControls::OnNextPoseButton() {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  int i = gm->currentPoseIndex;
  int n = static_cast<int>(gm->currentListOfPoses.size());
  // Wraps round at the end: with three poses the index runs 0, 1, 2, 0. The count is a signed int
  // on purpose: for an empty list n - 1 is -1 and index 0 is chosen, where an unsigned size would
  // wrap to a huge number.
  int next = i < n - 1 ? i + 1 : 0;
  gm->SetCurrentPose(next);
  // With a single pose the rebuilt subject would look no different, so it is kept; the click is
  // still reported below. The pose is set before this step because the rebuild reads
  // currentPoseIndex afterwards.
  if (n > 1) {
    if (SceneObject* s = gm->subject.get()) s->Destroy();
    gm->ReInstantiateSubject(gm->currentPoseIndex);
  }
  OnPoseClicked.Invoke("right");
}

// Runs on enabling and on each coin change, and sets both markers every time, so they also go out
// when nothing is affordable any more.
void BottomControls::CheckAllVehiclesAndLevelsToBuy() {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  SetActive(availableVehicleSignal, gm->CheckAllVehicleAvailability());
  SetActive(availableLevelSignal, gm->CheckAllLevelsAvailability());
}

void BottomControls::ShowPoseButtons(bool show) { SetActive(_poseNextButton, show); }

void BottomControls::Register(TypeRegistry& r) {
  r.Register<BottomControls>("BottomControls")
      .Field("_gameManager", &BottomControls::_gameManager)
      .Field("_poseNextButton", &BottomControls::_poseNextButton)
      .Field("availableVehicleSignal", &BottomControls::availableVehicleSignal)
      .Field("availableLevelSignal", &BottomControls::availableLevelSignal)
      .Operation("OnTransportButton", &BottomControls::OnTransportButton)
      .Operation("OnLevelButton", &BottomControls::OnLevelButton)
      .Operation("OnNextPoseButton", &BottomControls::OnNextPoseButton);
}
