/*
 * Records what the services answer and plays it back later. When recording, wrappers pass the
 * game's requests on to the services they hold and add each outcome to the shared tape, stamped
 * with the current pump. When playing, the played forms start no real work and deliver an entry
 * once the pump count reaches its stamp. Cloud starts and HTTP requests are numbered from 1 in
 * call order on both sides, so a playback matches only if the game makes the same calls in the
 * same order. BeginPump has to run before the services update, or stamps and deliveries slip by a
 * frame.
 */
#include "platform/services/ServiceTape.h"

#include <charconv>
#include <set>

#include "platform/services/HttpRequest.h"
#include "platform/services/ManualClock.h"
#include "platform/services/ScriptedAnalyticsService.h"
#include "platform/services/ScriptedBrowser.h"
#include "platform/services/ScriptedNotificationService.h"

namespace hurtle {

namespace {

constexpr const char* kAds = "ads";
// Kept apart from kAds: with one name both would share a cursor, and PlayedAds::Advance would use
// up the readings while looking for outcomes.
constexpr const char* kAdsInitialized = "ads.initialized";
constexpr const char* kNetwork = "network";
constexpr const char* kCloud = "cloud";
constexpr const char* kHttp = "http";

std::string Str(long long v) { return std::to_string(v); }

// A number from the tape; files come from outside, so a bad one is `fallback`, never a throw.
long long Num(const std::vector<std::string>& args, std::size_t i, long long fallback = 0) {
  if (i >= args.size()) return fallback;
  long long v = 0;
  const std::string& s = args[i];
  // The whole string has to be a number: "12x", "", "+5" and a value too big for long long all
  // give the fallback.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() ? v : fallback;
}
const std::string& Text(const std::vector<std::string>& args, std::size_t i) {
  // Static, so the returned reference stays valid after the call when the argument is absent.
  static const std::string empty;
  return i < args.size() ? args[i] : empty;
}

// `last` is the highest accepted enumerator, and the values are taken to run from 0 without gaps.
// With `last` at 2, "2" is kept, while "3", "-1" and "x" become E{}, the zero value.
template <class E>
E Enum(const std::vector<std::string>& args, std::size_t i, E last) {
  const long long v = Num(args, i, 0);
  return v < 0 || v > static_cast<long long>(last) ? E{} : static_cast<E>(v);
}

// ---- ads -------------------------------------------------------------------------------------

// Every outcome goes to the listener the game gave, under the same id on both sides: the game asks
// in the same order when it is played back, so the base class hands out the same ids.
class RecordingAds final : public AdService, public TapeWrapper<AdService> {
 public:
  RecordingAds(std::unique_ptr<AdService> inner, std::shared_ptr<ServiceTape> tape)
      : inner_(std::move(inner)), tape_(std::move(tape)) {}
  AdService& inner() override { return *inner_; }

  void Initialize(std::string_view gameId, bool testMode, AdListenerId listener) override {
    inner_->Initialize(gameId, testMode, InnerFor(listener));
  }
  bool initialized() const override {
    const bool v = inner_->initialized();
    // Asking is what puts the state on the tape; a change the game never asks about is not
    // recorded.
    tape_->Read(kAdsInitialized, v ? "1" : "0");
    return v;
  }
  void Load(std::string_view unitId, AdListenerId listener) override { inner_->Load(unitId, InnerFor(listener)); }
  void Show(std::string_view unitId, AdListenerId listener) override { inner_->Show(unitId, InnerFor(listener)); }
  HouseAdView* houseAd() override { return inner_->houseAd(); }

 protected:
  void Advance(double realSeconds) override { inner_->Update(realSeconds); }

