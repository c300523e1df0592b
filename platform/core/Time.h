#pragma once
/// The scene's clocks. Game time runs at `timeScale` times real time; physics steps of
/// `fixedDeltaTime` game seconds run on accumulated game time; 0 stops both.
#include <cstdint>

namespace hurtle {

class Time {
 public:
  float timeScale() const { return timeScale_; }
  /// Refuses negative or non-finite values (logged).
  void SetTimeScale(float scale);
  /// Physics step length in game seconds.
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  /// Cap on the game time one frame may add (so a stall does not run hundreds of steps).
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);

  /// Scaled frame time; inside a physics step it is the step length.
  float deltaTime() const { return inStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Game seconds since the scene started (at the current step inside a physics step).
  double time() const { return inStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  std::int64_t frameCount() const { return frameCount_; }
  std::int64_t stepCount() const { return stepCount_; }
  bool inPhysicsStep() const { return inStep_; }

 private:
  friend class Scene;
  float timeScale_ = 1.f;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.f / 3.f;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double accumulator_ = 0;
  std::int64_t frameCount_ = 0;
  std::int64_t stepCount_ = 0;
  bool inStep_ = false;
};

}  // namespace hurtle
