/*
 * Runs a per-frame countdown that starts with ShowTimer and ends in Finish. OnCreate looks up the
 * image and label that the later steps write to. While _canCount is set, OnFrame empties the
 * circle, adds the frame time and lowers the count, and Finish then hides the parts, restores the
 * starting count and raises the static callback. InterstitialSchedule reads the same flag through
 * CanCount so that it does not start a countdown that is already running.
 */
#include "Scripts/AdvertisingAndBonuses/CountdownShow.h"

#include <algorithm>
#include <string>

#include "Scripts/GameManager.h"
#include "Scripts/ProgressKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

Callback<> CountdownShow::OnCountdownFinished;

namespace {
void SetActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* p = o.get()) p->SetActive(on);
}
}  // namespace

void CountdownShow::OnCreate() {
  _gameManager = GameManager::instance;
  if (SceneObject* c = _circle.get()) _circleImage = c->GetComponent<Image>();
  if (SceneObject* t = _text.get()) _textNumbers = t->GetComponent<TextLabel>();
  ShowCount();
}

void CountdownShow::ShowTimer() {
  SetActive(_background, true);
  SetActive(_circle, true);
  SetActive(_text, true);
  _canCount = true;
  Mute(true);
}

void CountdownShow::OnFrame() {
  if (!_canCount) return;
  // The fill is set before the frame time is added, so the first frame of a step shows a full
  // circle. The max keeps a long frame from giving a negative fill.
  if (Image* circle = _circleImage.get()) circle->SetFillAmount(std::max(0.f, 1.f - _timer));
  _timer += time().deltaTime();
  // The step ends once the timer has passed one second, and the excess is dropped. With frames of
  // 0.4 s the timer reads 0.4, 0.8, 1.2, so the third frame lowers the count and the next step
  // starts from 0 again.
  if (_timer > 1.f) {
    --_countdownCount;
    _timer = 0;
    if (_countdownCount <= 0) {
      Finish();
      return;
    }
  }
  ShowCount();
}

void CountdownShow::Finish() {
  _canCount = false;
  SetActive(_background, false);
  SetActive(_circle, false);
  SetActive(_text, false);
  // Must match the starting value in the header, so that the next ShowTimer counts from 3 again;
  // the timer was already set to 0 by OnFrame.
  _countdownCount = 3;
  ShowCount();
  OnCountdownFinished.Invoke();
  // The sound returns after the listeners have run, so whatever they start in the callback begins
  // while the volume is still 0.
  Mute(false);
  object().SetActive(false);
}

void CountdownShow::ShowCount() {
  if (TextLabel* label = _textNumbers.get()) label->SetText(std::to_string(_countdownCount));
}

void CountdownShow::Mute(bool mute) {
  // "All_sound_enabled" is inverted: 0 means the player has the sound on.
  if (SettingsStore::Current().GetInt(ProgressKeys::AllSoundEnabled) == 0) AudioListener::SetVolume(mute ? 0.f : 1.f);
}

void CountdownShow::Register(TypeRegistry& r) {
  r.Register<CountdownShow>("CountdownShow")
      .Field("_background", &CountdownShow::_background)
      .Field("_circle", &CountdownShow::_circle)
      .Field("_text", &CountdownShow::_text)
      .Operation("ShowTimer", &CountdownShow::ShowTimer);
}
