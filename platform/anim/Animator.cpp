/*
 * Plays the states of an AnimatorGraph by writing sampled values to scene objects. Bind looks up
 * the targets of all states up front and notes their rest values, so playing needs no search by
 * path or type name. Advance then repeats until the frame's time is used up: fire events, take a
 * ready transition, move time to the next exit point; ApplyState writes the result. bound_,
 * events_ and values_ are indexed like the graph's own lists, so they must be rebuilt when graph_
 * changes. epoch_ tells a running Advance that an event's operation rebound the animator or
 * replaced the graph.
 */
#include "platform/anim/Animator.h"

#include <cmath>
#include <limits>

#include "platform/anim/AnimatorGraph.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/DesignerEvent.h"
#include "platform/data/TypeRegistry.h"

namespace hurtle {

namespace {
// More transitions than this in one frame means the graph runs in a circle without waiting.
constexpr int kMaxTransitionsPerFrame = 16;
constexpr double kTimeEpsilon = 1e-9;
const std::string kNoState;

// One setting shared by all animators. Bind reads it, so a change leaves animators that are
// already bound as they are.
std::function<bool(const Component&)>& DrawsOnly() {
  static std::function<bool(const Component&)> drawsOnly;
  return drawsOnly;
}

// Nothing in the subtree but components that only draw.
bool OnlyDrawn(const SceneObject& o, const std::function<bool(const Component&)>& drawsOnly) {
  for (std::size_t i = 0; i < o.componentCount(); ++i)
    if (!drawsOnly(*o.component(i))) return false;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (!OnlyDrawn(*o.child(i), drawsOnly)) return false;
  return true;
}

Component* FindComponent(SceneObject& o, const std::string& typeName) {
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) return nullptr;
  for (std::size_t i = 0; i < o.componentCount(); ++i)
    if (type->isInstance(*o.component(i))) return o.component(i);
  return nullptr;
}
}  // namespace

// What Bind found for one track and what ApplyState wrote for it last. track and lastKey point
// into the graph, so a Bound must not outlive the graph it was built from. Restore and ApplyState
// pass over entries that are not valid.
struct Animator::Bound {
  const AnimatorGraph::Track* track = nullptr;
  Ref<SceneObject> object;
  Ref<Component> component;
  const FieldInfo* field = nullptr;
  std::vector<float> rest;  // transform and active values before the animator wrote anything
  Data restData;            // field values before the animator wrote anything
  std::vector<float> last;  // what was written last (numeric tracks)
  const AnimatorGraph::Key* lastKey = nullptr;  // held tracks
  bool valid = false;
  bool unseen = false;  // left out: it only changes a picture in a game never drawn
};

void Animator::LeaveOutUnseen(std::function<bool(const Component&)> drawsOnly) { DrawsOnly() = std::move(drawsOnly); }

// Defined here because Bound and DesignerEvent are incomplete in the header, where the vectors
// holding them could not be destroyed.
Animator::Animator() = default;
Animator::~Animator() = default;

// Old bindings go at once, since they point into the graph just let go. Nothing is restored: the
// next Bind takes the values the former graph left behind as its rest values.
void Animator::SetGraph(std::shared_ptr<const AnimatorGraph> graph) {
  graph_ = std::move(graph);
  bound_.clear();
  events_.clear();
  bindDone_ = false;
  ++epoch_;
}

void Animator::OnCreate() { EnsureBound(); }

void Animator::OnFrame() { Advance(unscaledTime ? time().unscaledDeltaTime() : time().deltaTime()); }

// values_ is empty before the first Bind, which is why the parameter setters come through here
// first.
void Animator::EnsureBound() {
  if (!bindDone_ && graph_) Bind();
}

