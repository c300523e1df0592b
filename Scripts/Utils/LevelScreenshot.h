#pragma once
/// The `hurtle --level-screenshot N FILE` command: places level N of the game's catalogue the way
/// the levels menu does and renders it whole with a ScreenShotMaker, without a window.
#include <functional>
#include <string>

namespace hurtle {
class Scene;
}

class LevelScreenshot {
 public:
  /// `scene` is the running game scene (its GameManager has loaded the catalogue). Replaces the
  /// placed level, runs frames of zero length (first-frame reactions, no physics), and writes the
  /// PNG to `file`, whose folder must exist. False with `error` set when the level does not exist
  /// or the picture could not be made (the maker's log lines say why). `resolution` is the pixels
  /// per 10 world units (the maker's _resolution). `onTile`, when set, hears the tiles done and
  /// the tiles in all after each tile.
  static bool Take(hurtle::Scene& scene, int levelIndex, const std::string& file, std::string& error,
                   int resolution = 700, std::function<void(int done, int total)> onTile = {});
  /// The default resolution times `scale`, at least one pixel per tile.
  static int ResolutionFor(double scale);
};
