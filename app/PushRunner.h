#pragma once
/// Headless pushes one after another in one process, at the pace of the physics engine: the level
/// simulator's workers and the tests that compare whole catalogues play through it. Each push plays
/// on a fresh game (an empty in-memory store, scripted services, a new physics world), so a push
/// plays the same whichever pushes came before it; from the launch on every frame is exactly one
/// physics step.
///
/// The level and the subject are chosen with the random source seeded with kPlacingSeed, and the
/// push's own seed is set once they are placed, right before the launch: so every push of a level
/// and subject starts from the same placed game. Starting a game and a level costs far more than most
/// pushes, so the runner starts and places the game once and keeps it; each push then plays in a
/// copy of this process made at that point (fork), whose memory is exactly that of the kept game,
/// and the copy sends the outcome back and ends. Only one game may exist in a process at a time:
/// while a runner keeps one, start no other game.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/HeadlessPush.h"

struct PushOutcome {
  PushResult result;
  /// From the launch to the statistic window: game seconds and the real seconds a player watched.
  double gameSeconds = 0, watchedSeconds = 0;
};

class GameHost;

/// Looks at a push's game while it is played: once the level and the subject are placed, and
/// when the push is over. Either may be empty. A headless push plays in a copy of the process, so
/// what the watchers change in memory stays there, except `keep`: `keepSize` plain bytes (a
/// trivially copyable record) that are copied back after the push.
struct PushWatch {
  std::function<void(GameHost&)> placed, played;
  void* keep = nullptr;
  std::size_t keepSize = 0;
};

class PushRunner {
 public:
  /// The random seed while the level and the subject are chosen (the menus' particles, the coins'
  /// first turn); the push's seed takes over from the launch.
  static constexpr std::uint64_t kPlacingSeed = 0;

  /// The game's screen is `width` x `height` pixels (the touches of the subjects that launch
  /// themselves are placed in its pixels). `drawn`: every frame is also drawn, as in the window,
  /// into an off-screen picture of that size, and every push starts its own game in this process,
  /// so a test can show that what is left out headless never changes a push.
  explicit PushRunner(bool drawn = false, int width = 1920, int height = 1080);
  ~PushRunner();
  PushRunner(const PushRunner&) = delete;
  PushRunner& operator=(const PushRunner&) = delete;

  /// Plays `request` with the random seed `seed`; false with `error` when the level or subject
  /// cannot be chosen (or the push's process could not be made or died).
  bool Play(const PushRequest& request, std::uint64_t seed, PushOutcome& outcome, std::string& error,
            const PushWatch& watch = {}) const;
  /// Starts and keeps the game for the pushes of `request`'s level and subject (Play does it when
  /// needed; headless only) and shows `look` that game with the level and the subject placed;
  /// `look` must leave the game playing as it would (it may add what only listens, which every
  /// later push then starts with). False with `error` when the level or subject cannot be chosen.
  bool Prepare(const PushRequest& request, std::string& error,
               const std::function<void(GameHost&)>& look = {}) const;

 private:
  struct Kept;
  static bool Place(GameHost& host, const PushRequest& request, std::string& error);
  bool PlayHere(const PushRequest& request, std::uint64_t seed, PushOutcome& outcome, std::string& error,
                const PushWatch& watch) const;
  bool drawn_;
  int width_, height_;
  mutable std::unique_ptr<Kept> kept_;
};
