#pragma once
/// Decoding designer values from Data into C++ fields, and encoding them back (for the driver).
/// Errors go to the DecodeContext with the JSON path; a failed decode leaves the field as it was.
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Data.h"
#include "platform/data/DecodeContext.h"

namespace hurtle {

/// The text form of a reference: the object's path from the scene root, with ":Type" for a component.
std::string ReferencePath(const SceneObject* object, const Component* component);

/// Loads assets named in templates. Specialise for an asset type:
///   template <> struct AssetLoader<AudioClip> {
///     static std::shared_ptr<const AudioClip> Load(std::string_view name, std::string& error);
///     static std::string NameOf(const AudioClip&);
///   };
template <class T>
struct AssetLoader;

/// Designer enums: names and values, filled by TypeRegistry::RegisterEnum.
template <class E>
struct EnumTable {
  std::string name;
  std::vector<std::pair<std::string, long long>> entries;
  static EnumTable& Get() {
    static EnumTable t;
    return t;
  }
};

/// Designer structs (records inside lists, such as a sound entry), filled by RegisterStruct.
template <class S>
struct StructTable {
  struct Member {
    std::string name;
    std::function<void(S&, const Data&, DecodeContext&)> decode;
    std::function<Data(const S&)> encode;
  };
  std::string name;
  std::vector<Member> fields;
  static StructTable& Get() {
    static StructTable t;
    return t;
  }
};

template <class T>
struct FieldCodec;

template <class S>
class StructBuilder {
 public:
  explicit StructBuilder(StructTable<S>& t) : table_(t) {}
  template <class M>
  StructBuilder& Field(std::string name, M S::*member) {
    table_.fields.push_back({std::move(name),
                             [member](S& s, const Data& d, DecodeContext& ctx) { FieldCodec<M>::Decode(d, s.*member, ctx); },
                             [member](const S& s) { return FieldCodec<M>::Encode(s.*member); }});
    return *this;
  }

 private:
  StructTable<S>& table_;
};

void ExpectError(DecodeContext& ctx, const char* expected, const Data& got);

/// A number a float can hold: finite and within float's range (a larger double would become an
/// infinity on the way in, and infinities must never reach the physics).
inline bool IsFloatNumber(const Data& d) {
  return d.isNumber() && std::isfinite(d.asNumber()) && std::fabs(d.asNumber()) <= FLT_MAX;
}

template <>
struct FieldCodec<bool> {
  static const char* TypeName() { return "bool"; }
  static void Decode(const Data& d, bool& v, DecodeContext& ctx) {
    if (d.isBool()) v = d.asBool();
    else ExpectError(ctx, "true or false", d);
  }
  static Data Encode(bool v) { return Data(v); }
};

template <>
struct FieldCodec<int> {
  static const char* TypeName() { return "int"; }
  static void Decode(const Data& d, int& v, DecodeContext& ctx) {
    // A whole number may be written 3.0. One outside int's range is refused, never wrapped (and a
    // double that large cannot even be converted).
    const double n = d.asNumber();
    if (!d.isInt() && !(d.isNumber() && n == std::floor(n))) ExpectError(ctx, "an integer", d);
    else if (d.isInt() ? d.asInt() < INT_MIN || d.asInt() > INT_MAX : n < INT_MIN || n > INT_MAX)
      ExpectError(ctx, "an integer from -2147483648 to 2147483647", d);
    else v = d.isInt() ? static_cast<int>(d.asInt()) : static_cast<int>(n);
  }
  static Data Encode(int v) { return Data(v); }
};

template <>
struct FieldCodec<float> {
  static const char* TypeName() { return "float"; }
  static void Decode(const Data& d, float& v, DecodeContext& ctx) {
    if (IsFloatNumber(d)) v = static_cast<float>(d.asNumber());
    else ExpectError(ctx, d.isNumber() && std::isfinite(d.asNumber()) ? "a number from -3.4e38 to 3.4e38" : "a number", d);
  }
  static Data Encode(float v) { return Data(static_cast<double>(v)); }
};

template <>
struct FieldCodec<std::string> {
  static const char* TypeName() { return "string"; }
  static void Decode(const Data& d, std::string& v, DecodeContext& ctx) {
    if (d.isString()) v = d.asString();
    else ExpectError(ctx, "a string", d);
  }
  static Data Encode(const std::string& v) { return Data(v); }
};

template <>
struct FieldCodec<Vec2> {
  static const char* TypeName() { return "vector2"; }
  static void Decode(const Data& d, Vec2& v, DecodeContext& ctx);
  static Data Encode(Vec2 v);
};
template <>
struct FieldCodec<Vec3> {
  static const char* TypeName() { return "vector3"; }
  static void Decode(const Data& d, Vec3& v, DecodeContext& ctx);
  static Data Encode(Vec3 v);
};
template <>
struct FieldCodec<Color> {
  static const char* TypeName() { return "colour"; }
  static void Decode(const Data& d, Color& v, DecodeContext& ctx);
  static Data Encode(Color v);
};
template <>
struct FieldCodec<Curve> {
  static const char* TypeName() { return "curve"; }
  static void Decode(const Data& d, Curve& v, DecodeContext& ctx);
  static Data Encode(const Curve& v);
};
template <>
struct FieldCodec<Gradient> {
  static const char* TypeName() { return "gradient"; }
  static void Decode(const Data& d, Gradient& v, DecodeContext& ctx);
  static Data Encode(const Gradient& v);
};

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static const char* TypeName() { return EnumTable<E>::Get().name.c_str(); }
  static void Decode(const Data& d, E& v, DecodeContext& ctx) {
    auto& t = EnumTable<E>::Get();
    for (auto& [name, value] : t.entries) {
      if ((d.isString() && d.asString() == name) || (d.isInt() && d.asInt() == value)) {
        v = static_cast<E>(value);
        return;
      }
    }
    std::string names;
    for (auto& [name, value] : t.entries) names += (names.empty() ? "" : ", ") + name;
    ctx.Error("expected one of " + t.name + " (" + names + "), got " + d.ToJson());
  }
  static Data Encode(E v) {
    for (auto& [name, value] : EnumTable<E>::Get().entries)
      if (value == static_cast<long long>(v)) return Data(name);
    return Data(static_cast<long long>(v));
  }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  static const char* TypeName() { return "object reference"; }
  static void Decode(const Data& d, Ref<SceneObject>& v, DecodeContext& ctx);
  static Data Encode(const Ref<SceneObject>& v);
};

