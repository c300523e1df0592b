#pragma once
/// The countdown in front of an interstitial: 3, 2, 1, one second of game time each, the circle
/// emptying during each second and the sound muted (unless the player switched it off). At the end
/// it raises OnCountdownFinished, which shows the interstitial, and switches its canvas off.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class Image;
class TextLabel;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class CountdownShow : public hurtle::Component {
 public:
  static hurtle::Callback<> OnCountdownFinished;

  hurtle::Ref<hurtle::SceneObject> _background, _circle, _text;  // designer
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<hurtle::Image> _circleImage;
  hurtle::Ref<hurtle::TextLabel> _textNumbers;
  int _countdownCount = 3;
  float _timer = 0;
  bool _canCount = false;
  bool CanCount() const { return _canCount; }

  /// Shows the countdown and starts it. It only advances while its canvas is active, which this
  /// does not switch on.
  void ShowTimer();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Finish();
  void ShowCount();
  /// Mutes or unmutes the listener, only while the stored sound switch is on.
  static void Mute(bool mute);
};
