#pragma once
/// The start of a push by a vehicle's own control (driving, thrust, the bow, the dynamite): the rest
/// of the game hears of it as of a fire-button launch with a fill of 0.
namespace hurtle {
class Component;
}
class GameManager;
class SubjectPusher;

class SelfLaunch {
 public:
  /// Allows the restart, raises OnFireButtonChange(true, 0), arms the pusher's rest watch after
  /// `restWatchDelay` game seconds (a routine owned by `owner`, so it ends with the subject) and
  /// hides the bottom bar. Missing pieces are skipped.
  static void Announce(hurtle::Component& owner, GameManager* gm, SubjectPusher* pusher, float restWatchDelay);
  /// The steps before it of the driven vehicle and the rocket: the bottom bar hidden, every part
  /// dynamic and the pusher's own wheel motors driven.
  static void WakeParts(GameManager* gm, SubjectPusher* pusher);
};