void Animator::Bind() {
  bindDone_ = true;
  const auto warn = [this](const std::string& what) {
    LogOnce(fmt::format("animator:{}:{}", object().Path(), what), LogLevel::Warning,
            fmt::format("animator on {}: {}", object().Path(), what));
  };
  const auto& states = graph_->states();
  bound_.assign(states.size(), {});
  events_.clear();
  events_.resize(states.size());
  // All states are bound in one go, before their tracks write, so two states that animate the same
  // property hold the same rest value for it.
  for (std::size_t s = 0; s < states.size(); ++s) {
    for (const auto& track : states[s].tracks) {
      Bound b;
      b.track = &track;
      SceneObject* target = track.path.empty() ? &object() : object().Find(track.path);
      if (!target) {
        warn(fmt::format("state {}: no object \"{}\" for a track", states[s].name, track.path));
        // A track without a target still gets an entry, left invalid, so that the row matches the
        // graph's tracks.
        bound_[s].push_back(std::move(b));
        continue;
      }
      b.object = target;
      Transform& t = target->transform();
      switch (track.property) {
        case AnimatorGraph::Property::LocalPosition: {
          Vec3 p = t.localPosition();
          b.rest = {p.x, p.y, p.z};
          b.valid = true;
          break;
        }
        case AnimatorGraph::Property::LocalScale: {
          Vec3 p = t.localScale();
          b.rest = {p.x, p.y, p.z};
          b.valid = true;
          break;
        }
        case AnimatorGraph::Property::LocalAngle:
          b.rest = {t.localAngle()};
          b.valid = true;
          break;
        case AnimatorGraph::Property::Active:
          b.rest = {target->activeSelf() ? 1.f : 0.f};
          b.valid = true;
          break;
        case AnimatorGraph::Property::Field: {
          Component* c = FindComponent(*target, track.typeName);
          const TypeInfo* type = TypeRegistry::Get().Find(track.typeName);
          b.field = type ? type->FindField(track.fieldName) : nullptr;
          if (!c || !b.field) {
            warn(fmt::format("state {}: no {} on \"{}\" for a track", states[s].name, track.typeName, track.path));
            break;
          }
          b.component = c;
          b.restData = b.field->encode(*c);
          b.valid = true;
          break;
        }
      }
      if (const auto& drawsOnly = DrawsOnly(); b.valid && drawsOnly) {
        if (track.property == AnimatorGraph::Property::Field) b.unseen = drawsOnly(*b.component.get());
        else if (track.property != AnimatorGraph::Property::Active) b.unseen = OnlyDrawn(*target, drawsOnly);
      }
      bound_[s].push_back(std::move(b));
    }
    for (const auto& e : states[s].events) {
      // Stored even when its component was not found, because FireEvents uses the event's index in
      // the graph for events_ too.
      auto ev = std::make_unique<DesignerEvent>();
      SceneObject* target = e.path.empty() ? &object() : object().Find(e.path);
      Component* c = target ? FindComponent(*target, e.typeName) : nullptr;
      if (!c) warn(fmt::format("state {}: no {} at \"{}\" for an event", states[s].name, e.typeName, e.path));
      else ev->Add(*c, e.operation, e.argument);
      events_[s].push_back(std::move(ev));
    }
  }
  values_.clear();
  for (const auto& p : graph_->parameters()) values_.push_back(p.initial);
  state_ = graph_->entry();
  time_ = 0;
  eventCursor_ = -1;
  applied_ = false;
}

// kind is an int because the header only declares AnimatorGraph and cannot name its nested enum. A
// parameter of the wrong kind is treated like a missing one.
int Animator::Parameter(std::string_view name, int kind) const {
  int p = graph_ ? graph_->FindParameter(name) : -1;
  const bool wrongKind = p >= 0 && static_cast<int>(graph_->parameters()[p].kind) != kind;
  if (p < 0 || wrongKind) {
    const char* what = kind == static_cast<int>(AnimatorGraph::ParameterKind::Bool) ? "bool" : "trigger";
    LogOnce(fmt::format("animator:{}:param:{}", object().Path(), name), LogLevel::Warning,
            fmt::format("animator on {}: no {} parameter \"{}\"", object().Path(), what, name));
    return -1;
  }
  return p;
}

void Animator::SetBool(std::string_view name, bool value) {
  EnsureBound();
  if (int p = Parameter(name, static_cast<int>(AnimatorGraph::ParameterKind::Bool)); p >= 0) values_[p] = value;
}

// Unlike the setters this neither binds nor warns, and before binding it gives false even for a
// bool that starts as true. The kind is not checked, which lets IsTriggerSet use it for triggers.
bool Animator::GetBool(std::string_view name) const {
  int p = graph_ ? graph_->FindParameter(name) : -1;
  return p >= 0 && bindDone_ && values_[p];
}

void Animator::SetTrigger(const std::string& name) {
  EnsureBound();
  if (int p = Parameter(name, static_cast<int>(AnimatorGraph::ParameterKind::Trigger)); p >= 0) values_[p] = true;
}

