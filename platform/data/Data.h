#pragma once
/// A small tree of values as templates store them (null, bool, int, float, string, array, object
/// with ordered keys). Templates are parsed once into Data; field decoders read from it. The JSON
/// text form is read and written by the data layer, so no JSON library shows in our headers.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hurtle {

class Data {
 public:
  enum class Kind { Null, Bool, Int, Float, String, Array, Object };

  Data() = default;
  Data(std::nullptr_t) {}
  Data(bool v) : kind_(Kind::Bool), int_(v) {}
  Data(int v) : kind_(Kind::Int), int_(v) {}
  Data(long v) : kind_(Kind::Int), int_(v) {}
  Data(long long v) : kind_(Kind::Int), int_(v) {}
  Data(float v) : kind_(Kind::Float), float_(v) {}
  Data(double v) : kind_(Kind::Float), float_(v) {}
  Data(std::string v) : kind_(Kind::String), string_(std::move(v)) {}
  Data(std::string_view v) : kind_(Kind::String), string_(v) {}
  Data(const char* v) : kind_(Kind::String), string_(v) {}
  static Data MakeArray() {
    Data d;
    d.kind_ = Kind::Array;
    return d;
  }
  static Data MakeObject() {
    Data d;
    d.kind_ = Kind::Object;
    return d;
  }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isInt() const { return kind_ == Kind::Int; }
  bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }
  /// "null", "bool", "integer", "number", "string", "array", "object": for error messages.
  const char* kindName() const;

  bool asBool() const { return int_ != 0; }
  long long asInt() const { return kind_ == Kind::Float ? static_cast<long long>(float_) : int_; }
  double asNumber() const { return kind_ == Kind::Int ? static_cast<double>(int_) : float_; }
  const std::string& asString() const { return string_; }

  /// Array elements (empty for other kinds).
  const std::vector<Data>& elements() const { return elements_; }
  std::size_t size() const { return kind_ == Kind::Object ? items_.size() : elements_.size(); }
  const Data& operator[](std::size_t i) const { return elements_[i]; }
  Data& at(std::size_t i) { return elements_[i]; }
  Data* findMutable(std::string_view key);
  void push_back(Data v) { elements_.push_back(std::move(v)); }

  /// Object members in file order (empty for other kinds).
  const std::vector<std::pair<std::string, Data>>& items() const { return items_; }
  const Data* find(std::string_view key) const;
  /// Sets (or replaces) a member; turns a null into an object.
  void set(std::string key, Data value);

  bool operator==(const Data& o) const;

  /// JSON text. Parse reports "line L, column C: what" in `error` on failure; text nested more than 256
  /// arrays or objects deep is refused (every reader of Data recurses once per level).
  std::string ToJson(bool pretty = false) const;
  static bool Parse(std::string_view text, Data& out, std::string& error);

 private:
  Kind kind_ = Kind::Null;
  long long int_ = 0;
  double float_ = 0;
  std::string string_;
  std::vector<Data> elements_;
  std::vector<std::pair<std::string, Data>> items_;
};

}  // namespace hurtle
