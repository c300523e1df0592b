#include "platform/data/Data.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace hurtle {

const char* Data::kindName() const {
  switch (kind_) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int: return "integer";
    case Kind::Float: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
  }
  return "?";
}

const Data* Data::find(std::string_view key) const {
  for (auto& [k, v] : items_)
    if (k == key) return &v;
  return nullptr;
}

Data* Data::findMutable(std::string_view key) {
  for (auto& [k, v] : items_)
    if (k == key) return &v;
  return nullptr;
}

void Data::set(std::string key, Data value) {
  if (kind_ == Kind::Null) kind_ = Kind::Object;
  for (auto& [k, v] : items_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  items_.emplace_back(std::move(key), std::move(value));
}

bool Data::operator==(const Data& o) const {
  if (isNumber() && o.isNumber()) return asNumber() == o.asNumber();
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Null: return true;
    case Kind::Bool: return int_ == o.int_;
    case Kind::String: return string_ == o.string_;
    case Kind::Array: return elements_ == o.elements_;
    case Kind::Object: return items_ == o.items_;
    default: return false;
  }
}

namespace {
using Json = nlohmann::ordered_json;

Json ToJsonValue(const Data& d) {
  switch (d.kind()) {
    case Data::Kind::Null: return nullptr;
    case Data::Kind::Bool: return d.asBool();
    case Data::Kind::Int: return d.asInt();
    case Data::Kind::Float: return d.asNumber();
    case Data::Kind::String: return d.asString();
    case Data::Kind::Array: {
      Json a = Json::array();
      for (auto& e : d.elements()) a.push_back(ToJsonValue(e));
      return a;
    }
    case Data::Kind::Object: {
      Json o = Json::object();
      for (auto& [k, v] : d.items()) o[k] = ToJsonValue(v);
      return o;
    }
  }
  return nullptr;
}

Data FromJsonValue(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return Data(j.get<bool>());
    case Json::value_t::number_integer: return Data(j.get<long long>());
    case Json::value_t::number_unsigned: {
      // Above long long's range it stays a (too large) number rather than wrapping to a negative one.
      const unsigned long long u = j.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(LLONG_MAX)) return Data(static_cast<double>(u));
      return Data(static_cast<long long>(u));
    }
    case Json::value_t::number_float: return Data(j.get<double>());
    case Json::value_t::string: return Data(j.get<std::string>());
    case Json::value_t::array: {
      Data a = Data::MakeArray();
      for (auto& e : j) a.push_back(FromJsonValue(e));
      return a;
    }
    case Json::value_t::object: {
      Data o = Data::MakeObject();
      for (auto& [k, v] : j.items()) o.set(k, FromJsonValue(v));
      return o;
    }
    default: return {};
  }
}

// Line and column of a byte offset, for parse errors a designer can find.
std::string Where(std::string_view text, std::size_t offset) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Deeper than any real file by far; the conversion below and every reader of Data recurse once per
// level, so without a bound a hostile file of brackets overflows the stack.
constexpr int kMaxDepth = 256;

// The offset of the first bracket that opens level kMaxDepth + 1, or npos. Strings are skipped, so
// brackets inside them do not count.
std::size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}
}  // namespace

std::string Data::ToJson(bool pretty) const {
  return ToJsonValue(*this).dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

bool Data::Parse(std::string_view text, Data& out, std::string& error) {
  if (std::size_t at = TooDeepAt(text); at != std::string_view::npos) {
    error = Where(text, at) + ": nested more than " + std::to_string(kMaxDepth) + " levels deep";
    return false;
  }
  try {
    out = FromJsonValue(Json::parse(text.begin(), text.end()));
    return true;
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    // nlohmann's text starts with "[json.exception.parse_error.101] parse error at line ..."; keep the reason.
    auto colon = what.find(": ");
    error = Where(text, e.byte > 0 ? e.byte - 1 : 0) + ": malformed JSON (" +
            (colon == std::string::npos ? what : what.substr(colon + 2)) + ")";
    return false;
  }
}

}  // namespace hurtle