/// Reference to a component: "Path" (the first component of that type there) or "Path:Type".
/// Sets `ok` false (with an error in the context) when the value is not a string or null, or names
/// nothing acceptable; null and "" are an empty reference.
Component* DecodeComponentReference(const Data& d, bool (*accept)(const Component&), DecodeContext& ctx, bool& ok);

template <class T>
  requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static const char* TypeName() { return "component reference"; }
  static void Decode(const Data& d, Ref<T>& v, DecodeContext& ctx) {
    bool ok = false;
    Component* c = DecodeComponentReference(
        d, [](const Component& x) { return dynamic_cast<const T*>(&x) != nullptr; }, ctx, ok);
    if (ok) v = dynamic_cast<T*>(c);
  }
  static Data Encode(const Ref<T>& v) {
    T* t = v.get();
    return t ? Data(ReferencePath(&t->object(), t)) : Data();
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string TypeNameString() { return std::string("list of ") + FieldCodec<T>::TypeName(); }
  static const char* TypeName() {
    static const std::string n = TypeNameString();
    return n.c_str();
  }
  static void Decode(const Data& d, std::vector<T>& v, DecodeContext& ctx) {
    if (!d.isArray()) {
      ExpectError(ctx, "a list", d);
      return;
    }
    std::vector<T> out(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
      PathScope scope(ctx, i);
      FieldCodec<T>::Decode(d[i], out[i], ctx);
    }
    v = std::move(out);
  }
  static Data Encode(const std::vector<T>& v) {
    Data a = Data::MakeArray();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Encode(e));
    return a;
  }
};

template <class T>
  requires requires(std::string_view n, std::string& e) { AssetLoader<T>::Load(n, e); }
struct FieldCodec<std::shared_ptr<const T>> {
  static const char* TypeName() { return "asset name"; }
  static void Decode(const Data& d, std::shared_ptr<const T>& v, DecodeContext& ctx) {
    if (d.isNull() || (d.isString() && d.asString().empty())) {
      v.reset();
      return;
    }
    if (!d.isString()) {
      ExpectError(ctx, "an asset name", d);
      return;
    }
    std::string error;
    auto asset = AssetLoader<T>::Load(d.asString(), error);
    if (!asset) {
      ctx.Error(error.empty() ? "no asset named " + d.asString() : error);
      return;
    }
    v = std::move(asset);
  }
  static Data Encode(const std::shared_ptr<const T>& v) { return v ? Data(AssetLoader<T>::NameOf(*v)) : Data(); }
};

/// Registered designer structs: a JSON object with the struct's fields.
template <class S>
  requires std::is_class_v<S>
struct FieldCodec<S> {
  static const char* TypeName() { return StructTable<S>::Get().name.c_str(); }
  static void Decode(const Data& d, S& v, DecodeContext& ctx) {
    auto& t = StructTable<S>::Get();
    if (!d.isObject()) {
      ExpectError(ctx, t.name.empty() ? "an object" : t.name.c_str(), d);
      return;
    }
    for (auto& [key, value] : d.items()) {
      PathScope scope(ctx, key);
      bool found = false;
      for (auto& m : t.fields) {
        if (m.name == key) {
          m.decode(v, value, ctx);
          found = true;
          break;
        }
      }
      if (!found) ctx.Error("unknown field of " + t.name);
    }
  }
  static Data Encode(const S& v) {
    Data o = Data::MakeObject();
    for (auto& m : StructTable<S>::Get().fields) o.set(m.name, m.encode(v));
    return o;
  }
};

}  // namespace hurtle