 private:
  // Puts the game's listener id in front, so args[0] is the addressee of every ad outcome: a
  // failed load for listener 3 becomes {"3", unit, error number, message}. PlayedAds::Advance
  // reads the same positions, so the two have to change together.
  void Note(AdListenerId to, const char* what, std::vector<std::string> args) {
    args.insert(args.begin(), Str(static_cast<long long>(to)));
    tape_->Add(kAds, what, std::move(args));
  }
  // Registers one forwarding listener with the inner service for each listener of the game, on
  // first use, and returns the same inner id after that. Without the map, every Load or Show would
  // add another listener. The callbacks keep `this`, so the wrapper has to stay alive while the
  // inner service can still call them.
  AdListenerId InnerFor(AdListenerId to) {
    if (auto it = inner_ids_.find(to); it != inner_ids_.end()) return it->second;
    AdListener l;
    l.onInitializationComplete = [this, to] {
      // Noted before it is reported, here and in the callbacks below, so entries caused by the
      // listener's own calls come later on the tape.
      Note(to, "initialized", {});
      Report(to, &AdListener::onInitializationComplete);
    };
    l.onInitializationFailed = [this, to](AdInitError e, const std::string& m) {
      Note(to, "initializationFailed", {Str(static_cast<int>(e)), m});
      Report(to, &AdListener::onInitializationFailed, e, m);
    };
    l.onLoaded = [this, to](const std::string& unit) {
      Note(to, "loaded", {unit});
      Report(to, &AdListener::onLoaded, unit);
    };
    l.onFailedToLoad = [this, to](const std::string& unit, AdLoadError e, const std::string& m) {
      Note(to, "loadFailed", {unit, Str(static_cast<int>(e)), m});
      Report(to, &AdListener::onFailedToLoad, unit, e, m);
    };
    l.onShowStart = [this, to](const std::string& unit) {
      Note(to, "showStart", {unit});
      Report(to, &AdListener::onShowStart, unit);
    };
    l.onShowClick = [this, to](const std::string& unit) {
      Note(to, "showClick", {unit});
      Report(to, &AdListener::onShowClick, unit);
    };
    l.onShowFailure = [this, to](const std::string& unit, AdShowError e, const std::string& m) {
      Note(to, "showFailure", {unit, Str(static_cast<int>(e)), m});
      Report(to, &AdListener::onShowFailure, unit, e, m);
    };
    l.onShowComplete = [this, to](const std::string& unit, AdCompletion c) {
      Note(to, "showComplete", {unit, Str(static_cast<int>(c))});
      Report(to, &AdListener::onShowComplete, unit, c);
    };
    const AdListenerId id = inner_->AddListener(std::move(l));
    inner_ids_[to] = id;
    return id;
  }

  std::unique_ptr<AdService> inner_;
  std::shared_ptr<ServiceTape> tape_;
  std::map<AdListenerId, AdListenerId> inner_ids_;
};

// Plays the ad outcomes without any ads: requests do nothing, since the tape already holds what
// came of them and when.
class PlayedAds final : public AdService {
 public:
  explicit PlayedAds(std::shared_ptr<ServiceTape> tape) : tape_(std::move(tape)) {}
  void Initialize(std::string_view, bool, AdListenerId) override {}
  bool initialized() const override { return tape_->Reading(kAdsInitialized, "0") == "1"; }
  void Load(std::string_view, AdListenerId) override {}
  void Show(std::string_view, AdListenerId) override {}

 protected:
  void Advance(double) override {
    // Drains everything due, so several outcomes of one pump arrive in that pump, in recorded
    // order. An outcome with an unknown name is used up without a report.
    while (const TapeEntry* e = tape_->NextDue(kAds)) {
      const auto& a = e->args;
      const auto to = static_cast<AdListenerId>(Num(a, 0));
      const std::string& w = e->what;
      if (w == "initialized") Report(to, &AdListener::onInitializationComplete);
      else if (w == "initializationFailed")
        Report(to, &AdListener::onInitializationFailed, Enum(a, 1, AdInitError::InternalError), Text(a, 2));
      else if (w == "loaded") Report(to, &AdListener::onLoaded, Text(a, 1));
      else if (w == "loadFailed")
        Report(to, &AdListener::onFailedToLoad, Text(a, 1), Enum(a, 2, AdLoadError::InternalError), Text(a, 3));
      else if (w == "showStart") Report(to, &AdListener::onShowStart, Text(a, 1));
      else if (w == "showClick") Report(to, &AdListener::onShowClick, Text(a, 1));
      else if (w == "showFailure")
        Report(to, &AdListener::onShowFailure, Text(a, 1), Enum(a, 2, AdShowError::InternalError), Text(a, 3));
      else if (w == "showComplete") Report(to, &AdListener::onShowComplete, Text(a, 1), Enum(a, 2, AdCompletion::Unknown));
    }
  }

 private:
  std::shared_ptr<ServiceTape> tape_;
};

// ---- network ---------------------------------------------------------------------------------

class RecordingReachability final : public Reachability, public TapeWrapper<Reachability> {
 public:
  RecordingReachability(std::unique_ptr<Reachability> inner, std::shared_ptr<ServiceTape> tape)
      : inner_(std::move(inner)), tape_(std::move(tape)) {}
  Reachability& inner() override { return *inner_; }
  NetworkReachability Current() override {
    const NetworkReachability v = inner_->Current();
    // Stored as the enumerator's number, which PlayedReachability turns back with Enum; reordering
    // NetworkReachability would change the meaning of existing tapes.
    tape_->Read(kNetwork, Str(static_cast<int>(v)));
    return v;
  }

