/*
 * Keeps the driver's answers as its own state and pushes them into the scripted services when
 * those are installed. A setter records first and then forwards, so a call made before
 * installation is held until ApplyToInstalled replays it. Ad answers exist as one for all units
 * plus per-unit overrides, and reach the ad service unit by unit for the names in knownUnits_.
 * That set grows from the settings, from setters naming a unit and, through BeforeFrame, from the
 * ad calls the game makes.
 */
#include "app/ServiceScript.h"

#include "platform/services/ManualClock.h"
#include "platform/services/ScriptedHttpClient.h"
#include "platform/services/ScriptedReachability.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceTape.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

namespace {
ScriptedAdService* Ads() { return Underlying<ScriptedAdService>(Services::Ads()); }

// Services hands the clock out read-only; the driver's clock is a ManualClock it installed itself.
ManualClock* ManualClockOf() { return const_cast<ManualClock*>(dynamic_cast<const ManualClock*>(&Services::Clock())); }
}  // namespace

ServiceScript::ServiceScript() : clock_(ManualClock().Now()) {}

void ServiceScript::SetClock(DateTime now) {
  clock_ = now;
  if (ManualClock* c = Services::installed() ? ManualClockOf() : nullptr) c->Set(now);
}

void ServiceScript::AdvanceClock(double hours) { SetClock(clock_.AddHours(hours)); }

void ServiceScript::SetInitialization(bool ok) {
  initOk_ = ok;
  if (ScriptedAdService* ads = Services::installed() ? Ads() : nullptr)
    ads->SetInitializationResult(ok ? std::nullopt : std::optional(AdInitError::InternalError));
}

// The per-unit answer wins over the one for all units; with neither, nothing is set here. For
// example, allLoad_ true and unitLoad_["a"] false give "a" NoFill and the other known units a
// successful load.
void ServiceScript::ApplyUnit(ScriptedAdService& ads, const std::string& unit) const {
  std::optional<bool> load = allLoad_;
  if (auto it = unitLoad_.find(unit); it != unitLoad_.end()) load = it->second;
  if (load) ads.SetLoadResult(unit, *load ? std::nullopt : std::optional(AdLoadError::NoFill));
  std::optional<ScriptedAdService::ShowScript> show = allShow_;
  if (auto it = unitShow_.find(unit); it != unitShow_.end()) show = it->second;
  if (show) ads.SetShowResult(unit, *show);
}

namespace {
// An answer for every unit (`unit` empty, which overrides the per-unit ones) or for one.
template <class T>
void Choose(const T& answer, const std::string& unit, std::optional<T>& all, std::map<std::string, T>& perUnit,
            std::set<std::string>& known) {
  // ApplyUnit prefers per-unit entries, so older ones have to be cleared or they would still beat
  // the new answer for all.
  if (unit.empty()) {
    all = answer;
    perUnit.clear();
  } else {
    perUnit[unit] = answer;
    known.insert(unit);
  }
}
}  // namespace

void ServiceScript::ApplyUnits() const {
  if (ScriptedAdService* ads = Services::installed() ? Ads() : nullptr)
    for (const std::string& u : knownUnits_) ApplyUnit(*ads, u);
}

void ServiceScript::SetLoad(bool ok, const std::string& unit) {
  Choose(ok, unit, allLoad_, unitLoad_, knownUnits_);
  ApplyUnits();
}

void ServiceScript::SetShow(ScriptedAdService::ShowScript script, const std::string& unit) {
  Choose(script, unit, allShow_, unitShow_, knownUnits_);
  ApplyUnits();
}

void ServiceScript::SetOnline(bool online) {
  online_ = online;
  if (!Services::installed()) return;
  if (auto* r = Underlying<ScriptedReachability>(Services::Network()))
    r->Set(online ? NetworkReachability::ReachableViaLocalNetwork : NetworkReachability::NotReachable);
}

void ServiceScript::SetUrl(const std::string& url, bool ok) {
  urls_[url] = ok;
  if (!Services::installed()) return;
  if (auto* http = Underlying<ScriptedHttpClient>(Services::Http()))
    http->SetAnswer(url, ok ? ScriptedHttpClient::Answer{200, {}, 1} : ScriptedHttpClient::Answer{0, {}, 1});
}

void ServiceScript::ApplyToInstalled() {
  // The position counts into one ad service's call list, so it restarts with a new service.
  callsSeen_ = 0;
  for (const std::string& u : ServiceSettings::Read(SettingsStore::Current()).adUnits) knownUnits_.insert(u);
  SetClock(clock_);
  SetInitialization(initOk_);
  SetOnline(online_);
  // SetUrl writes urls_ itself, so the loop walks a copy.
  for (const auto& [url, ok] : std::map<std::string, bool>(urls_)) SetUrl(url, ok);
  ApplyUnits();
}

void ServiceScript::BeforeFrame() {
  ScriptedAdService* ads = Services::installed() ? Ads() : nullptr;
  if (!ads) return;
  const auto& calls = ads->calls();
  for (; callsSeen_ < calls.size(); ++callsSeen_) {
    const auto& call = calls[callsSeen_];
    // insert reports false for a unit already known, so a unit's answers are applied here once,
    // when its name first turns up.
    if (call.what == "initialize" || !knownUnits_.insert(call.id).second) continue;
    ApplyUnit(*ads, call.id);
  }
}
