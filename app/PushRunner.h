#pragma once
/// Headless pushes one after another in one process, at the pace of the physics engine: the level
/// simulator's workers and the tests that compare whole catalogues play through it. Each push is
/// played on a fresh game (an empty in-memory store, scripted services, a new physics world, so a
/// push plays the same whichever pushes came before it in the process); the scene file is read and
/// validated once for them all, and from the launch on every frame is exactly one physics step.
#include <cstdint>
#include <functional>
#include <string>

#include "app/HeadlessPush.h"

struct PushOutcome {
  PushResult result;
  /// From the launch to the statistic window: game seconds and the real seconds a player watched.
  double gameSeconds = 0, watchedSeconds = 0;
};

class GameHost;

/// Looks at a push's game while it is played: once the level and the subject are placed, and
/// when the push is over. Either may be empty.
struct PushWatch {
  std::function<void(GameHost&)> placed, played;
};

class PushRunner {
 public:
  /// The game's screen is `width` x `height` pixels (the touches of the subjects that launch
  /// themselves are placed in its pixels). `drawn`: every frame is also drawn, as in the window,
  /// into an off-screen picture of that size, so a test can show that what is left out headless
  /// never changes a push.
  explicit PushRunner(bool drawn = false, int width = 1920, int height = 1080)
      : drawn_(drawn), width_(width), height_(height) {}
  /// Plays `request` with the random seed `seed`; false with `error` when the level or subject
  /// cannot be chosen.
  bool Play(const PushRequest& request, std::uint64_t seed, PushOutcome& outcome, std::string& error,
            const PushWatch& watch = {}) const;

 private:
  bool drawn_;
  int width_, height_;
};
