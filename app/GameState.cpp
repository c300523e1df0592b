/*
 * Reads a running game into one JSON tree and walks two such trees side by side to list where they
 * differ. Capture gathers the manager's totals and the filtered store; Compare hands both trees to
 * CompareAt, which recurses through nested objects and builds a dotted path for each difference.
 */
#include "app/GameState.h"

#include "Scripts/GameManager.h"
#include "app/GameHost.h"
#include "platform/store/SettingsStore.h"

#include <fmt/format.h>

#include <cstdlib>

using nlohmann::json;

// Converting 0.03f straight to double gives 0.0299999993..., and JSON would show those digits.
// Printing the float first yields "0.03", which is then parsed as a double.
double GameState::Shortest(float v) { return std::strtod(fmt::format("{}", v).c_str(), nullptr); }

json GameState::Records(const GameManager& gm) {
  return {{"hits", gm.recordHitsAmount},
          {"fractures", gm.recordBoneBreakingAmount},
          {"airtime", Shortest(gm.recordAirtime)},
          {"flips", gm.recordFlipsAmount},
          {"vehicleBreakings", gm.recordVehicleBreakingAmount}};
}

json GameState::PushCoins(const GameManager& gm) {
  return {{"hits", gm.CoinsForHitsPerPushAmount},
          {"fractures", gm.CoinsForBoneBreakingPerPushAmount},
          {"airtime", gm.CoinsForAirtimePerPushAmount},
          {"flips", gm.CoinsForFlipsPerPushAmount},
          {"vehicleBreakings", gm.CoinsForVehicleBreakingPerPushAmount}};
}

json GameState::Store(const hurtle::SettingsStore& store) {
  json out = json::object();
  for (const auto& e : store.Dump()) {
    if (e.isInt) out[e.key] = e.intValue;
    else out[e.key] = e.stringValue;
  }
  return out;
}

json GameState::Capture(GameHost& host) {
  json out;
  // Without a game manager the three game entries are left out and the snapshot holds the store
  // alone.
  if (GameManager* gm = host.game()) {
    out["coins"] = gm->GetPlayerCoins();
    out["records"] = Records(*gm);
    out["pushCoins"] = PushCoins(*gm);
  }
  json store = Store(host.store());
  for (auto it = store.begin(); it != store.end();) {
    if (it.key().find('.') != std::string::npos) it = store.erase(it);
    else ++it;
  }
  out["store"] = std::move(store);
  return out;
}

namespace {
std::string Text(const json* j) {
  // A stored string may hold invalid UTF-8, on which dump throws by default; the replace handler
  // keeps the report going.
  return j ? j->dump(-1, ' ', false, json::error_handler_t::replace) : std::string("nothing");
}

void CompareAt(const std::string& where, const json* a, const json* b, std::vector<std::string>& out) {
  if (a && b && a->is_object() && b->is_object()) {
    for (auto it = a->begin(); it != a->end(); ++it) {
      auto other = b->find(it.key());
      CompareAt(where.empty() ? it.key() : where + "." + it.key(), &it.value(), other == b->end() ? nullptr : &*other, out);
    }
    // Keys present in both were compared above, so this pass takes the ones that the recorded side
    // lacks.
    for (auto it = b->begin(); it != b->end(); ++it)
      if (!a->contains(it.key())) CompareAt(where.empty() ? it.key() : where + "." + it.key(), nullptr, &it.value(), out);
    return;
  }
  if (a && b && *a == *b) return;
  out.push_back(where + ": recorded " + Text(a) + ", replayed " + Text(b));
}
}  // namespace

std::vector<std::string> GameState::Compare(const json& recorded, const json& replayed) {
  std::vector<std::string> out;
  CompareAt("", &recorded, &replayed, out);
  return out;
}
