#pragma once
/// An animator's state graph, as templates and assets/Animations/<name>.json store it: parameters,
/// states that animate properties over time (with animation events), and transitions between
/// states on parameters and exit times. Validated once when loaded; shared by every animator using it.
///
///   {"parameters": {"Explode": false, "Up": "trigger"},
///    "entry": "Idle",
///    "states": {
///      "Idle": {},
///      "Pop": {"length": 0.5, "loop": false,
///              "tracks": [{"path": "Label", "property": "localScale", "keys": [[0, [1, 1]], [0.25, [1.4, 1.4]], [0.5, [1, 1]]]},
///                         {"path": "Label", "property": "TextLabel.color", "keys": [[0, "#FFFFFFFF"], [0.5, [1, 1, 1, 0]]]},
///                         {"path": "Label", "property": "active", "keys": [[0, true], [0.5, false]]}],
///              "events": [{"time": 0.5, "target": "ExplosionStop", "op": "StopExplosion"}]}},
///    "transitions": [{"from": "*", "to": "Pop", "when": {"Up": true}, "toSelf": true},
///                    {"from": "Pop", "to": "Idle", "exitTime": 1}]}
///
/// Track properties: "localPosition", "localScale" ([x, y] keeps z), "localAngle" (degrees),
/// "active" (bool, stepped) or "Type.field" for any registered designer field of a component on
/// the track's object. Numbers and lists of numbers are blended linearly between keys (or held
/// with "interpolation": "step"); any other key value is held until the next key.
/// Paths are relative to the animator's object ("" or absent: that object). Event targets are
/// "Type" or "Path:Type"; the operation is a registered one, as designer events use.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Data.h"
#include "platform/data/FieldCodec.h"

namespace hurtle {

class DecodeContext;

class AnimatorGraph {
 public:
  enum class ParameterKind { Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    bool initial = false;
  };

  enum class Property { LocalPosition, LocalScale, LocalAngle, Active, Field };
  struct Key {
    float time = 0;
    std::vector<float> numbers;  // numeric keys (a bool key of "active" is 0 or 1)
    Data value;                  // the key as written, for held non-numeric field values
  };
  struct Track {
    std::string path;
    Property property = Property::LocalPosition;
    std::string typeName, fieldName;  // Field tracks
    bool step = false;
    bool numeric = true;  // keys carry numbers
    bool scalar = false;  // keys are single numbers, not lists
    std::vector<Key> keys;  // sorted by time
  };
  struct Event {
    float time = 0;
    std::string path, typeName, operation;
    Data argument;
  };
  struct State {
    std::string name;
    float length = 0;  // seconds; the last key or event unless given
    bool loop = false;
    float speed = 1;
    std::vector<Track> tracks;
    std::vector<Event> events;  // sorted by time
  };
  struct Condition {
    std::size_t parameter = 0;
    bool value = true;  // triggers: always true
  };
  static constexpr int kAnyState = -1;
  struct Transition {
    int from = kAnyState;
    std::size_t to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // fraction of the source state's length
    bool toSelf = false;  // an any-state transition may restart the state it leaves
  };

  /// Parses and validates; errors go to `ctx` with their JSON path. nullptr on failure.
  static std::shared_ptr<const AnimatorGraph> Decode(const Data& data, DecodeContext& ctx);
  /// The same from text; `name` names it in `error` ("<name>: <json path>: <what>").
  static std::shared_ptr<const AnimatorGraph> FromText(std::string_view json, const std::string& name, std::string& error);
  /// assets/Animations/<name>.json, loaded once per run.
  static std::shared_ptr<const AnimatorGraph> Load(std::string_view name, std::string& error);

  /// The asset name when loaded by name; empty for a graph written inside a template.
  const std::string& assetName() const { return assetName_; }
  const Data& source() const { return source_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  std::size_t entry() const { return entry_; }
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  /// The track's value at `time` (clamped to its keys): numbers for numeric tracks, else the held key.
  static const Key& Sample(const Track& track, float time, std::vector<float>& numbers);

 private:
  std::string assetName_;
  Data source_;
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::size_t entry_ = 0;
};

template <>
struct AssetLoader<AnimatorGraph> {
  static std::shared_ptr<const AnimatorGraph> Load(std::string_view name, std::string& error) {
    return AnimatorGraph::Load(name, error);
  }
  static std::string NameOf(const AnimatorGraph& g) { return g.assetName(); }
};

/// An animator's graph field: an asset name ("Spike" for assets/Animations/Spike.json) or the
/// graph itself as an object.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorGraph>> {
  static const char* TypeName() { return "animator graph"; }
  static void Decode(const Data& d, std::shared_ptr<const AnimatorGraph>& v, DecodeContext& ctx);
  static Data Encode(const std::shared_ptr<const AnimatorGraph>& v);
};

}  // namespace hurtle
