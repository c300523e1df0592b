/*
 * Keeps ads in three stages: a load waits in loads_, Advance moves its unit to loaded_ when its
 * time is up, and Show takes it from there into the view. Initialize only queues its listener, and
 * the next Advance turns the service on, so a Load made before that fails. Clicks and the end of a
 * view come back through the callbacks given to view_. The time that Advance adds up in now_ also
 * drives the limits on rewarded views, which all rewarded units share.
 */
#include "platform/services/LocalAdService.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace hurtle {

// The callbacks read showListener_ and the view's unit when they fire, not now, so one pair serves
// each show in turn.
LocalAdService::LocalAdService(Settings settings)
    : settings_(std::move(settings)),
      view_([this](AdCompletion c) { Report(showListener_, &AdListener::onShowComplete, view_.unitId(), c); },
            [this] { Report(showListener_, &AdListener::onShowClick, view_.unitId()); }) {}

bool LocalAdService::Known(std::string_view unitId) const {
  return std::find(settings_.units.begin(), settings_.units.end(), unitId) != settings_.units.end();
}

bool LocalAdService::Rewarded(std::string_view unitId) const {
  return std::find(settings_.rewardedUnits.begin(), settings_.rewardedUnits.end(), unitId) !=
         settings_.rewardedUnits.end();
}

// Dropping from the front is enough because views are added in time order. A view begun at 100
// stops counting when now_ reaches 86500.
int LocalAdService::RewardedViewsToday() {
  constexpr double kDay = 24 * 60 * 60;
  while (!rewardedViews_.empty() && rewardedViews_.front() <= now_ - kDay) rewardedViews_.pop_front();
  return static_cast<int>(rewardedViews_.size());
}

// Only the newest view matters: begun at 100 with a 120 second minimum, it leaves 70 seconds at
// time 150.
double LocalAdService::RewardedWait() const {
  if (rewardedViews_.empty()) return 0;
  return std::max(0.0, rewardedViews_.back() + settings_.rewardedMinSeconds - now_);
}

// A failure here does not undo an earlier successful start.
void LocalAdService::Initialize(std::string_view gameId, bool testMode, AdListenerId listener) {
  if (gameId.empty()) {
    Report(listener, &AdListener::onInitializationFailed, AdInitError::InvalidArgument,
           std::string("the game id is empty"));
    return;
  }
  Log::Info("ads: local house ads for game {:?}{}", std::string(gameId), testMode ? " (test mode)" : "");
  initializing_.push_back(listener);
}

void LocalAdService::Load(std::string_view unitId, AdListenerId listener) {
  std::string unit(unitId);
  if (!initialized_) {
    Report(listener, &AdListener::onFailedToLoad, unit, AdLoadError::NotInitialized,
           std::string("the ad service is not initialised"));
  } else if (!Known(unitId)) {
    Report(listener, &AdListener::onFailedToLoad, unit, AdLoadError::NoFill, "no ads for unit " + unit);
  } else if (Rewarded(unitId) && RewardedViewsToday() >= settings_.rewardedPerDay) {
    Report(listener, &AdListener::onFailedToLoad, unit, AdLoadError::NoFill,
           fmt::format("no ads for unit {}: {} rewarded views today", unit, settings_.rewardedPerDay));
  } else {
    // A capped unit fills only when its next view is allowed.
    double wait = Rewarded(unitId) ? std::max(settings_.loadSeconds, RewardedWait()) : settings_.loadSeconds;
    // With the default settings, a rewarded load 50 seconds after the last view waits 70 seconds,
    // and one 200 seconds after it waits 0.5. Repeated loads of a unit each get their own entry
    // and report.
    loads_.push_back({unit, listener, wait});
  }
}

void LocalAdService::Show(std::string_view unitId, AdListenerId listener) {
  std::string unit(unitId);
  auto ad = std::find(loaded_.begin(), loaded_.end(), unitId);
  if (!initialized_) {
    Report(listener, &AdListener::onShowFailure, unit, AdShowError::NotInitialized,
           std::string("the ad service is not initialised"));
  } else if (view_.showing()) {
    Report(listener, &AdListener::onShowFailure, unit, AdShowError::AlreadyShowing,
           std::string("an ad is already showing"));
  } else if (ad == loaded_.end()) {
    Report(listener, &AdListener::onShowFailure, unit, AdShowError::NotReady, "no ad loaded for unit " + unit);
  } else if (Rewarded(unitId) && (RewardedWait() > 0 || RewardedViewsToday() >= settings_.rewardedPerDay)) {
    // Checked again at show time, because a view of another rewarded unit may have begun since
    // this ad loaded. The ad stays loaded for a later try.
    Report(listener, &AdListener::onShowFailure, unit, AdShowError::NotReady,
           "rewarded views of unit " + unit + " are capped for now");
  } else {
    loaded_.erase(ad);  // a loaded ad is good for one view
    // Counted when the view begins, whether or not it is watched to the end.
    if (Rewarded(unitId)) rewardedViews_.push_back(now_);
    // Set before Begin so the view's callbacks find this listener. The failures above leave it
    // alone, so an ad already showing keeps its own.
    showListener_ = listener;
    view_.Begin(unit);
    Report(listener, &AdListener::onShowStart, unit);
  }
}

void LocalAdService::Advance(double realSeconds) {
  now_ += realSeconds;
  if (!initializing_.empty()) {
    initialized_ = true;
    for (AdListenerId l : initializing_) Report(l, &AdListener::onInitializationComplete);
    initializing_.clear();
  }
  for (auto it = loads_.begin(); it != loads_.end();) {
    // A 0.5 second load advanced in steps of 0.2 finishes on the third step.
    it->secondsLeft -= realSeconds;
    if (it->secondsLeft > 0) {
      ++it;
      continue;
    }
    if (std::find(loaded_.begin(), loaded_.end(), it->unitId) == loaded_.end()) loaded_.push_back(it->unitId);
    // Reported before the erase, which destroys the entry holding the listener and unit id.
    Report(it->listener, &AdListener::onLoaded, it->unitId);
    it = loads_.erase(it);
  }
  view_.Advance(realSeconds);
}

}  // namespace hurtle