 private:
  std::unique_ptr<Reachability> inner_;
  std::shared_ptr<ServiceTape> tape_;
};

class PlayedReachability final : public Reachability {
 public:
  explicit PlayedReachability(std::shared_ptr<ServiceTape> tape) : tape_(std::move(tape)) {}
  NetworkReachability Current() override {
    // ReachableViaLocalNetwork is the upper bound here, not the default: before the first reading
    // the answer is the enumerator with value 0.
    return Enum(std::vector<std::string>{tape_->Reading(kNetwork, "0")}, 0, NetworkReachability::ReachableViaLocalNetwork);
  }

 private:
  std::shared_ptr<ServiceTape> tape_;
};

// ---- cloud -----------------------------------------------------------------------------------

// Starts are numbered by the wrapper on both sides, so a result finds its start again.
class RecordingCloud final : public CloudServices, public TapeWrapper<CloudServices> {
 public:
  RecordingCloud(std::unique_ptr<CloudServices> inner, std::shared_ptr<ServiceTape> tape)
      : inner_(std::move(inner)), tape_(std::move(tape)) {}
  CloudServices& inner() override { return *inner_; }
  CloudRequestId Start(std::string_view environment, Done onDone) override {
    const CloudRequestId id = ++lastId_;
    inner_ids_[id] = inner_->Start(environment, [this, id, onDone = std::move(onDone)](const CloudResult& r) {
      // Erased before the game's callback runs, so a Forget of this id from inside it does
      // nothing.
      inner_ids_.erase(id);
      tape_->Add(kCloud, "done", {Str(static_cast<long long>(id)), r.succeeded ? "1" : "0", r.error});
      if (onDone) onDone(r);
    });
    return id;
  }
  void Forget(CloudRequestId id) override {
    if (auto it = inner_ids_.find(id); it != inner_ids_.end()) {
      inner_->Forget(it->second);
      inner_ids_.erase(it);
    }
  }
  void Update(double realSeconds) override { inner_->Update(realSeconds); }

 private:
  std::unique_ptr<CloudServices> inner_;
  std::shared_ptr<ServiceTape> tape_;
  std::map<CloudRequestId, CloudRequestId> inner_ids_;
  CloudRequestId lastId_ = 0;
};

class PlayedCloud final : public CloudServices {
 public:
  explicit PlayedCloud(std::shared_ptr<ServiceTape> tape) : tape_(std::move(tape)) {}
  CloudRequestId Start(std::string_view, Done onDone) override {
    // Counted like the ids of RecordingCloud, even for a start that is forgotten later, so the ids
    // after it still match the tape.
    waiting_[++lastId_] = std::move(onDone);
    return lastId_;
  }
  void Forget(CloudRequestId id) override { waiting_.erase(id); }
  void Update(double) override {
    while (const TapeEntry* e = tape_->NextDue(kCloud)) {
      auto it = waiting_.find(static_cast<CloudRequestId>(Num(e->args, 0)));
      // The start was forgotten or not made in this run; its entry is used up and the next one is
      // tried.
      if (it == waiting_.end()) continue;
      // Moved out and erased first, because the callback may call Start or Forget and so change
      // the map.
      Done done = std::move(it->second);
      waiting_.erase(it);
      if (done) done(CloudResult{Num(e->args, 1) == 1, Text(e->args, 2)});
    }
  }

 private:
  std::shared_ptr<ServiceTape> tape_;
  std::map<CloudRequestId, Done> waiting_;
  CloudRequestId lastId_ = 0;
};

// ---- http ------------------------------------------------------------------------------------

class RecordingHttp final : public HttpClient, public TapeWrapper<HttpClient> {
 public:
  RecordingHttp(std::unique_ptr<HttpClient> inner, std::shared_ptr<ServiceTape> tape)
      : inner_(std::move(inner)), tape_(std::move(tape)) {}
  HttpClient& inner() override { return *inner_; }
  std::shared_ptr<HttpRequest> Get(std::string_view url) override {
    auto request = inner_->Get(url);
    // The shared pointer keeps the request alive until its end is recorded, even if the game lets
    // go of it.
    pending_[++lastId_] = request;
    return request;
  }
  void Update(double realSeconds) override {
    // The inner client goes first, so a request that ends in this update is recorded in this pump.
    // Requests that end together are written in id order, the order of the map.
    inner_->Update(realSeconds);
    for (auto it = pending_.begin(); it != pending_.end();) {
      const HttpRequest& r = *it->second;
      if (!r.done()) {
        ++it;
        continue;
      }
      tape_->Add(kHttp, "done", {Str(it->first), Str(r.status()), r.body(), r.error()});
      it = pending_.erase(it);
    }
  }

