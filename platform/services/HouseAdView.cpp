/*
 * Times one showing from Begin through Advance to Close, which reports completed or skipped.
 */
#include "platform/services/HouseAdView.h"

#include <cmath>

namespace hurtle {

HouseAdView::HouseAdView(std::function<void(AdCompletion)> onClosed, std::function<void()> onClicked)
    : onClosed_(std::move(onClosed)), onClicked_(std::move(onClicked)) {}

int HouseAdView::secondsUntilClose() const {
  if (!showing_ || closeEnabled()) return 0;
  // After 1.5 seconds 3.5 remain, shown as 4.
  return static_cast<int>(std::ceil(kCloseAfterSeconds - secondsShown_ - kTolerance));
}

void HouseAdView::Close() {
  if (!showing_) return;
  AdCompletion completion = closeEnabled() ? AdCompletion::Completed : AdCompletion::Skipped;
  // Cleared before the callback, so a Begin made inside it stays in force and a nested Close does
  // nothing.
  showing_ = false;
  if (onClosed_) onClosed_(completion);
}

void HouseAdView::Click() {
  if (showing_ && onClicked_) onClicked_();
}

void HouseAdView::Begin(std::string unitId) {
  unitId_ = std::move(unitId);
  secondsShown_ = 0;
  showing_ = true;
}

void HouseAdView::Advance(double realSeconds) {
  if (showing_ && realSeconds > 0) secondsShown_ += realSeconds;
}

}  // namespace hurtle
