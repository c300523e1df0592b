/*
 * Turns a JSON settings document into a PhysicsSettings value and keeps one process-wide copy for
 * new worlds. Load fills a local object member by member and hands it over once the whole document
 * has passed, so a late error discards the earlier members as well. Layer pairs go through
 * SetLayersCollide, which keeps the 32 masks symmetric. Project fills a shared slot on first use,
 * unless SetProject has filled it before.
 */
#include "platform/physics/PhysicsSettings.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/Data.h"

namespace hurtle {

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::kCount; }

// A layer given by name or by number; nullopt (with the reason) otherwise.
std::optional<int> LayerOf(const Data& d, std::string& why) {
  // A whole number outside the range is no string either, so it falls through to the last message,
  // which quotes the value.
  if (d.isInt() && ValidLayer(static_cast<int>(d.asInt()))) return static_cast<int>(d.asInt());
  if (d.isString()) {
    int l = Layers::NameToLayer(d.asString());
    if (l >= 0) return l;
    why = "no layer is named \"" + d.asString() + "\"";
    return std::nullopt;
  }
  why = "expected a layer name or a number 0..31, got " + d.ToJson();
  return std::nullopt;
}

// Empty means that nobody has asked for or set the project settings yet. The static is built on
// the first call, so it does not depend on the initialisation order of other globals.
std::optional<PhysicsSettings>& ProjectSlot() {
  static std::optional<PhysicsSettings> slot;
  return slot;
}

}  // namespace

bool PhysicsSettings::LayersCollide(int a, int b) const {
  // The check must come before the shift: shifting a 32-bit mask by 32 or more, or by a negative
  // count, is undefined.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (masks_[a] >> b) & 1u;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("physics: layer pair ({}, {}) is outside 0..31", a, b);
    return;
  }
  if (collide) {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  } else {
    // Both rows change, so the answer is the same whichever layer is asked first. From the
    // defaults, (4, 0) leaves masks_[4] at 0xFFFFFFFE and masks_[0] at 0xFFFFFFEF; for (4, 4) both
    // lines clear the same bit.
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  }
}

std::uint32_t PhysicsSettings::CollisionMask(int layer) const { return ValidLayer(layer) ? masks_[layer] : 0u; }

bool PhysicsSettings::Load(const std::string& file, PhysicsSettings& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  Data root;
  std::string parseError;
  if (!Data::Parse(text.str(), root, parseError)) {
    error = file + ": " + parseError;
    return false;
  }
  // Returns false so that a caller can report and leave in one statement. Nested members extend
  // the path: a bad second layer in the first pair reads /ignoredLayerPairs/0/1.
  auto fail = [&](const std::string& member, const std::string& what) {
    error = file + ": /" + member + ": " + what;
    return false;
  };
  if (!root.isObject()) return fail("", "expected an object of settings");

  PhysicsSettings s;
  for (auto& [key, value] : root.items()) {
    if (key == "gravity") {
      // The size test precedes the indexing, and the type tests precede asNumber().
      bool ok = value.isArray() && value.size() == 2 && value[0].isNumber() && value[1].isNumber() &&
                std::isfinite(value[0].asNumber()) && std::isfinite(value[1].asNumber());
      if (!ok) return fail(key, "expected [x, y] in units per second squared, got " + value.ToJson());
      s.gravity = {static_cast<float>(value[0].asNumber()), static_cast<float>(value[1].asNumber())};
    } else if (key == "velocityIterations" || key == "positionIterations") {
      if (!value.isInt() || value.asInt() < 1 || value.asInt() > 100)
        return fail(key, "expected a whole number 1..100, got " + value.ToJson());
      (key == "velocityIterations" ? s.velocityIterations : s.positionIterations) = static_cast<int>(value.asInt());
    } else if (key == "queriesHitTriggers") {
      if (!value.isBool()) return fail(key, "expected true or false, got " + value.ToJson());
      s.queriesHitTriggers = value.asBool();
    } else if (key == "ignoredLayerPairs") {
      if (!value.isArray()) return fail(key, "expected a list of [layer, layer] pairs");
      for (std::size_t i = 0; i < value.size(); ++i) {
        const Data& pair = value[i];
        std::string member = key + "/" + std::to_string(i), why;
        if (!pair.isArray() || pair.size() != 2) return fail(member, "expected [layer, layer], got " + pair.ToJson());
        auto a = LayerOf(pair[0], why);
        if (!a) return fail(member + "/0", why);
        auto b = LayerOf(pair[1], why);
        if (!b) return fail(member + "/1", why);
        // Pairs only clear bits, so their order does not matter and a repeated or mirrored pair
        // changes nothing.
        s.SetLayersCollide(*a, *b, false);
      }
    } else {
      return fail(key, "unknown setting (gravity, velocityIterations, positionIterations, queriesHitTriggers, "
                       "ignoredLayerPairs)");
    }
  }
  out = s;
  return true;
}

const PhysicsSettings& PhysicsSettings::Project() {
  auto& slot = ProjectSlot();
  if (!slot) {
    PhysicsSettings s;
    std::string file = Paths::AssetsDir() + "/project/physics.json", error;
    if (std::ifstream(file).good()) {
      if (!Load(file, s, error)) Log::Error("physics settings: {}; using the defaults", error);
    } else {
      Log::Info("physics settings: no {}; using the defaults", file);
    }
    // Defaults are stored after a failure too, so the file is tried and the problem logged once,
    // not on every call.
    slot = s;
  }
  return *slot;
}

void PhysicsSettings::SetProject(const PhysicsSettings& settings) { ProjectSlot() = settings; }

}  // namespace hurtle
