#pragma once
/// What the driver has told the scripted outside services to answer: the local clock, the ad
/// service's results, reachability and per-address HTTP outcomes. Kept outside the services so a
/// restart of the game (which installs fresh ones) starts with the same answers and clock.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/services/AdService.h"
#include "platform/services/DateTime.h"
#include "platform/services/ScriptedAdService.h"

class ServiceScript {
 public:
  ServiceScript();

  /// The clock the game reads; it stands still between these calls.
  void SetClock(hurtle::DateTime now);
  void AdvanceClock(double hours);
  hurtle::DateTime clock() const { return clock_; }

  void SetInitialization(bool ok);
  /// `unit` empty: every unit (those in the services.ads.units setting and every unit the game has
  /// asked for so far or asks for later).
  void SetLoad(bool ok, const std::string& unit);
  void SetShow(hurtle::ScriptedAdService::ShowScript script, const std::string& unit);
  void SetOnline(bool online);
  void SetUrl(const std::string& url, bool ok);

  /// Hands everything to freshly installed scripted services (before the game's scene starts).
  void ApplyToInstalled();
  /// Extends the "every unit" answers to units the game asked for since the last call; once a frame.
  void BeforeFrame();

 private:
  void ApplyUnit(hurtle::ScriptedAdService& ads, const std::string& unit) const;
  void ApplyUnits() const;
  hurtle::DateTime clock_;
  bool initOk_ = true;
  bool online_ = true;
  std::optional<bool> allLoad_;
  std::optional<hurtle::ScriptedAdService::ShowScript> allShow_;
  std::map<std::string, bool> unitLoad_;
  std::map<std::string, hurtle::ScriptedAdService::ShowScript> unitShow_;
  std::map<std::string, bool> urls_;
  std::set<std::string> knownUnits_;
  std::size_t callsSeen_ = 0;
};
