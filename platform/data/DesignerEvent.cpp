/*
 * Turns lists of template entries into calls on components, runs them and writes them back. Decode
 * and Add look the operation up in the type registry once and keep the pointer, so Invoke does no
 * search by name. Each call also carries a root object, which Invoke hands to the operation along
 * with the argument. Problems in a template go to the DecodeContext, while Add logs and returns
 * false.
 */
#include "platform/data/DesignerEvent.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"

namespace hurtle {

namespace {
constexpr int kMaxCount = 100000;
}  // namespace

void DesignerEvent::Invoke() const {
  // A call may change this event's owner (or destroy it); work on a copy of the list.
  std::vector<Call> calls = calls_;
  for (const Call& call : calls) {
    // Read just before its own call, so a target destroyed by an earlier call in the list is seen
    // as gone here.
    Component* target = call.target.get();
    if (!target || !call.op) continue;
    call.op->invoke(*target, call.argument, call.root.get());
  }
}

bool DesignerEvent::Add(Component& target, std::string operation, Data argument) {
  const TypeInfo* type = TypeRegistry::Get().TypeOf(target);
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  if (!op) {
    Log::Error("no operation {} on {}", operation, type ? type->name : "an unregistered component");
    return false;
  }
  // The target's own object becomes the root here, whereas Decode uses the root of the copy being
  // built.
  calls_.push_back({&target, std::move(operation), std::move(argument), op, &target.object()});
  return true;
}

void FieldCodec<DesignerEvent>::Decode(const Data& d, DesignerEvent& v, DecodeContext& ctx) {
  if (d.isNull()) {
    v.calls_.clear();
    return;
  }
  if (!d.isArray()) {
    ExpectError(ctx, "a list of {\"target\": \"Path:Type\", \"op\": \"Operation\", \"arg\": value}", d);
    return;
  }
  std::vector<DesignerEvent::Call> calls;
  for (std::size_t i = 0; i < d.size(); ++i) {
    PathScope scope(ctx, i);
    const Data& e = d[i];
    const Data* target = e.find("target");
    const Data* op = e.find("op");
    if (!e.isObject() || !target || !target->isString() || !op || !op->isString()) {
      ExpectError(ctx, "{\"target\": \"Path:Type\", \"op\": \"Operation\"}", e);
      continue;
    }
    for (auto& [key, value] : e.items()) {
      if (key != "target" && key != "op" && key != "arg") {
        PathScope k(ctx, key);
        ctx.Error("unknown member of a designer event call (target, op, arg)");
      }
    }
    std::string why;
    Component* c;
    {
      // This scope ends before the operation is looked up, so a bad op reports a path ending in
      // /0/op, not /0/target/op.
      PathScope t(ctx, "target");
      c = ctx.ResolveComponent(target->asString(), nullptr, &why);
      if (!c) {
        ctx.Error("dangling reference \"" + target->asString() + "\": " + why);
        continue;
      }
    }
    const TypeInfo* type = TypeRegistry::Get().TypeOf(*c);
    const OperationInfo* info = type ? type->FindOperation(op->asString()) : nullptr;
    if (!info) {
      PathScope o(ctx, "op");
      ctx.Error("no operation \"" + op->asString() + "\" on " + (type ? type->name : std::string("that component")));
      continue;
    }
    Data arg;
    if (const Data* a = e.find("arg")) arg = *a;
    {
      PathScope a(ctx, "arg");
      // A missing argument is reported here; otherwise check runs on whatever was given, null
      // included when the operation takes none.
      if (info->takesArgument && arg.isNull()) ctx.Error("operation " + info->name + " needs an argument (" + info->argumentType + ")");
      else info->check(arg, ctx);
      // A count the engine would loop over or allocate for: far beyond any designer's need.
      if (info->name == "Emit" && arg.isNumber() && (arg.asNumber() < 0 || arg.asNumber() > kMaxCount))
        ctx.Error(fmt::format("Emit takes a count of 0 to {}, not {}", kMaxCount, arg.ToJson()));
    }
    calls.push_back({c, op->asString(), std::move(arg), info, ctx.root()});
  }
  v.calls_ = std::move(calls);
}

Data FieldCodec<DesignerEvent>::Encode(const DesignerEvent& v) {
  Data a = Data::MakeArray();
  for (auto& call : v.calls()) {
    Data o = Data::MakeObject();
    Component* c = call.target.get();
    // An entry whose target is gone is still written, with a null target, so the list keeps its
    // length and order.
    o.set("target", c ? Data(ReferencePath(&c->object(), c)) : Data());
    o.set("op", call.operation);
    if (!call.argument.isNull()) o.set("arg", call.argument);
    a.push_back(std::move(o));
  }
  return a;
}

}  // namespace hurtle
