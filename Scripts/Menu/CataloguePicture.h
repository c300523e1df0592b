#pragma once
/// Puts a picture of a catalogue item, drawn from its own template, into the Image on its object
/// the first frame it is on show: level `index` of the level catalogue, or the first pose of
/// vehicle `index`. Beneath the title screen's cover (which hides the levels menu at the start) the
/// pictures wait: none is drawn before the cover's first frame is presented, then one a frame,
/// and Play draws the rest before the menu shows.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class Scene;
class TypeRegistry;
}  // namespace hurtle

enum class CatalogueKind { Levels, Vehicles };

class CataloguePicture : public hurtle::Component {
 public:
  // Designer fields.
  CatalogueKind catalogue = CatalogueKind::Levels;
  int index = 0;
  /// Drawing size in pixels.
  int pixelWidth = 480, pixelHeight = 270;
  hurtle::Color background = hurtle::Color::Bytes(84, 132, 196);

  /// Whether the picture is in the Image (or there is none to draw, which the log says).
  bool drawn() const { return drawn_; }
  /// Draws every picture of `scene` that is on show (under the cover, too) and not drawn yet.
  static void DrawWaiting(hurtle::Scene& scene);

  static void Register(hurtle::TypeRegistry& r);
  void OnFrame() override;

 private:
  void Draw();
  bool drawn_ = false;
};
