/*
 * Turns JSON into animator graphs and samples their tracks. The parse helpers work from the
 * outside in, graph to state to track to key, and report into one shared DecodeContext, mostly
 * going on after an error so that several show up in one run. Decode hands out a graph only if no
 * error was added, and the code that plays graphs builds on that: tracks have keys in order of
 * time, and names have become valid indexes. Load and FromText lead into Decode, and the
 * FieldCodec at the end connects graphs to designer fields, as an asset name or as inline data.
 */
#include "platform/anim/AnimatorGraph.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Paths.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/TypeRegistry.h"

namespace hurtle {

namespace {

bool IsNumber(const Data& d) { return d.isNumber() && std::isfinite(d.asNumber()); }

bool NumberList(const Data& d, std::vector<float>& out) {
  if (!d.isArray() || d.size() == 0) return false;
  out.clear();
  for (const Data& e : d.elements()) {
    if (!IsNumber(e)) return false;
    out.push_back(static_cast<float>(e.asNumber()));
  }
  return true;
}

// Reports members of `d` that are not in `allowed`.
void CheckMembers(const Data& d, std::initializer_list<std::string_view> allowed, DecodeContext& ctx, const char* what) {
  for (const auto& [key, value] : d.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    PathScope s(ctx, key);
    std::string names;
    for (auto a : allowed) names += (names.empty() ? "" : ", ") + std::string(a);
    ctx.Error(std::string("unknown member of ") + what + " (" + names + ")");
  }
}

// Optional members: absent leaves `out` alone; a wrong value is an error at the member's path.
bool ReadBool(const Data& d, const char* key, bool& out, DecodeContext& ctx) {
  const Data* v = d.find(key);
  if (!v) return false;
  PathScope s(ctx, key);
  if (!v->isBool()) {
    ExpectError(ctx, "true or false", *v);
    return false;
  }
  out = v->asBool();
  return true;
}

// Returns true only when a value was taken, which lets Decode tell an exit time of 0 from none at
// all.
bool ReadNonNegative(const Data& d, const char* key, float& out, const char* expected, DecodeContext& ctx) {
  const Data* v = d.find(key);
  if (!v) return false;
  PathScope s(ctx, key);
  if (!IsNumber(*v) || v->asNumber() < 0) {
    ExpectError(ctx, expected, *v);
    return false;
  }
  out = static_cast<float>(v->asNumber());
  return true;
}

// "Path:Type" or "Type".
void SplitTarget(const std::string& text, std::string& path, std::string& type) {
  // The last colon splits: "Door/Lamp:Light" gives path "Door/Lamp" and type "Light". Without a
  // colon the path is empty, which Animator::Bind reads as the animator's own object.
  auto colon = text.rfind(':');
  if (colon == std::string::npos) {
    path.clear();
    type = text;
  } else {
    path = text.substr(0, colon);
    type = text.substr(colon + 1);
  }
}

bool ParseProperty(const std::string& text, AnimatorGraph::Track& track, DecodeContext& ctx) {
  using P = AnimatorGraph::Property;
  if (text == "localPosition") track.property = P::LocalPosition;
  else if (text == "localScale") track.property = P::LocalScale;
  else if (text == "localAngle") track.property = P::LocalAngle;
  else if (text == "active") track.property = P::Active;
  else {
    // The first dot splits, so "Light.color.r" asks for the field "color.r" of "Light". Type and
    // field are looked up here already, so they must be registered before a graph is decoded.
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
      ctx.Error("expected localPosition, localScale, localAngle, active or Type.field, got \"" + text + "\"");
      return false;
    }
    track.property = P::Field;
    track.typeName = text.substr(0, dot);
    track.fieldName = text.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Get().Find(track.typeName);
    if (!type) {
      ctx.Error("unknown component type \"" + track.typeName + "\"");
      return false;
    }
    if (!type->FindField(track.fieldName)) {
      ctx.Error(type->name + " has no designer field \"" + track.fieldName + "\"");
      return false;
    }
  }
  return true;
}

// The first key accepted sets numeric and scalar for the track. Later keys must agree in both and
// in how many numbers they hold, so [1, 2] followed by [1, 2, 3] is an error; Sample depends on
// this when it mixes two keys number by number. A key with a wrong value is reported but still
// stored, as Decode refuses the graph in the end.
void ParseKeys(const Data& keys, AnimatorGraph::Track& track, DecodeContext& ctx) {
  using P = AnimatorGraph::Property;
  PathScope scope(ctx, "keys");
  if (!keys.isArray() || keys.size() == 0) {
    ExpectError(ctx, "a non-empty list of keys [time, value]", keys);
    return;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    PathScope k(ctx, i);
    const Data& pair = keys[i];
    if (!pair.isArray() || pair.size() != 2 || !IsNumber(pair[0]) || pair[0].asNumber() < 0) {
      ExpectError(ctx, "[time, value] with a time of 0 or more", pair);
      continue;
    }
    AnimatorGraph::Key key;
    key.time = static_cast<float>(pair[0].asNumber());
    key.value = pair[1];
    const Data& v = pair[1];
    bool numeric = false, scalar = false;
    if (IsNumber(v)) {
      key.numbers = {static_cast<float>(v.asNumber())};
      numeric = scalar = true;
    } else if (NumberList(v, key.numbers)) {
      numeric = true;
    }
    switch (track.property) {
      case P::LocalPosition:
      case P::LocalScale:
        if (!numeric || scalar || key.numbers.size() < 2 || key.numbers.size() > 3) ExpectError(ctx, "[x, y] or [x, y, z]", v);
        break;
      case P::LocalAngle:
        if (!scalar) ExpectError(ctx, "an angle in degrees", v);
        break;
      case P::Active:
        if (!v.isBool()) ExpectError(ctx, "true or false", v);
        // True and false become 1 and 0, so that active tracks take the numeric path in Animator,
        // which compares with 0.5.
        key.numbers = {v.isBool() && v.asBool() ? 1.f : 0.f};
        numeric = scalar = true;
        break;
      case P::Field: break;
    }
    if (!track.keys.empty()) {
      const auto& prev = track.keys.back();
      // Equal times are allowed and make a jump: Sample uses the later key from that time on.
      if (key.time < prev.time) ctx.Error("key times must not decrease");
      if (numeric != track.numeric || scalar != track.scalar || key.numbers.size() != prev.numbers.size())
        ctx.Error("every key of a track must have the same kind of value");
    } else {
      track.numeric = numeric;
      track.scalar = scalar;
    }
    track.keys.push_back(std::move(key));
  }
  // Overrides "interpolation", since a flag has no value between its keys.
  if (track.property == P::Active) track.step = true;
}

AnimatorGraph::Track ParseTrack(const Data& d, DecodeContext& ctx) {
  AnimatorGraph::Track track;
  if (!d.isObject()) {
    ExpectError(ctx, "a track {\"path\", \"property\", \"keys\"}", d);
    return track;
  }
  CheckMembers(d, {"path", "property", "keys", "interpolation"}, ctx, "a track");
  if (const Data* p = d.find("path")) {
    PathScope s(ctx, "path");
    if (p->isString()) track.path = p->asString();
    else ExpectError(ctx, "an object path", *p);
  }
  const Data* property = d.find("property");
  {
    PathScope s(ctx, "property");
    if (!property || !property->isString()) {
      ctx.Error("a track needs a \"property\"");
      return track;
    }
    // Must come before the keys, whose values are checked against track.property.
    if (!ParseProperty(property->asString(), track, ctx)) return track;
  }
  if (const Data* mode = d.find("interpolation")) {
    PathScope s(ctx, "interpolation");
    if (mode->isString() && mode->asString() == "step") track.step = true;
    else if (!mode->isString() || mode->asString() != "linear") ExpectError(ctx, "\"linear\" or \"step\"", *mode);
  }
  const Data* keys = d.find("keys");
  if (!keys) ctx.Error("a track needs \"keys\"");
  else ParseKeys(*keys, track, ctx);
  return track;
}

AnimatorGraph::Event ParseEvent(const Data& d, DecodeContext& ctx) {
  AnimatorGraph::Event e;
  const Data* time = d.find("time");
  const Data* target = d.find("target");
  const Data* op = d.find("op");
  if (!d.isObject() || !time || !IsNumber(*time) || time->asNumber() < 0 || !target || !target->isString() || !op ||
      !op->isString()) {
    ExpectError(ctx, "an event {\"time\": seconds, \"target\": \"Path:Type\", \"op\": \"Operation\"}", d);
    return e;
  }
  CheckMembers(d, {"time", "target", "op", "arg"}, ctx, "an event");
  e.time = static_cast<float>(time->asNumber());
  SplitTarget(target->asString(), e.path, e.typeName);
  e.operation = op->asString();
  if (const Data* a = d.find("arg")) e.argument = *a;
  const TypeInfo* type = TypeRegistry::Get().Find(e.typeName);
  if (!type) {
    PathScope s(ctx, "target");
    ctx.Error("unknown component type \"" + e.typeName + "\"");
    return e;
  }
  // Operation and argument are checked while decoding, so that a mistake shows then and not when
  // the event first fires.
  const OperationInfo* info = type->FindOperation(e.operation);
  if (!info) {
    PathScope s(ctx, "op");
    ctx.Error("no operation \"" + e.operation + "\" on " + type->name);
    return e;
  }
  PathScope s(ctx, "arg");
  // Without "arg" the argument is null, and an operation that takes one reports that here instead
  // of running its own check.
  if (info->takesArgument && e.argument.isNull()) ctx.Error("operation " + info->name + " needs an argument (" + info->argumentType + ")");
  else info->check(e.argument, ctx);
  return e;
}

AnimatorGraph::State ParseState(const std::string& name, const Data& d, DecodeContext& ctx) {
  AnimatorGraph::State state;
  state.name = name;
  if (!d.isObject()) {
    ExpectError(ctx, "a state {\"tracks\", \"events\", \"length\", \"loop\", \"speed\"}", d);
    return state;
  }
  CheckMembers(d, {"tracks", "events", "length", "loop", "speed"}, ctx, "a state");
  // Gathers the latest key or event time, which becomes the length when "length" is absent: tracks
  // ending at 0.5 and 1.2 with an event at 1.5 give 1.5. A "length" in the data wins, even if it
  // is shorter.
  float end = 0;
  if (const Data* tracks = d.find("tracks")) {
    PathScope s(ctx, "tracks");
    if (!tracks->isArray()) ExpectError(ctx, "a list of tracks", *tracks);
    else
      for (std::size_t i = 0; i < tracks->size(); ++i) {
        PathScope t(ctx, i);
        state.tracks.push_back(ParseTrack((*tracks)[i], ctx));
        if (!state.tracks.back().keys.empty()) end = std::max(end, state.tracks.back().keys.back().time);
      }
  }
  if (const Data* events = d.find("events")) {
    PathScope s(ctx, "events");
    if (!events->isArray()) ExpectError(ctx, "a list of events", *events);
    else
      for (std::size_t i = 0; i < events->size(); ++i) {
        PathScope t(ctx, i);
        state.events.push_back(ParseEvent((*events)[i], ctx));
        end = std::max(end, state.events.back().time);
      }
    // FireEvents goes by index within a cycle, so this order is the order of firing; the stable
    // sort keeps events of the same time as they stand in the file.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
  }
  state.length = end;
  ReadNonNegative(d, "length", state.length, "a length in seconds, 0 or more", ctx);
  ReadBool(d, "loop", state.loop, ctx);
  ReadNonNegative(d, "speed", state.speed, "a speed, 0 or more", ctx);
  return state;
}

}  // namespace

