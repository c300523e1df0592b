#pragma once
/// Tells the follow camera on its object what the moment asks for: while the figure waits for its
/// launch and once it has come to rest the player may look around (mouse wheel to zoom, a drag
/// on the world or the controller's right stick to pan); during the push the camera is the
/// game's alone. While the results window is open the resting figure is framed beside it, on
/// the free side of the screen. It also switches the main camera's shake as the player's
/// preference says.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
class FollowCamera;
}  // namespace hurtle

class CameraFraming : public hurtle::Component {
 public:
  /// The results window's panel (designer): the figure is framed on the side it leaves free.
  hurtle::Ref<hurtle::SceneObject> _resultsPanel;
  /// Zoom per wheel notch and pan speed of the right stick (view half heights per second).
  float wheelStep = 1.15f;
  float stickPanSpeed = 1.2f;

  /// Where the figure sits while the results are shown, in half widths from the centre; 0 when
  /// the panel leaves no side free.
  float ResultsAnchor() const;
  /// The head's anchor that puts the middle of the figure where `anchor` says.
  float FigureAnchor(float anchor) const;

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void FollowShakePreference();
  hurtle::CallbackId _preferencesListener = 0;
  bool lookAllowed_ = false;
  bool dragging_ = false;
  hurtle::Vec2 dragFrom_;
};
