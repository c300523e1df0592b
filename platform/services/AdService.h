#pragma once
/// The advertising service: initialise with a game id, load an ad unit, show it. Every outcome reaches
/// the game through the listener it registered, always on the main thread inside Services::Pump, never
/// inside the call that caused it. A listener that was removed is not called any more, so a component
/// removes its listener when it is destroyed and late outcomes fall on the floor.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hurtle {

class HouseAdView;

enum class AdInitError { Unknown, InvalidArgument, InternalError };
enum class AdLoadError { Unknown, NotInitialized, NoFill, InvalidArgument, InternalError };
enum class AdShowError { Unknown, NotInitialized, NotReady, AlreadyShowing, InvalidArgument, InternalError };
/// How a showing ended: watched to the end, closed early, or not known.
enum class AdCompletion { Completed, Skipped, Unknown };

const char* AdInitErrorName(AdInitError e);
const char* AdLoadErrorName(AdLoadError e);
const char* AdShowErrorName(AdShowError e);
const char* AdCompletionName(AdCompletion c);

/// The game fills in the reactions it cares about; empty ones are skipped.
struct AdListener {
  std::function<void()> onInitializationComplete;
  std::function<void(AdInitError, const std::string& message)> onInitializationFailed;
  std::function<void(const std::string& unitId)> onLoaded;
  std::function<void(const std::string& unitId, AdLoadError, const std::string& message)> onFailedToLoad;
  std::function<void(const std::string& unitId)> onShowStart;
  std::function<void(const std::string& unitId)> onShowClick;
  std::function<void(const std::string& unitId, AdShowError, const std::string& message)> onShowFailure;
  std::function<void(const std::string& unitId, AdCompletion)> onShowComplete;
};

using AdListenerId = std::uint64_t;

class AdService {
 public:
  virtual ~AdService();

  /// Returns the id that the requests and RemoveListener take.
  AdListenerId AddListener(AdListener listener);
  /// Outcomes still on their way to this listener are dropped. Unknown ids are ignored.
  void RemoveListener(AdListenerId id);

  /// Asks for initialisation; `listener` hears complete or failed. Asking again after success completes again.
  virtual void Initialize(std::string_view gameId, bool testMode, AdListenerId listener) = 0;
  virtual bool initialized() const = 0;
  /// Loads one ad of the unit; `listener` hears loaded or failed to load.
  virtual void Load(std::string_view unitId, AdListenerId listener) = 0;
  /// Shows a loaded ad of the unit; `listener` hears start, clicks, failure or complete. The ad stays
  /// loaded: the game reloads only after a completed view, so a service that used ads up would leave
  /// every offer after a skipped view without an ad for the rest of the run.
  virtual void Show(std::string_view unitId, AdListenerId listener) = 0;
  /// The full-screen view the window draws while an ad shows; null for services without one.
  virtual HouseAdView* houseAd() { return nullptr; }

  /// Main thread, once a frame: advances the service by real seconds, then delivers the outcomes that
  /// were waiting. Outcomes raised by the listeners themselves wait for the next frame.
  void Update(double realSeconds);

 protected:
  virtual void Advance(double /*realSeconds*/) {}

  /// Queues one outcome for `to`, delivered by the next Update: Report(id, &AdListener::onLoaded, unitId).
  template <class Reaction, class... Args>
  void Report(AdListenerId to, Reaction AdListener::*reaction, Args... args) {
    outcomes_.push_back({to, [reaction, args...](const AdListener& l) {
                           if (l.*reaction) (l.*reaction)(args...);
                         }});
  }

 private:
  struct Outcome {
    AdListenerId to;
    std::function<void(const AdListener&)> deliver;
  };
  std::map<AdListenerId, AdListener> listeners_;
  std::vector<Outcome> outcomes_;
  AdListenerId lastId_ = 0;
};

}  // namespace hurtle