// Returns an index into states_, or -1 for none. Transitions and the entry store such indexes in
// place of names.
int AnimatorGraph::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorGraph::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Parameters and states are read first, because the entry and the transitions refer to them by
// name and are checked against them. A bad transition or condition is skipped and reading goes on,
// but a graph without states ends it, as nothing after could be resolved.
std::shared_ptr<const AnimatorGraph> AnimatorGraph::Decode(const Data& d, DecodeContext& ctx) {
  // The context may already carry errors from the caller; just those added from here on count
  // against this graph.
  const std::size_t errorsBefore = ctx.errors().size();
  auto g = std::make_shared<AnimatorGraph>();
  g->source_ = d;
  if (!d.isObject()) {
    ExpectError(ctx, "an animator graph {\"parameters\", \"states\", \"transitions\"}", d);
    return nullptr;
  }
  CheckMembers(d, {"parameters", "entry", "states", "transitions"}, ctx, "an animator graph");

  if (const Data* params = d.find("parameters")) {
    PathScope s(ctx, "parameters");
    if (!params->isObject()) ExpectError(ctx, "an object of parameter: false, true or \"trigger\"", *params);
    for (const auto& [name, value] : params->items()) {
      PathScope p(ctx, name);
      if (value.isBool()) g->parameters_.push_back({name, ParameterKind::Bool, value.asBool()});
      else if (value.isString() && value.asString() == "trigger") g->parameters_.push_back({name, ParameterKind::Trigger, false});
      else ExpectError(ctx, "false or true (a bool and its first value) or \"trigger\"", value);
    }
  }

  const Data* states = d.find("states");
  {
    PathScope s(ctx, "states");
    if (!states || !states->isObject() || states->size() == 0) {
      ctx.Error("a graph needs at least one state in \"states\"");
      return nullptr;
    }
    for (const auto& [name, value] : states->items()) {
      PathScope p(ctx, name);
      g->states_.push_back(ParseState(name, value, ctx));
    }
  }

  if (const Data* entry = d.find("entry")) {
    PathScope s(ctx, "entry");
    int index = entry->isString() ? g->FindState(entry->asString()) : -1;
    if (index < 0) ExpectError(ctx, "the name of a state", *entry);
    else g->entry_ = static_cast<std::size_t>(index);
  }

  if (const Data* transitions = d.find("transitions")) {
    PathScope s(ctx, "transitions");
    if (!transitions->isArray()) ExpectError(ctx, "a list of transitions", *transitions);
    for (std::size_t i = 0; i < transitions->size(); ++i) {
      PathScope t(ctx, i);
      const Data& e = (*transitions)[i];
      if (!e.isObject()) {
        ExpectError(ctx, "a transition {\"from\", \"to\", \"when\", \"exitTime\"}", e);
        continue;
      }
      CheckMembers(e, {"from", "to", "when", "exitTime", "toSelf"}, ctx, "a transition");
      Transition tr;
      const Data* from = e.find("from");
      const Data* to = e.find("to");
      if (!from || !from->isString() || (from->asString() != "*" && g->FindState(from->asString()) < 0)) {
        PathScope f(ctx, "from");
        ctx.Error("\"from\" must name a state or be \"*\" (any state)");
        continue;
      }
      // "*" is taken as any state even if a state has that name; in "to" it has no such meaning.
      tr.from = from->asString() == "*" ? kAnyState : g->FindState(from->asString());
      if (!to || !to->isString() || g->FindState(to->asString()) < 0) {
        PathScope f(ctx, "to");
        ctx.Error("\"to\" must name a state");
        continue;
      }
      tr.to = static_cast<std::size_t>(g->FindState(to->asString()));
      if (const Data* when = e.find("when")) {
        PathScope w(ctx, "when");
        if (!when->isObject()) ExpectError(ctx, "an object of parameter: value", *when);
        for (const auto& [name, value] : when->items()) {
          PathScope p(ctx, name);
          int param = g->FindParameter(name);
          if (param < 0) {
            ctx.Error("no parameter \"" + name + "\" in \"parameters\"");
            continue;
          }
          if (!value.isBool()) {
            ExpectError(ctx, "true or false", value);
            continue;
          }
          // A condition of false would hold whenever the trigger is not set, with nothing for the
          // transition to use up.
          if (g->parameters_[param].kind == ParameterKind::Trigger && !value.asBool()) {
            ctx.Error("a trigger condition can only be true");
            continue;
          }
          tr.conditions.push_back({static_cast<std::size_t>(param), value.asBool()});
        }
      }
      // Fractions above 1 are accepted, as state time is not wrapped: 2.5 in a loop of 1 second
      // lets the transition go halfway through the third cycle.
      tr.hasExitTime = ReadNonNegative(e, "exitTime", tr.exitTime, "a fraction of the state's length, 0 or more", ctx);
      ReadBool(e, "toSelf", tr.toSelf, ctx);
      if (tr.from == kAnyState && tr.conditions.empty() && !tr.hasExitTime)
        ctx.Error("a transition from any state needs a condition or an exit time, or it would fire every frame");
      g->transitions_.push_back(std::move(tr));
    }
  }
  if (ctx.errors().size() > errorsBefore) return nullptr;
  return g;
}

