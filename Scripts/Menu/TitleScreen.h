#pragma once
/// The front cover of the window game: the game's name over a small looping scene, and Play. It
/// lies over the levels menu, which is open beneath it as always, and only the window game shows
/// it (ShowIn, when the player starts the game with no level chosen); the driver, the headless
/// push, replays and tests open straight onto the levels menu. Play (a click, Enter or Escape)
/// takes the cover away; nothing under it gets that click.
///
/// The scene is the game's own art (assets/art/title, written by tools/content/art.py): the figure
/// rides the cart to the right over the levels' grass ground, under mountains and hills that slide
/// by slower the farther they are, and clouds. It is made of interface pictures, each rasterized
/// once when the cover is first shown; a frame only moves them.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class Scene;
class SceneObject;
class TypeRegistry;
class UiRect;
}  // namespace hurtle

class TitleScreen : public hurtle::Component {
 public:
  /// Where the cover's canvas lies in the game scene.
  static constexpr const char* kPath = "Canvases/Title";
  /// How fast the cart rolls, reference pixels a second (100 a world unit).
  static constexpr float kSpeed = 260;

  /// Shows the cover of `scene`'s game; false when the scene has none.
  static bool ShowIn(hurtle::Scene& scene);

  /// The cover of `scene`'s game while it is on show, else nullptr.
  static TitleScreen* Showing(hurtle::Scene& scene);
  /// Asked by work for what the cover hides (the menu's pictures): true at most once a frame, and
  /// not before a frame with the cover in it has been presented.
  bool TakeHiddenTurn();

  /// Reads (or rasterizes) the cover's pictures for a canvas of `screen` reference pixels at
  /// `scale` screen pixels each, side by side on threads of their own, and returns when all are
  /// made; a cover built on such a canvas then finds them ready. Safe from any thread.
  static void ReadPictures(hurtle::Vec2 screen, float scale);
  /// ReadPictures for the cover shown at the start: it is built in the game's first frame, before
  /// its canvas is first laid out, so on the canvas's reference size (1920 × 1080) at scale 1.
  static void ReadFirstPictures();

  /// Bound to Play: takes the cover away (the menu beneath shows whole in the next frame).
  void OnPlay();

  void OnFrame() override;

  /// Seconds the scene has run (its loop is a function of this alone).
  float sceneTime() const { return time_; }
  /// Whether the scene is built (the first frame the cover is on show).
  bool sceneBuilt() const { return !layers_.empty(); }

  static void Register(hurtle::TypeRegistry& r);

 private:
  /// A row of copies of one picture side by side, sliding left at `speed` (a share of the cart's)
  /// and wrapping round every `period` reference pixels.
  struct Layer {
    std::vector<hurtle::UiRect*> tiles;
    float period = 0, speed = 0, y = 0;
  };
  void BuildScene();
  void Place(float t);

  std::vector<Layer> layers_;
  hurtle::UiRect* rider_ = nullptr;
  std::vector<hurtle::SceneObject*> wheels_;
  float time_ = 0;
  std::int64_t firstFrame_ = -1, hiddenTurn_ = -1;
};
