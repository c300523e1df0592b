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

namespace {

// Builds Data straight from the parser's events and keeps the JSON path of the value being read, so
// that a refusal (malformed text, a number beyond double's range) names where it stands.
class DataBuilder final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return Put(Data()); }
  bool boolean(bool v) override { return Put(Data(v)); }
  bool number_integer(number_integer_t v) override { return Put(Data(static_cast<long long>(v))); }
  bool number_unsigned(number_unsigned_t u) override {
    // Above long long's range it stays a (too large) number rather than wrapping to a negative one.
    if (u > static_cast<unsigned long long>(LLONG_MAX)) return Put(Data(static_cast<double>(u)));
    return Put(Data(static_cast<long long>(u)));
  }
  bool number_float(number_float_t v, const string_t&) override { return Put(Data(static_cast<double>(v))); }
  bool string(string_t& v) override { return Put(Data(std::move(v))); }
  bool binary(binary_t&) override { return Put(Data()); }
  bool start_object(std::size_t) override { return Open(Data::MakeObject()); }
  bool key(string_t& k) override {
    keys_.back() = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Data::MakeArray()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    errorAt = position;
    if (e.id == 406) {
      reason = "a number beyond double's range (" + token + ")";
    } else {
      // nlohmann's text starts with "[json.exception.parse_error.101] parse error at line ...": keep the reason.
      std::string what = e.what();
      auto colon = what.find(": ");
      reason = "malformed JSON (" + (colon == std::string::npos ? what : what.substr(colon + 2)) + ")";
    }
    path = Path();
    return false;
  }

  Data root;
  std::size_t errorAt = 0;
  std::string reason, path;

 private:
  bool Put(Data v) {
    if (open_.empty()) {
      root = std::move(v);
    } else if (open_.back().isArray()) {
      open_.back().push_back(std::move(v));
    } else {
      open_.back().set(std::move(keys_.back()), std::move(v));
    }
    return true;
  }
  bool Open(Data container) {
    open_.push_back(std::move(container));
    keys_.emplace_back();
    return true;
  }
  bool Close() {
    Data done = std::move(open_.back());
    open_.pop_back();
    keys_.pop_back();
    return Put(std::move(done));
  }
  // "/components/0/scale": the member names and element indices down to the value being read.
  std::string Path() const {
    std::string out;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      out += '/';
      out += open_[i].isArray() ? std::to_string(open_[i].elements().size()) : keys_[i];
    }
    return out.empty() ? "/" : out;
  }

  std::vector<Data> open_;
  std::vector<std::string> keys_;
};

}  // namespace

bool Data::Parse(std::string_view text, Data& out, std::string& error) {
  if (std::size_t at = TooDeepAt(text); at != std::string_view::npos) {
    error = Where(text, at) + ": nested more than " + std::to_string(kMaxDepth) + " levels deep";
    return false;
  }
  DataBuilder builder;
  if (!Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true)) {
    error = Where(text, builder.errorAt > 0 ? builder.errorAt - 1 : 0) + " (at " + builder.path + "): " + builder.reason;
    return false;
  }
  out = std::move(builder.root);
  return true;
}

}  // namespace hurtle
