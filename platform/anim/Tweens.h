#pragma once
/// The scene's tweens: creates them, advances every one once per frame (after the routines, before
/// drawing) and answers the whole-game operations (rewind all, kill all). A tween created during a
/// frame first moves in the next frame, so it never takes time from before it existed.
///
/// Every tween is bound to an owner object; when the owner is destroyed the tween dies quietly
/// (no OnComplete). Tweens run in game time unless SetRealTime is set.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Sequence.h"
#include "platform/anim/Tween.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hurtle {

class Transform;
class TweenDriver;
class TweenRecord;

class Tweens final : public SceneService, public Object {
 public:
  explicit Tweens(Scene& scene);
  ~Tweens() override;

  /// The scene's tween service; adds one the first time it is asked for.
  static Tweens& Of(Scene& scene);

  /// Tweens the value behind `get`/`set` from its value at the first run to `end` in `duration`
  /// seconds. The getter and setter are called only while `owner` is alive.
  Tween To(Object& owner, std::function<float()> get, std::function<void(float)> set, float end, float duration);
  Tween To(Object& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
  Tween To(Object& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  Tween To(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

  /// Local position, local scale and local angle (degrees) of a transform; owned by its object.
  Tween MoveTo(Transform& transform, Vec3 end, float duration);
  Tween ScaleTo(Transform& transform, Vec3 end, float duration);
  Tween RotateTo(Transform& transform, float degrees, float duration);

  /// Elastic shake of the local angle towards start + `degrees` and back: `vibrato` full swings,
  /// each smaller than the one before; the swings past the start are `elasticity` (0..1) times the
  /// size. Ends exactly on the angle it started from. Easing does not apply to punches.
  Tween PunchRotation(Transform& transform, float degrees, float duration, int vibrato = 10, float elasticity = 1);
  /// The same for the local scale: towards start + `punch` and back.
  Tween PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

  /// An empty sequence bound to `owner`.
  Sequence NewSequence(Object& owner);

  /// Every live tween back to its start, delays included when `includeDelay`; they wait paused
  /// until played, restarted or killed.
  void RewindAll(bool includeDelay = true);
  /// Kills every tween (completing each first when `complete`).
  void KillAll(bool complete = false);
  /// Live tweens and sequences (the tweens inside a sequence are not counted).
  std::size_t Count() const;

  /// Moves every playing tween by this frame's time. Called by the scene; public for tools that
  /// drive tweens without a frame.
  void Advance(float gameSeconds, float realSeconds, std::int64_t frame);

  void OnLateFrame(Scene& scene) override;

 private:
  friend class Tween;
  friend class Sequence;
  struct Slot {
    std::unique_ptr<TweenRecord> record;
    std::uint32_t generation = 1;
  };
  Tween Add(Object& owner, std::unique_ptr<TweenDriver> driver, float duration);
  Tween AddRecord(std::unique_ptr<TweenRecord> record);
  TweenRecord* Find(std::uint32_t index, std::uint32_t generation) const;
  /// Takes the record out of its slot (for a sequence); the handle stops being alive.
  std::unique_ptr<TweenRecord> Detach(std::uint32_t index, std::uint32_t generation);
  void Release(std::uint32_t index);
  void Sweep();

  Scene& scene_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  int advancing_ = 0;
};

}  // namespace hurtle
