#pragma once
/// Menus without a mouse: the arrow keys (or a controller's d-pad and left stick) move a visible
/// focus between the buttons and switches of the top window, Enter (or A) presses the focused
/// one, Escape (or B) presses the window's cancel button (a Selectable marked `cancel`).
///
/// The top window is the uppermost canvas layer that covers the whole screen with a backdrop (an
/// active graphic that catches the pointer and spans the screen); while no such layer is shown the
/// keys stay with the game (the arrows drive vehicles then). Escape with no window, or with a
/// window that has no cancel button, goes to `onCancelWithoutWindow`, given the top window's canvas
/// (or nullptr). A scene service; EventSystem::Install adds it. It reads the keys in OnLateFrame,
/// after the frame's reactions.
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hurtle {

class Canvas;
class Painter;
class Selectable;
struct UiDrawContext;

class Navigation : public SceneService {
 public:
  static Navigation* Of(Scene& scene);

  void OnLateFrame(Scene& scene) override;

  /// The top window's canvas, or nullptr.
  static Canvas* TopWindow(const Scene& scene);
  /// The focused element (only ever one of the top window's), or nullptr.
  Selectable* focused() const;
  /// Moves the focus to the nearest element in `direction` (screen pixels, y up); the first
  /// element of the window when nothing is focused yet.
  void Move(Scene& scene, Vec2 direction);
  /// Presses the focused element as a click would; false when nothing is focused.
  bool Activate();
  /// Presses the top window's cancel button; false when there is none.
  bool Cancel(Scene& scene);
  void Focus(Selectable* s);

  /// Draws the focus ring around the focused element when it belongs to `layer`.
  void DrawFocus(const Canvas& layer, Painter& painter, const UiDrawContext& ctx) const;

  std::function<void(Canvas* topWindow)> onCancelWithoutWindow;

 private:
  static void Candidates(const Canvas& window, std::vector<Selectable*>& out);
  Ref<Selectable> focused_;
  Canvas* window_ = nullptr;
  Vec2 lastStick_;
};

}  // namespace hurtle
