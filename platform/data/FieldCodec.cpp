/*
 * Decodes vectors, colours, curves, gradients and references from Data and encodes them back. The
 * numeric codecs share DecodeNumbers, which checks shape and range, and Numbers, which builds the
 * array for the way out. The reference codecs resolve paths through the DecodeContext and write
 * them with ReferencePath. Curves and gradients are built in a local value and moved into the
 * field at the end, so old keys are replaced, not merged.
 */
#include "platform/data/FieldCodec.h"

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace hurtle {

void ExpectError(DecodeContext& ctx, const char* expected, const Data& got) {
  ctx.Error(std::string("expected ") + expected + ", got " + got.kindName() + " " + got.ToJson());
}

namespace {
// [x, y] or [x, y, z]; a missing z stays as it was.
bool DecodeNumbers(const Data& d, float* out, std::size_t minCount, std::size_t maxCount) {
  if (!d.isArray() || d.size() < minCount || d.size() > maxCount) return false;
  // Every element is checked before the first is written, so a bad list such as [1, "a"] leaves
  // out untouched. Slots past the list's end keep what the caller put there.
  for (std::size_t i = 0; i < d.size(); ++i)
    if (!IsFloatNumber(d[i])) return false;
  for (std::size_t i = 0; i < d.size(); ++i) out[i] = static_cast<float>(d[i].asNumber());
  return true;
}
Data Numbers(std::initializer_list<float> v) {
  Data a = Data::MakeArray();
  for (float f : v) a.push_back(Data(static_cast<double>(f)));
  return a;
}
}  // namespace

void FieldCodec<Vec2>::Decode(const Data& d, Vec2& v, DecodeContext& ctx) {
  float f[2];
  if (DecodeNumbers(d, f, 2, 2)) v = {f[0], f[1]};
  else ExpectError(ctx, "[x, y]", d);
}
Data FieldCodec<Vec2>::Encode(Vec2 v) { return Numbers({v.x, v.y}); }

void FieldCodec<Vec3>::Decode(const Data& d, Vec3& v, DecodeContext& ctx) {
  // Seeding from v lets a short list keep the old z: [1, 2] decoded over (5, 6, 7) gives (1, 2,
  // 7).
  float f[3] = {v.x, v.y, v.z};
  if (DecodeNumbers(d, f, 2, 3)) v = {f[0], f[1], f[2]};
  else ExpectError(ctx, "[x, y] or [x, y, z]", d);
}
Data FieldCodec<Vec3>::Encode(Vec3 v) { return Numbers({v.x, v.y, v.z}); }

void FieldCodec<Color>::Decode(const Data& d, Color& v, DecodeContext& ctx) {
  if (d.isString()) {
    if (!Color::FromHtml(d.asString().c_str(), v)) ExpectError(ctx, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", d);
    return;
  }
  // Alpha is the slot a three-number colour leaves alone, so [0.5, 0, 0] comes out with alpha 1.
  float f[4] = {1, 1, 1, 1};
  if (DecodeNumbers(d, f, 3, 4)) v = {f[0], f[1], f[2], f[3]};
  else ExpectError(ctx, "a colour \"#RRGGBB\" or [r, g, b, a] in 0..1", d);
}
Data FieldCodec<Color>::Encode(Color v) { return Numbers({v.r, v.g, v.b, v.a}); }

void FieldCodec<Curve>::Decode(const Data& d, Curve& v, DecodeContext& ctx) {
  // [[time, value], [time, value, inTangent, outTangent], ...]
  if (!d.isArray()) {
    ExpectError(ctx, "a list of curve keys [time, value(, in, out)]", d);
    return;
  }
  Curve out;
  for (std::size_t i = 0; i < d.size(); ++i) {
    PathScope scope(ctx, i);
    float f[4] = {0, 0, 0, 0};
    // DecodeNumbers takes two to four numbers, so three, an in tangent without its out tangent,
    // must be refused separately. With two, both tangents stay 0.
    if (!DecodeNumbers(d[i], f, 2, 4) || d[i].size() == 3) {
      ExpectError(ctx, "a curve key [time, value] or [time, value, in, out]", d[i]);
      return;
    }
    // Equal times pass, so keys at 0, 1, 1 are accepted, while 0, 1, 0.5 stops at index 2 and
    // leaves v as it was.
    if (!out.keys.empty() && f[0] < out.keys.back().time) {
      ctx.Error("curve keys must be in time order");
      return;
    }
    out.keys.push_back({f[0], f[1], f[2], f[3]});
  }
  v = std::move(out);
}
Data FieldCodec<Curve>::Encode(const Curve& v) {
  Data a = Data::MakeArray();
  // Keys are written with all four numbers, even when the template gave two; Decode reads both
  // forms.
  for (auto& k : v.keys) a.push_back(Numbers({k.time, k.value, k.inTangent, k.outTangent}));
  return a;
}

void FieldCodec<Gradient>::Decode(const Data& d, Gradient& v, DecodeContext& ctx) {
  // {"colors": [["#ff0000", 0], ["#00ff00", 1]], "alphas": [[1, 0], [0, 1]]}
  if (!d.isObject()) {
    ExpectError(ctx, "a gradient {\"colors\": [[colour, time], ...], \"alphas\": [[alpha, time], ...]}", d);
    return;
  }
  // Starts from a default Gradient, so a member absent from the object does not keep the field's
  // earlier keys.
  Gradient out;
  for (auto& [key, value] : d.items()) {
    PathScope scope(ctx, key);
    if (key != "colors" && key != "alphas") {
      ctx.Error("unknown gradient member (colors, alphas)");
      continue;
    }
    if (!value.isArray()) {
      ExpectError(ctx, "a list", value);
      continue;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
      PathScope item(ctx, i);
      const Data& k = value[i];
      if (!k.isArray() || k.size() != 2 || !IsFloatNumber(k[1])) {
        ExpectError(ctx, key == "colors" ? "[colour, time]" : "[alpha, time]", k);
        continue;
      }
      float t = static_cast<float>(k[1].asNumber());
      if (key == "colors") {
        Color c;
        FieldCodec<Color>::Decode(k[0], c, ctx);
        out.colorKeys.push_back({c, t});
      } else if (IsFloatNumber(k[0])) {
        out.alphaKeys.push_back({static_cast<float>(k[0].asNumber()), t});
      } else {
        ExpectError(ctx, "[alpha, time]", k);
      }
    }
  }
  v = std::move(out);
}
Data FieldCodec<Gradient>::Encode(const Gradient& v) {
  Data o = Data::MakeObject(), colors = Data::MakeArray(), alphas = Data::MakeArray();
  for (auto& k : v.colorKeys) {
    Data e = Data::MakeArray();
    // The colour goes out as a nested [r, g, b, a], which Decode accepts in place of the "#RRGGBB"
    // text.
    e.push_back(FieldCodec<Color>::Encode(k.color));
    e.push_back(Data(static_cast<double>(k.time)));
    colors.push_back(std::move(e));
  }
  for (auto& k : v.alphaKeys) alphas.push_back(Numbers({k.alpha, k.time}));
  o.set("colors", std::move(colors));
  o.set("alphas", std::move(alphas));
  return o;
}

void FieldCodec<Ref<SceneObject>>::Decode(const Data& d, Ref<SceneObject>& v, DecodeContext& ctx) {
  // Null clears the reference; an empty string goes on to ResolveObject, unlike in
  // DecodeComponentReference, where it also means no component.
  if (d.isNull()) {
    v = nullptr;
    return;
  }
  if (!d.isString()) {
    ExpectError(ctx, "an object path", d);
    return;
  }
  SceneObject* o = ctx.ResolveObject(d.asString());
  if (!o) {
    ctx.Error("dangling reference \"" + d.asString() + "\": no object there");
    return;
  }
  v = o;
}
Data FieldCodec<Ref<SceneObject>>::Encode(const Ref<SceneObject>& v) {
  SceneObject* o = v.get();
  return o ? Data(ReferencePath(o, nullptr)) : Data();
}

Component* DecodeComponentReference(const Data& d, bool (*accept)(const Component&), DecodeContext& ctx, bool& ok) {
  // A null result has two meanings, and ok tells them apart: true for an empty reference, which
  // the caller stores, false for an error, which leaves its field alone.
  ok = false;
  if (d.isNull() || (d.isString() && d.asString().empty())) {
    ok = true;
    return nullptr;
  }
  if (!d.isString()) {
    ExpectError(ctx, "a component path \"Path\" or \"Path:Type\"", d);
    return nullptr;
  }
  std::string why;
  Component* c = ctx.ResolveComponent(d.asString(), accept, &why);
  if (!c) {
    ctx.Error("dangling reference \"" + d.asString() + "\": " + why);
    return nullptr;
  }
  ok = true;
  return c;
}

std::string ReferencePath(const SceneObject* object, const Component* component) {
  std::string p = object ? object->Path() : std::string();
  if (component) {
    const TypeInfo* t = TypeRegistry::Get().TypeOf(*component);
    // A component whose type is not registered gets no suffix, so the result is then the bare
    // object path.
    if (t) p += ":" + t->name;
  }
  return p;
}

}  // namespace hurtle