void Animator::ResetTrigger(const std::string& name) {
  EnsureBound();
  if (int p = Parameter(name, static_cast<int>(AnimatorGraph::ParameterKind::Trigger)); p >= 0) values_[p] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const { return GetBool(name); }

const std::string& Animator::currentState() const { return graph_ ? graph_->states()[state_].name : kNoState; }

// Without a binding there are no rest values to restore, so Bind alone puts the animator at the
// start. Otherwise Restore must come before ApplyState, or it would undo what the entry state
// writes. Events at time 0 wait for the next Advance.
void Animator::Rebind() {
  if (!graph_) return;
  ++epoch_;
  if (!bindDone_) {
    Bind();
  } else {
    Restore();
    values_.clear();
    for (const auto& p : graph_->parameters()) values_.push_back(p.initial);
    Enter(graph_->entry());
  }
  ApplyState();
}

// Goes through all states, not just the current one, since states left earlier may have written
// values that the current one does not touch.
void Animator::Restore() {
  applied_ = false;
  for (auto& state : bound_) {
    for (Bound& b : state) {
      b.last.clear();
      b.lastKey = nullptr;
      if (!b.valid || b.unseen) continue;
      SceneObject* o = b.object.get();
      if (!o) continue;
      Transform& t = o->transform();
      switch (b.track->property) {
        case AnimatorGraph::Property::LocalPosition: t.SetLocalPosition({b.rest[0], b.rest[1], b.rest[2]}); break;
        case AnimatorGraph::Property::LocalScale: t.SetLocalScale({b.rest[0], b.rest[1], b.rest[2]}); break;
        case AnimatorGraph::Property::LocalAngle: t.SetLocalAngle(b.rest[0]); break;
        case AnimatorGraph::Property::Active: o->SetActive(b.rest[0] >= 0.5f); break;
        case AnimatorGraph::Property::Field:
          if (Component* c = b.component.get()) {
            DecodeContext ctx("animator", &object());
            b.field->decode(*c, b.restData, ctx);
          }
          break;
      }
    }
  }
}

void Animator::Enter(std::size_t state) {
  state_ = state;
  time_ = 0;
  eventCursor_ = -1;
  applied_ = false;
  // The first frame of a state writes all of its tracks, whatever was there before.
  for (Bound& b : bound_[state]) {
    b.last.clear();
    b.lastKey = nullptr;
  }
}

// Gives the index of the first transition that may be taken now, or -1. An exit time of 0.5 in a
// state of 2 seconds holds its transition back until 1 second. Without conditions the condition
// test passes at once.
int Animator::ReadyTransition() const {
  const auto& transitions = graph_->transitions();
  const float length = graph_->states()[state_].length;
  // Transitions from any state come first, then the current state's own, each in file order.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      const auto& tr = transitions[i];
      const bool fromAny = tr.from == AnimatorGraph::kAnyState;
      if (pass == 0 ? !fromAny : tr.from != static_cast<int>(state_)) continue;
      // Without this a bool that stays true would enter the current state afresh again and again.
      if (fromAny && tr.to == state_ && !tr.toSelf) continue;
      if (tr.hasExitTime && time_ + kTimeEpsilon < static_cast<double>(tr.exitTime) * length) continue;
      bool ok = true;
      for (const auto& c : tr.conditions) ok = ok && values_[c.parameter] == c.value;
      if (ok) return static_cast<int>(i);
    }
  }
  return -1;
}

// Finds the nearest exit point still ahead, or infinity. A point within kTimeEpsilon counts as
// reached, in step with ReadyTransition, so Advance gets past it even when the transition's
// conditions are not met.
double Animator::NextExitPoint() const {
  double next = std::numeric_limits<double>::infinity();
  const float length = graph_->states()[state_].length;
  for (const auto& tr : graph_->transitions()) {
    if (!tr.hasExitTime || (tr.from != AnimatorGraph::kAnyState && tr.from != static_cast<int>(state_))) continue;
    const double point = static_cast<double>(tr.exitTime) * length;
    if (point > time_ + kTimeEpsilon) next = std::min(next, point);
  }
  return next;
}

// Fires what lies after eventCursor_ and up to time_, cycle by cycle in a loop. Going from 0.8 to
// 2.3 in a loop of 1 second visits cycles 0 to 2; an event at 0.5 fires once, for 1.5, as 0.5 is
// behind and 2.5 still ahead.
void Animator::FireEvents() {
  if (time_ <= eventCursor_) return;
  const auto& state = graph_->states()[state_];
  const double from = eventCursor_, to = time_;
  // Moved on before an operation runs, so that one which calls Advance does not fire the same
  // events again.
  eventCursor_ = time_;
  if (state.events.empty()) return;
  const std::uint64_t epoch = epoch_;
  const std::size_t s = state_;
  const double length = state.loop && state.length > 0 ? state.length : 0;
  const long first = length > 0 ? std::max(0L, static_cast<long>(std::floor(from / length))) : 0;
  const long last = length > 0 ? static_cast<long>(std::floor(to / length)) : 0;
  for (long cycle = first; cycle <= last; ++cycle) {
    for (std::size_t i = 0; i < state.events.size(); ++i) {
      const double at = state.events[i].time + cycle * length;
      if (at <= from || at > to) continue;
      events_[s][i]->Invoke();
      // The operation may have rebound or replaced this animator's graph.
      if (epoch_ != epoch) return;
    }
  }
}

