#pragma once
/// The front cover of the window game: the game's name over a small looping scene, and Play. It
/// lies over the levels menu, which is open beneath it as always, and only the window game shows
/// it (ShowIn, when the player starts the game with no level chosen); the driver, the headless
/// push, replays and tests open straight onto the levels menu. Play (a click, Enter or Escape)
/// takes the cover away; nothing under it gets that click.
#include "platform/core/Component.h"

namespace hurtle {
class Scene;
class TypeRegistry;
}  // namespace hurtle

class TitleScreen : public hurtle::Component {
 public:
  /// Where the cover's canvas lies in the game scene.
  static constexpr const char* kPath = "Canvases/Title";

  /// Shows the cover of `scene`'s game; false when the scene has none.
  static bool ShowIn(hurtle::Scene& scene);

  /// Bound to Play: takes the cover away.
  void OnPlay();

  static void Register(hurtle::TypeRegistry& r);
};
