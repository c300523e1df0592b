/*
 * Gives the ad enums fixed names and carries outcomes to listeners. Report, called by a concrete
 * service, queues an outcome with the id of its target. Update first runs Advance, then takes the
 * queue and looks up each id only at delivery, which is how a listener removed in the meantime is
 * passed over.
 */
#include "platform/services/AdService.h"

namespace hurtle {

const char* AdInitErrorName(AdInitError e) {
  switch (e) {
    case AdInitError::Unknown: return "UNKNOWN";
    case AdInitError::InvalidArgument: return "INVALID_ARGUMENT";
    case AdInitError::InternalError: return "INTERNAL_ERROR";
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // about an enumerator that has no name yet.
  return "?";
}

const char* AdLoadErrorName(AdLoadError e) {
  switch (e) {
    case AdLoadError::Unknown: return "UNKNOWN";
    case AdLoadError::NotInitialized: return "NOT_INITIALIZED";
    case AdLoadError::NoFill: return "NO_FILL";
    case AdLoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case AdLoadError::InternalError: return "INTERNAL_ERROR";
  }
  return "?";
}

const char* AdShowErrorName(AdShowError e) {
  switch (e) {
    case AdShowError::Unknown: return "UNKNOWN";
    case AdShowError::NotInitialized: return "NOT_INITIALIZED";
    case AdShowError::NotReady: return "NOT_READY";
    case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case AdShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case AdShowError::InternalError: return "INTERNAL_ERROR";
  }
  return "?";
}

const char* AdCompletionName(AdCompletion c) {
  switch (c) {
    case AdCompletion::Completed: return "COMPLETED";
    case AdCompletion::Skipped: return "SKIPPED";
    case AdCompletion::Unknown: return "UNKNOWN";
  }
  return "?";
}

AdService::~AdService() = default;

AdListenerId AdService::AddListener(AdListener listener) {
  // Ids count up from 1 and are not reused after removal, so an old id cannot reach a newer
  // listener.
  listeners_.emplace(++lastId_, std::move(listener));
  return lastId_;
}

void AdService::RemoveListener(AdListenerId id) { listeners_.erase(id); }

void AdService::Update(double realSeconds) {
  Advance(realSeconds);
  std::vector<Outcome> outcomes;
  // Emptying the member first keeps this loop's vector unchanged when a listener's reaction calls
  // Report.
  outcomes.swap(outcomes_);
  for (Outcome& o : outcomes) {
    auto it = listeners_.find(o.to);
    if (it == listeners_.end()) continue;
    AdListener listener = it->second;  // a copy: the reaction may remove its own listener
    o.deliver(listener);
  }
}

}  // namespace hurtle
