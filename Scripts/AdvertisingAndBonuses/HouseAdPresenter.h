#pragma once
/// Puts the local ad service's house ad on the screen: while it shows, it is drawn over everything,
/// the interface and the game world get no pointer events, a tap on the picture counts as a click on
/// the ad, and the close button in the top-right corner ends it once its five seconds have run
/// (Escape ends it at once, as a skipped view). Services without a house ad show nothing here.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class Painter;
class Scene;
class TypeRegistry;
}  // namespace hurtle

class HouseAdPresenter : public hurtle::Component {
 public:
  /// The close button in pixels (x, y of the top-left corner, y down) on a screen of that size.
  struct Box {
    float x, y, size;
    bool Contains(float px, float py) const { return px >= x && px <= x + size && py >= y && py <= y + size; }
  };
  static Box CloseButton(int width, int height);

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  static void Draw(hurtle::Scene& scene, hurtle::Painter& painter);
  void BlockInput(bool block);
  bool _blocking = false;
};
