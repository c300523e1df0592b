#pragma once
/// The game's own full-screen advertisement that the local ad service shows in place of a network's.
/// This holds only its state; the window draws it over everything while `showing()`: a picture, the
/// countdown `secondsUntilClose()`, and a close button that works once `closeEnabled()`. The window
/// calls Close() for the button (and for Escape or the window's close, which end it early) and Click()
/// for a click on the picture. Main thread; time is real time, passed in by the ad service's update.
#include <functional>
#include <string>

#include "platform/services/AdService.h"

namespace hurtle {

class HouseAdView {
 public:
  static constexpr double kCloseAfterSeconds = 5.0;

  /// `onClosed` hears how the showing ended, `onClicked` each click on the picture.
  HouseAdView(std::function<void(AdCompletion)> onClosed, std::function<void()> onClicked);

  bool showing() const { return showing_; }
  /// The unit being shown, for the window to pick its picture.
  const std::string& unitId() const { return unitId_; }
  double secondsShown() const { return secondsShown_; }
  bool closeEnabled() const { return showing_ && secondsShown_ >= kCloseAfterSeconds - kTolerance; }
  /// Whole seconds left on the countdown (5, 4, ... 1), 0 once closing is enabled.
  int secondsUntilClose() const;

  /// Ends the showing: completed when the countdown has run out, skipped before. Nothing when not showing.
  void Close();
  void Click();

  /// Used by the ad service: starts a showing, and advances it by real seconds.
  void Begin(std::string unitId);
  void Advance(double realSeconds);

 private:
  // Frame times summed in floating point fall a hair short of whole seconds (fifty frames of 0.1 s).
  static constexpr double kTolerance = 1e-6;

  std::function<void(AdCompletion)> onClosed_;
  std::function<void()> onClicked_;
  std::string unitId_;
  double secondsShown_ = 0;
  bool showing_ = false;
};

}  // namespace hurtle
