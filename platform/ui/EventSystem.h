#pragma once
/// Sends pointer events to interface elements and answers "is the pointer over the interface".
/// A scene service: in OnLateFrame it lays out the canvases and dispatches this frame's presses and
/// releases from Input (every finger on its own), so handlers run after the frame's OnFrame
/// reactions and before drawing. It also hooks the canvases into the scene's Renderer.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hurtle {

class Graphic;
class SceneObject;
struct PointerEvent;

class EventSystem : public SceneService {
 public:
  /// Adds an event system to the scene and, when the scene has a Renderer, makes it draw the
  /// canvases. Returns the scene's event system (owned by the scene).
  static EventSystem* Install(Scene& scene);

  void OnLateFrame(Scene& scene) override;

  /// The topmost raycast target under `screen` (pixels, y up), or nullptr.
  Graphic* RaycastTop(Scene& scene, Vec2 screen);
  /// Every raycast target under `screen`, topmost first.
  void RaycastAll(Scene& scene, Vec2 screen, std::vector<Graphic*>& hits);
  /// Whether the primary pointer is over an interface element (always true while input is blocked).
  bool IsPointerOverInterface(Scene& scene);

  /// While blocked (a full-screen advertisement is showing) nothing below gets pointer events and
  /// the pointer counts as over the interface, so taps do not reach the game world either.
  void SetInputBlocked(bool blocked);
  bool inputBlocked() const { return blocked_; }

  /// The element (its pointer-handling object) under the mouse as of the last late frame, or
  /// nullptr: before the mouse has first moved, while input is blocked, or over nothing that
  /// takes the pointer. Buttons show it as their hover state.
  SceneObject* hovered() const { return hovered_.get(); }

  /// The object that handles pointer events for a hit element: the element or its nearest ancestor
  /// with an enabled PointerHandler component.
  static SceneObject* HandlerObject(SceneObject* hit);

 private:
  struct Press {
    int pointerId;
    Ref<SceneObject> target;
  };
  void ScreenSize(Scene& scene, int& width, int& height) const;
  void EnsureLayout(Scene& scene);
  void Down(Scene& scene, const PointerEvent& e);
  void Up(Scene& scene, const PointerEvent& e);
  std::vector<Press> presses_;
  std::vector<Graphic*> graphics_;
  std::int64_t laidOutFrame_ = -1;
  bool blocked_ = false;
  Ref<SceneObject> hovered_;
  bool mouseMoved_ = false;
};

}  // namespace hurtle
