#pragma once
/// Puts a picture of a catalogue item, drawn from its own template, into the Image on its object
/// the first frame it is on show: level `index` of the level catalogue, or the first pose of
/// vehicle `index`.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
}

enum class CatalogueKind { Levels, Vehicles };

class CataloguePicture : public hurtle::Component {
 public:
  // Designer fields.
  CatalogueKind catalogue = CatalogueKind::Levels;
  int index = 0;
  /// Drawing size in pixels.
  int pixelWidth = 480, pixelHeight = 270;
  hurtle::Color background = hurtle::Color::Bytes(84, 132, 196);

  static void Register(hurtle::TypeRegistry& r);
  void OnFrame() override;
};
