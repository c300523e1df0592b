/*
 * Answers ad calls from outcomes set beforehand. Initialize, Load and Show first record the call,
 * even one that will fail, then choose the outcome from the script and pass it to Report. A
 * successful Initialize is needed before Load can succeed, and a successful Load before Show can.
 */
#include "platform/services/ScriptedAdService.h"

#include <algorithm>

namespace hurtle {

void ScriptedAdService::SetInitializationResult(std::optional<AdInitError> error, std::string message) {
  initError_ = error;
  initMessage_ = std::move(message);
}

// No error removes the unit's scripted failure. A failure set after the unit has loaded does not
// unload it.
void ScriptedAdService::SetLoadResult(const std::string& unitId, std::optional<AdLoadError> error,
                                      std::string message) {
  if (error) {
    loadFailures_[unitId] = {*error, std::move(message)};
  } else {
    loadFailures_.erase(unitId);
  }
}

void ScriptedAdService::SetShowResult(const std::string& unitId, ShowScript script) { shows_[unitId] = script; }

bool ScriptedAdService::loaded(const std::string& unitId) const {
  return std::find(loaded_.begin(), loaded_.end(), unitId) != loaded_.end();
}

void ScriptedAdService::Initialize(std::string_view gameId, bool testMode, AdListenerId listener) {
  calls_.push_back({"initialize", std::string(gameId)});
  lastTestMode_ = testMode;
  // A scripted failure leaves initialized_ as it was, so an earlier success still holds.
  if (initError_) {
    Report(listener, &AdListener::onInitializationFailed, *initError_, initMessage_);
    return;
  }
  initialized_ = true;
  Report(listener, &AdListener::onInitializationComplete);
}

void ScriptedAdService::Load(std::string_view unitId, AdListenerId listener) {
  std::string unit(unitId);
  calls_.push_back({"load", unit});
  if (!initialized_) {
    Report(listener, &AdListener::onFailedToLoad, unit, AdLoadError::NotInitialized, std::string("not initialised"));
  } else if (auto f = loadFailures_.find(unitId); f != loadFailures_.end()) {
    Report(listener, &AdListener::onFailedToLoad, unit, f->second.first, f->second.second);
  } else {
    if (!loaded(unit)) loaded_.push_back(unit);
    Report(listener, &AdListener::onLoaded, unit);
  }
}

void ScriptedAdService::Show(std::string_view unitId, AdListenerId listener) {
  std::string unit(unitId);
  calls_.push_back({"show", unit});
  ShowScript script;
  // A unit without an entry keeps the default script: no failure, no clicks, Completed.
  if (auto s = shows_.find(unitId); s != shows_.end()) script = s->second;
  if (!initialized_) {
    Report(listener, &AdListener::onShowFailure, unit, AdShowError::NotInitialized, std::string("not initialised"));
  } else if (!loaded(unit)) {
    Report(listener, &AdListener::onShowFailure, unit, AdShowError::NotReady, std::string("not loaded"));
  } else if (script.failure) {
    // Reached only for a loaded unit; before that, the missing load or initialisation is reported
    // instead of the scripted error.
    Report(listener, &AdListener::onShowFailure, unit, *script.failure, std::string("scripted failure"));
  } else {
    Report(listener, &AdListener::onShowStart, unit);
    // Two clicks give start, click, click, complete.
    for (int i = 0; i < script.clicks; ++i) Report(listener, &AdListener::onShowClick, unit);
    Report(listener, &AdListener::onShowComplete, unit, script.completion);
  }
}

}  // namespace hurtle
