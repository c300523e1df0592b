#pragma once
/// The desktop's own keys and the short notices they leave on screen. Escape (or a controller's B)
/// closes the top window through its cancel button (Navigation); with no window open, or over a
/// window that has none (the levels list), it opens the pause window as the pause button would.
/// F12 saves the window as it is drawn into the pictures folder. Notify shows a line at the foot
/// of the screen for a few seconds (the file a screenshot or a replay went to).
#include <string>

#include "platform/core/Component.h"

namespace hurtle {
class Canvas;
class Scene;
class SceneObject;
class TextLabel;
class TypeRegistry;
}  // namespace hurtle
class PauseMenu;
class TopControls;

class DesktopKeys : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<TopControls> _topControls;
  hurtle::Ref<PauseMenu> _pauseMenu;
  /// The notice line, and what is shown while a notice is up (unset: the line's own object).
  hurtle::Ref<hurtle::TextLabel> _notice;
  hurtle::Ref<hurtle::SceneObject> _noticeBox;
  float _noticeSeconds = 4;
  std::string screenshotKey = "F12";

  /// Shows `text` on the scene's notice line (logged as well).
  static void Notify(hurtle::Scene& scene, const std::string& text);
  /// Where F12 saves: the pictures folder, hurtle-<local date and time>.png.
  static std::string ScreenshotFile();

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void OnEscape(hurtle::Canvas* topWindow);
  void ShowNotice(const std::string& text);
  void ShowNoticeBox(bool on);
  float _noticeLeft = 0;
};
