#pragma once
/// An ad service whose outcomes a test or the driver chooses. It keeps the same contract as the local
/// one (not initialised: load and show fail; show needs a loaded ad, which stays loaded), delivers every
/// outcome at the next update, and records the calls it received. Main thread.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdService.h"

namespace hurtle {

class ScriptedAdService : public AdService {
 public:
  /// What showing a unit does: fail, or start, report `clicks` clicks and complete with `completion`.
  struct ShowScript {
    std::optional<AdShowError> failure;
    AdCompletion completion = AdCompletion::Completed;
    int clicks = 0;
  };
  struct Call {
    std::string what;  // "initialize", "load" or "show"
    std::string id;    // the game id or unit id
  };

  /// Nullopt (the default) succeeds.
  void SetInitializationResult(std::optional<AdInitError> error, std::string message = "scripted failure");
  /// Per unit; units without a script load.
  void SetLoadResult(const std::string& unitId, std::optional<AdLoadError> error,
                     std::string message = "scripted failure");
  /// Per unit; units without a script show to completion.
  void SetShowResult(const std::string& unitId, ShowScript script);

  const std::vector<Call>& calls() const { return calls_; }
  bool lastTestMode() const { return lastTestMode_; }
  bool loaded(const std::string& unitId) const;

  void Initialize(std::string_view gameId, bool testMode, AdListenerId listener) override;
  bool initialized() const override { return initialized_; }
  void Load(std::string_view unitId, AdListenerId listener) override;
  void Show(std::string_view unitId, AdListenerId listener) override;

 private:
  std::optional<AdInitError> initError_;
  std::string initMessage_;
  std::map<std::string, std::pair<AdLoadError, std::string>, std::less<>> loadFailures_;
  std::map<std::string, ShowScript, std::less<>> shows_;
  std::vector<std::string> loaded_;
  std::vector<Call> calls_;
  bool initialized_ = false;
  bool lastTestMode_ = false;
};

}  // namespace hurtle
