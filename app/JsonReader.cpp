/*
 * Looks up members of one JSON object by key, and each typed getter writes `out` only after every
 * check has passed, so a failed read leaves the caller's value as it was. A missing key is a
 * failure like a wrong type; for an optional member, ask Has first, which sets no error.
 */
#include "app/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>

JsonReader::JsonReader(const nlohmann::json& j, std::string what, std::string& error)
    : j_(j), what_(std::move(what)), error_(error) {}

bool JsonReader::Fail(const std::string& message) {
  // Replaces any earlier text, so the first reason survives only if the caller stops at the first
  // failure.
  error_ = what_ + ": " + message;
  return false;
}

bool JsonReader::IsObject() { return j_.is_object() || Fail("expected a JSON object"); }

bool JsonReader::Has(const char* key) const { return j_.is_object() && j_.contains(key); }

const nlohmann::json* JsonReader::Member(const char* key) {
  // Without this test, find on an array or a number would report the key as missing instead of
  // naming the real problem.
  if (!j_.is_object()) {
    Fail("expected a JSON object");
    return nullptr;
  }
  auto it = j_.find(key);
  if (it == j_.end()) {
    Fail(std::string("\"") + key + "\" is missing");
    return nullptr;
  }
  return &*it;
}

bool JsonReader::Int64(const char* key, std::int64_t min, std::int64_t max, std::int64_t& out) {
  const nlohmann::json* m = Member(key);
  if (!m) return false;
  std::int64_t v = 0;
  // Tested first because is_number_integer is also true for unsigned values. The comparison with
  // max comes before the cast, since 18446744073709551615 would turn into -1. A value such as 2.0
  // is stored as floating point and refused.
  if (m->is_number_unsigned()) {
    auto u = m->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(max))
      return Fail(std::string("\"") + key + "\" must be from " + std::to_string(min) + " to " + std::to_string(max));
    v = static_cast<std::int64_t>(u);
  } else if (m->is_number_integer()) {
    v = m->get<std::int64_t>();
  } else {
    return Fail(std::string("\"") + key + "\" must be a whole number");
  }
  // Unsigned values still need the lower bound: with a range of 10 to 20, 3 passes the test above
  // and fails here.
  if (v < min || v > max)
    return Fail(std::string("\"") + key + "\" must be from " + std::to_string(min) + " to " + std::to_string(max));
  out = v;
  return true;
}

bool JsonReader::Int(const char* key, int min, int max, int& out) {
  std::int64_t v = 0;
  if (!Int64(key, min, max, v)) return false;
  // Cannot overflow, as both bounds were ints.
  out = static_cast<int>(v);
  return true;
}

bool JsonReader::Uint64(const char* key, std::uint64_t& out) {
  const nlohmann::json* m = Member(key);
  if (!m) return false;
  // The parser stores 5 as unsigned, but a value set in code from a signed int stays signed, hence
  // the second branch; -1 falls through to the error.
  if (m->is_number_unsigned()) out = m->get<std::uint64_t>();
  else if (m->is_number_integer() && m->get<long long>() >= 0) out = static_cast<std::uint64_t>(m->get<long long>());
  else return Fail(std::string("\"") + key + "\" must be a whole number of 0 or more");
  return true;
}

bool JsonReader::Number(const char* key, double min, double max, double& out) {
  const nlohmann::json* m = Member(key);
  if (!m) return false;
  if (!m->is_number()) return Fail(std::string("\"") + key + "\" must be a number");
  double v = m->get<double>();
  // NaN compares false with both bounds, so the range test alone would let it pass.
  if (!std::isfinite(v) || v < min || v > max)
    return Fail(std::string("\"") + key + "\" must be a number from " + std::to_string(min) + " to " +
                std::to_string(max));
  out = v;
  return true;
}

bool JsonReader::Float(const char* key, float min, float max, float& out) {
  double v = 0;
  if (!Number(key, min, max, v)) return false;
  // Rounding to float cannot leave the range, because both bounds are floats themselves.
  out = static_cast<float>(v);
  return true;
}

bool JsonReader::Bool(const char* key, bool& out) {
  const nlohmann::json* m = Member(key);
  if (!m) return false;
  if (!m->is_boolean()) return Fail(std::string("\"") + key + "\" must be true or false");
  out = m->get<bool>();
  return true;
}

bool JsonReader::String(const char* key, std::size_t maxBytes, std::string& out) {
  const nlohmann::json* m = Member(key);
  if (!m) return false;
  if (!m->is_string()) return Fail(std::string("\"") + key + "\" must be a string");
  const auto& s = m->get_ref<const std::string&>();
  // Counts UTF-8 bytes, not characters, and checks them before the text is copied.
  if (s.size() > maxBytes) return Fail(std::string("\"") + key + "\" is longer than " + std::to_string(maxBytes) + " bytes");
  out = s;
  return true;
}
