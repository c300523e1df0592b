#pragma once
/// A designer event: an ordered list of (target component, operation, optional argument) set in a
/// template, called in order by Invoke. This is how level data wires an action zone to a kicker.
/// Template form: [{"target": "Path:Kicker", "op": "Kick"}, {"target": "Spike:Spike", "op": "SetShown", "arg": true}]
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Data.h"
#include "platform/data/FieldCodec.h"

namespace hurtle {

struct OperationInfo;

class DesignerEvent {
 public:
  struct Call {
    Ref<Component> target;
    std::string operation;
    Data argument;
    const OperationInfo* op = nullptr;
    Ref<SceneObject> root;  // what reference arguments are relative to
  };

  /// Calls every entry whose target still exists, in order. Missing targets are skipped.
  void Invoke() const;
  /// Adds a call from code (resolved against the registry; false when the operation is unknown).
  bool Add(Component& target, std::string operation, Data argument = {});
  void Clear() { calls_.clear(); }
  bool empty() const { return calls_.empty(); }
  const std::vector<Call>& calls() const { return calls_; }

 private:
  friend struct FieldCodec<DesignerEvent>;
  std::vector<Call> calls_;
};

template <>
struct FieldCodec<DesignerEvent> {
  static const char* TypeName() { return "designer event"; }
  static void Decode(const Data& d, DesignerEvent& v, DecodeContext& ctx);
  static Data Encode(const DesignerEvent& v);
};

}  // namespace hurtle