std::shared_ptr<const AnimatorGraph> AnimatorGraph::FromText(std::string_view json, const std::string& name,
                                                             std::string& error) {
  // On failure `error` gets one message, the parse error or the first error of decoding; on
  // success it is left alone.
  Data d;
  std::string parseError;
  if (!Data::Parse(json, d, parseError)) {
    error = name + ": " + parseError;
    return nullptr;
  }
  DecodeContext ctx(name, nullptr);
  auto g = Decode(d, ctx);
  if (!g) error = ctx.errors().empty() ? name + ": invalid animator graph" : ctx.errors().front();
  return g;
}

// A name that loaded once keeps its graph for the rest of the run, shared by all who ask, so later
// changes to the file are not seen. Failures are not stored, and the next call tries the file
// again. A hit can skip the name check, because a name is stored only after passing it.
std::shared_ptr<const AnimatorGraph> AnimatorGraph::Load(std::string_view name, std::string& error) {
  static std::map<std::string, std::shared_ptr<const AnimatorGraph>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  // Asset names come from data: keep them inside the assets folder.
  if (!Paths::IsSafeAssetName(name)) {
    error = "not an animation asset name: \"" + std::string(name) + "\"";
    return nullptr;
  }
  const std::string file = (std::filesystem::path(Paths::AssetsDir()) / "Animations" / (std::string(name) + ".json")).string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": no such animation file";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto g = FromText(text.str(), file, error);
  if (!g) return nullptr;
  // FromText hands out a const graph, so the name is set on a copy before it is shared. Encode
  // later writes that name in place of the whole graph.
  auto named = std::make_shared<AnimatorGraph>(*g);
  named->assetName_ = std::string(name);
  cache.emplace(std::string(name), named);
  return named;
}

