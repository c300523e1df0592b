#pragma once
/// Plays an AnimatorGraph on its object: bool and trigger parameters drive transitions between
/// states, and the current state's tracks write local positions, scales, angles, active flags and
/// designer fields of the object and its children. Advances once per frame in game time (or real
/// time with `unscaledTime`). A trigger stays set until a transition uses it or it is reset.
/// Parameters that the graph does not have are ignored with one warning each.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace hurtle {

class AnimatorGraph;
class DesignerEvent;

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  /// Designer: advance with real frame time, not scaled by the time scale.
  bool unscaledTime = false;
  /// Designer: playback speed factor (0 freezes).
  float speed = 1;

  std::shared_ptr<const AnimatorGraph> graph() const { return graph_; }
  /// Replaces the graph and starts it from its entry state (designer field "graph").
  void SetGraph(std::shared_ptr<const AnimatorGraph> graph);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(std::string_view name) const;

  /// Back to the initial state: every animated value as it was before the animator first wrote
  /// it, parameters at their first values, the entry state at its start.
  void Rebind();

  /// Name of the current state ("" without a graph).
  const std::string& currentState() const;
  bool IsInState(std::string_view name) const { return currentState() == name; }
  /// Seconds spent in the current state (not wrapped for looping states).
  float stateTime() const { return static_cast<float>(time_); }

  /// For a game that is never drawn: animators bound while `drawsOnly` is set leave out the
  /// tracks that move, scale or turn objects holding nothing but components for which it is true
  /// (the whole subtree), and the field tracks of such components. What only changes a picture is
  /// then not computed; states, transitions, events and every other track run as ever. An empty
  /// function (the default) leaves every track in.
  static void LeaveOutUnseen(std::function<bool(const Component&)> drawsOnly);

  /// Runs the graph for `seconds` (scaled by `speed`): transitions, events, then the tracks.
  /// OnFrame calls it with the frame time.
  void Advance(float seconds);

  void OnCreate() override;
  void OnFrame() override;

 private:
  struct Bound;
  void Bind();
  void EnsureBound();
  void Restore();
  void Enter(std::size_t state);
  int ReadyTransition() const;
  double NextExitPoint() const;
  void FireEvents();
  void ApplyState();
  int Parameter(std::string_view name, int kind) const;

  std::shared_ptr<const AnimatorGraph> graph_;
  std::vector<std::vector<Bound>> bound_;  // per state, per track
  std::vector<std::vector<std::unique_ptr<DesignerEvent>>> events_;  // per state, per event
  std::vector<bool> values_;  // per parameter
  std::vector<float> numbers_;  // ApplyState's sample of a track
  std::size_t state_ = 0;
  double time_ = 0;
  double eventCursor_ = -1;  // events up to this state time have fired
  // What ApplyState sampled last: the same state at the same local time writes nothing new (a
  // non-looping state past its end, a state without length), so the tracks need no sampling.
  double appliedLocal_ = -1;
  bool applied_ = false;
  std::uint64_t epoch_ = 0;  // bumped by Rebind and SetGraph, so a running Advance can tell
  bool bindDone_ = false;
};

}  // namespace hurtle