 private:
  std::unique_ptr<HttpClient> inner_;
  std::shared_ptr<ServiceTape> tape_;
  std::map<long long, std::shared_ptr<HttpRequest>> pending_;
  long long lastId_ = 0;
};

class PlayedHttp final : public HttpClient {
 public:
  explicit PlayedHttp(std::shared_ptr<ServiceTape> tape) : tape_(std::move(tape)) {}
  std::shared_ptr<HttpRequest> Get(std::string_view url) override {
    // The address is not compared with the tape; the request's number alone decides which answer
    // it gets.
    auto request = std::make_shared<HttpRequest>(std::string(url));
    pending_[++lastId_] = request;
    return request;
  }
  void Update(double) override {
    while (const TapeEntry* e = tape_->NextDue(kHttp)) {
      auto it = pending_.find(Num(e->args, 0));
      if (it == pending_.end()) continue;
      it->second->Finish(Num(e->args, 1), Text(e->args, 2), Text(e->args, 3));
      pending_.erase(it);
    }
  }

 private:
  std::shared_ptr<ServiceTape> tape_;
  std::map<long long, std::shared_ptr<HttpRequest>> pending_;
  long long lastId_ = 0;
};

}  // namespace

ServiceTape::ServiceTape(std::vector<TapeEntry> entries) : entries_(std::move(entries)) {
  // Keeps indexes in tape order for each service. Only this constructor fills them, so NextDue
  // does not return entries added later with Add.
  for (std::size_t i = 0; i < entries_.size(); ++i) byService_[entries_[i].service].push_back(i);
}

bool ServiceTape::KnownService(const std::string& service) {
  static const std::set<std::string> known{kAds, kAdsInitialized, kNetwork, kCloud, kHttp};
  return known.count(service) > 0;
}

void ServiceTape::Add(std::string service, std::string what, std::vector<std::string> args) {
  entries_.push_back(TapeEntry{pump_, std::move(service), std::move(what), std::move(args)});
}

void ServiceTape::Read(const std::string& service, const std::string& value) {
  auto it = lastRead_.find(service);
  // The values 2, 2, 0, 0, 2 leave three entries: 2, 0, 2. The first reading of a service is
  // always kept.
  if (it != lastRead_.end() && it->second == value) return;
  lastRead_[service] = value;
  Add(service, "value", {value});
}

const TapeEntry* ServiceTape::NextDue(const std::string& service) {
  auto list = byService_.find(service);
  if (list == byService_.end()) return nullptr;
  std::size_t& at = cursor_[service];
  if (at >= list->second.size()) return nullptr;
  const TapeEntry& e = entries_[list->second[at]];
  // Only the next entry is looked at, so a service's entries have to be in rising pump order; a
  // later one in front holds back those behind it. With stamps 3, 3, 5, pump 3 gives two entries,
  // pump 4 none and pump 5 the last.
  if (e.pump > pump_) return nullptr;
  ++at;
  return &e;
}

std::string ServiceTape::Reading(const std::string& service, const std::string& fallback) {
  // The fallback is stored only the first time; after that the last reading stays in force through
  // pumps without an entry. The loop then takes all that is due, so the newest reading wins.
  auto [it, fresh] = lastRead_.try_emplace(service, fallback);
  while (const TapeEntry* e = NextDue(service)) it->second = Text(e->args, 0);
  return it->second;
}

// Wraps only the services that are set: an empty one stays empty and, once filled by
// Services::Install, is not recorded. The inner objects change owner but keep their addresses, so
// references between them, such as to the clock, stay valid.
ServiceSet ServiceTape::Record(std::shared_ptr<ServiceTape> tape, ServiceSet set) {
  if (set.ads) set.ads = std::make_unique<RecordingAds>(std::move(set.ads), tape);
  if (set.reachability) set.reachability = std::make_unique<RecordingReachability>(std::move(set.reachability), tape);
  if (set.cloud) set.cloud = std::make_unique<RecordingCloud>(std::move(set.cloud), tape);
  if (set.http) set.http = std::make_unique<RecordingHttp>(std::move(set.http), tape);
  set.tape = std::move(tape);
  return set;
}

ServiceSet ServiceTape::Play(std::shared_ptr<ServiceTape> tape) {
  ServiceSet set;
  set.clock = std::make_unique<ManualClock>();
  set.ads = std::make_unique<PlayedAds>(tape);
  set.analytics = std::make_unique<ScriptedAnalyticsService>();
  set.notifications = std::make_unique<ScriptedNotificationService>();
  set.reachability = std::make_unique<PlayedReachability>(tape);
  set.cloud = std::make_unique<PlayedCloud>(tape);
  set.http = std::make_unique<PlayedHttp>(tape);
  set.browser = std::make_unique<ScriptedBrowser>();
  set.tape = std::move(tape);
  return set;
}

}  // namespace hurtle