// Needs at least one key, which Decode ensures. The search ends with `a` as the last key at or
// before `time`, or as the first key when `time` lies before it. With keys of 10 at time 0 and 20
// at time 2, time 0.5 gives t = 0.25 and a sample of 12.5. The returned key stays inside the
// track, since Animator compares its address for held values.
const AnimatorGraph::Key& AnimatorGraph::Sample(const Track& track, float time, std::vector<float>& numbers) {
  const auto& keys = track.keys;
  std::size_t i = 0;
  if (time >= keys.back().time) {
    i = keys.size() - 1;
  } else {
    while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
  }
  const Key& a = keys[i];
  numbers = a.numbers;
  // Past this line a.time is less than `time` and b.time is greater, so the division below has no
  // zero divisor even where two keys share a time.
  if (track.step || !track.numeric || i + 1 >= keys.size() || time <= a.time) return a;
  const Key& b = keys[i + 1];
  const float t = (time - a.time) / (b.time - a.time);
  for (std::size_t c = 0; c < numbers.size(); ++c) numbers[c] = math::LerpUnclamped(a.numbers[c], b.numbers[c], t);
  return a;
}

// Null or an empty string means no graph, another string names an animation asset, and the rest is
// read as an inline graph. When loading or decoding fails, `v` keeps what it held.
void FieldCodec<std::shared_ptr<const AnimatorGraph>>::Decode(const Data& d, std::shared_ptr<const AnimatorGraph>& v,
                                                              DecodeContext& ctx) {
  if (d.isNull() || (d.isString() && d.asString().empty())) {
    v.reset();
    return;
  }
  if (d.isString()) {
    std::string error;
    auto g = AnimatorGraph::Load(d.asString(), error);
    if (!g) ctx.Error(error);
    else v = std::move(g);
    return;
  }
  // A graph written inline in a template is decoded again for every copy of it (a level's bombs,
  // a pose's coin labels), and the validation of every template builds a copy too: the last graph
  // decoded from each place in the data is kept and taken again while that place holds the same.
  struct Decoded {
    Data source;
    std::shared_ptr<const AnimatorGraph> graph;
  };
  // Keyed by address, which other data may come to use later, so an entry counts only while its
  // stored copy equals `d`.
  static std::map<const Data*, Decoded> decoded;
  if (auto it = decoded.find(&d); it != decoded.end() && it->second.source == d) {
    v = it->second.graph;
    return;
  }
  const std::size_t errorsBefore = ctx.errors().size();
  auto g = AnimatorGraph::Decode(d, ctx);
  if (!g) return;
  v = g;
  if (ctx.errors().size() != errorsBefore) return;  // only what decodes cleanly is kept
  // Emptying the map frees no graph that is still in use, since ownership is shared with those who
  // hold it.
  if (decoded.size() >= 256) decoded.clear();      // places of data long gone
  // A braced list is evaluated from left to right, so the source is read before g is moved away.
  decoded[&d] = {g->source(), std::move(g)};
}

// Gives back the forms that Decode takes: null, an asset name or inline data. The name is tried
// first, so a graph loaded from a file is not spelled out in full.
Data FieldCodec<std::shared_ptr<const AnimatorGraph>>::Encode(const std::shared_ptr<const AnimatorGraph>& v) {
  if (!v) return Data();
  if (!v->assetName().empty()) return Data(v->assetName());
  return v->source();
}

}  // namespace hurtle