// Long frames are cut at exit points, so that a transition happens at its own time and the rest of
// the frame goes to the next state. At 0.9 with 0.3 seconds left, rate 1 and an exit point at 1.0,
// time stops at 1.0 and the state entered there plays the remaining 0.2. After the time is used up
// the loop runs once more, to fire events and test transitions at the final time.
void Animator::Advance(float seconds) {
  if (!graph_) return;
  EnsureBound();
  const std::uint64_t epoch = epoch_;
  // A negative product or a frame time that is not finite counts as 0, but events and transitions
  // are still looked at.
  double remaining = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds) * speed) : 0.0;
  int transitions = 0;
  for (;;) {
    FireEvents();
    if (epoch_ != epoch) return;
    if (int tr = ReadyTransition(); tr >= 0) {
      if (++transitions > kMaxTransitionsPerFrame) {
        LogOnce(fmt::format("animator:{}:cycle", object().Path()), LogLevel::Warning,
                fmt::format("animator on {}: transitions run in a circle in state {}", object().Path(), currentState()));
        break;
      }
      ApplyState();  // the state being left ends where its time stopped
      const auto& t = graph_->transitions()[tr];
      // Triggers named in the conditions are used up here; others stay set for later transitions.
      for (const auto& c : t.conditions)
        if (graph_->parameters()[c.parameter].kind == AnimatorGraph::ParameterKind::Trigger) values_[c.parameter] = false;
      Enter(t.to);
      continue;
    }
    const float rate = graph_->states()[state_].speed;
    if (remaining <= 0 || rate <= 0) break;
    const double target = time_ + remaining * rate;
    const double next = NextExitPoint();
    if (next < target) {
      // remaining counts frame seconds and time_ counts state seconds, hence the division: 1
      // second of the state at rate 2 costs 0.5.
      remaining -= (next - time_) / rate;
      time_ = next;
    } else {
      time_ = target;
      remaining = 0;
    }
  }
  ApplyState();
}

void Animator::ApplyState() {
  const auto& state = graph_->states()[state_];
  // With a length of 1, time 2.25 samples 0.25 in a loop and 1 otherwise.
  const float local = state.loop && state.length > 0 ? static_cast<float>(std::fmod(time_, state.length))
                                                     : static_cast<float>(std::min<double>(time_, state.length));
  if (applied_ && local == appliedLocal_) return;  // every track would sample what it wrote last
  applied_ = true;
  appliedLocal_ = local;
  // A member, so that sampling reuses its storage; each track takes it over whole before use.
  std::vector<float>& numbers = numbers_;
  for (Bound& b : bound_[state_]) {
    if (!b.valid || b.unseen) continue;
    SceneObject* o = b.object.get();
    if (!o) continue;
    const auto& track = *b.track;
    const AnimatorGraph::Key& key = AnimatorGraph::Sample(track, local, numbers);
    if (track.numeric) {
      // An unchanged sample is not written, so a value that other code sets in the meantime stays
      // until the track's own value changes or the state is entered again.
      if (numbers == b.last) continue;
      b.last = numbers;
    } else {
      // Comparing addresses works because Sample returns a key inside the track and not a copy.
      if (&key == b.lastKey) continue;
      b.lastKey = &key;
    }
    Transform& t = o->transform();
    switch (track.property) {
      case AnimatorGraph::Property::LocalPosition: {
        Vec3 p = t.localPosition();
        t.SetLocalPosition({numbers[0], numbers[1], numbers.size() > 2 ? numbers[2] : p.z});
        break;
      }
      case AnimatorGraph::Property::LocalScale: {
        Vec3 p = t.localScale();
        t.SetLocalScale({numbers[0], numbers[1], numbers.size() > 2 ? numbers[2] : p.z});
        break;
      }
      case AnimatorGraph::Property::LocalAngle: t.SetLocalAngle(numbers[0]); break;
      case AnimatorGraph::Property::Active: o->SetActive(numbers[0] >= 0.5f); break;
      case AnimatorGraph::Property::Field: {
        Component* c = b.component.get();
        if (!c) break;
        Data value;
        // Held tracks hand over the key's data unchanged; numeric ones are rebuilt from the sample
        // in the form their keys had, a number or a list.
        if (!track.numeric) {
          value = key.value;
        } else if (track.scalar) {
          value = Data(static_cast<double>(numbers[0]));
        } else {
          value = Data::MakeArray();
          for (float n : numbers) value.push_back(Data(static_cast<double>(n)));
        }
        DecodeContext ctx("animator", &object());
        b.field->decode(*c, value, ctx);
        if (ctx.failed())
          LogOnce(fmt::format("animator:{}:{}.{}", object().Path(), track.typeName, track.fieldName), LogLevel::Warning,
                  fmt::format("animator on {}: {}", object().Path(), ctx.errors().front()));
        break;
      }
    }
  }
}

}  // namespace hurtle
