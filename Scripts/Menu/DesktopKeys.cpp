/*
 * Turns Escape and the screenshot key into actions and runs the timed notice line. Escape arrives
 * through a hook placed in Navigation while this component is enabled; the screenshot key is
 * polled every frame. Results end in ShowNotice, which logs the text, shows the box and starts the
 * countdown that OnFrame runs down until the box is hidden again.
 */
#include "Scripts/Menu/DesktopKeys.h"

#include <filesystem>

#include "Scripts/Controls/TopControls.h"
#include "Scripts/Menu/PauseMenu.h"
#include "Scripts/Utils/ScreenShotMaker.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

void DesktopKeys::OnEnable() {
  // The hook holds a bare this, so OnDisable has to clear it before the component can go away.
  if (Navigation* nav = Navigation::Of(scene())) nav->onCancelWithoutWindow = [this](Canvas* top) { OnEscape(top); };
  if (_noticeLeft <= 0) ShowNoticeBox(false);
}

void DesktopKeys::OnDisable() {
  if (Navigation* nav = scene().GetService<Navigation>()) nav->onCancelWithoutWindow = nullptr;
}

void DesktopKeys::OnEscape(Canvas* topWindow) {
  PauseMenu* menu = _pauseMenu.get();
  TopControls* top = _topControls.get();
  SceneObject* button = top ? top->pauseButton.get() : nullptr;
  if (!menu || menu->object().activeSelf()) return;
  // Only where the pause button could be pressed, and never under a window drawn above the pause.
  if (!top || !top->isActiveAndEnabled() || !button || !button->activeInHierarchy()) return;
  // With the pause canvas at sorting order 10, a top window at 20 blocks the pause, while one at
  // 10 or below lets it open. If either canvas is missing, the orders are not compared.
  const Canvas* pauseCanvas = menu->GetComponent<Canvas>();
  if (topWindow && pauseCanvas && topWindow->sortingOrder > pauseCanvas->sortingOrder) return;
  top->OnPauseButton();
}

void DesktopKeys::OnFrame() {
  if (_noticeLeft > 0) {
    // Unscaled time, because the pause sets the time scale to 0 and a notice would otherwise never
    // run out.
    _noticeLeft -= time().unscaledDeltaTime();
    if (_noticeLeft <= 0) ShowNoticeBox(false);
  }
  const Input* input = scene().GetService<Input>();
  Renderer* renderer = scene().GetService<Renderer>();
  if (!input || !renderer || !input->GetKeyDown(screenshotKey)) return;
  const std::string file = ScreenshotFile();
  if (file.empty()) {
    ShowNotice("The screenshot could not be saved: no pictures folder");
    return;
  }
  // The callback holds a Ref instead of this, since the component may be gone by the time the
  // picture is written.
  renderer->RequestScreenshot(file, [ref = Ref<DesktopKeys>(this), file](bool ok) {
    if (DesktopKeys* self = ref.get()) self->ShowNotice(ok ? "Screenshot saved: " + file : "The screenshot could not be saved: " + file);
  });
}

// Returns an empty string when the folder cannot be made, which the caller must test. Colons are
// replaced because Windows forbids them in file names: 12:30:45 becomes 12-30-45.
std::string DesktopKeys::ScreenshotFile() {
  const std::string dir = ScreenShotMaker::PicturesDir();
  if (!Paths::EnsureDir(dir)) return {};
  std::string stamp = Services::Clock().Now().ToText().substr(0, 19);
  for (char& c : stamp)
    if (c == ':') c = '-';
  // Two in the same second (or under a clock that stands still) get numbers instead of overwriting.
  std::string file = dir + "/hurtle-" + stamp + ".png";
  // The first repeat ends in -2, the next in -3; the bound keeps the search finite.
  for (int n = 2; std::filesystem::exists(file) && n < 1000; ++n) file = dir + "/hurtle-" + stamp + "-" + std::to_string(n) + ".png";
  return file;
}

void DesktopKeys::ShowNotice(const std::string& text) {
  Log::Info("{}", text);
  TextLabel* notice = _notice.get();
  if (!notice) return;
  notice->SetText(text);
  ShowNoticeBox(true);
  // A new notice replaces the text and gets the full time, even if the previous one was still
  // showing.
  _noticeLeft = _noticeSeconds;
}

void DesktopKeys::ShowNoticeBox(bool on) {
  SceneObject* box = _noticeBox.get();
  if (!box)
    if (TextLabel* notice = _notice.get()) box = &notice->object();
  if (box && box->activeSelf() != on) box->SetActive(on);
}

// Uses the first DesktopKeys found in the scene; without one the text is only logged, so callers
// need not check.
void DesktopKeys::Notify(Scene& scene, const std::string& text) {
  DesktopKeys* keys = nullptr;
  scene.ForEachComponent([&](Component& c) {
    if (!keys) keys = dynamic_cast<DesktopKeys*>(&c);
  });
  if (keys) keys->ShowNotice(text);
  else Log::Info("{}", text);
}

void DesktopKeys::Register(TypeRegistry& r) {
  r.Register<DesktopKeys>("DesktopKeys")
      .Field("_topControls", &DesktopKeys::_topControls)
      .Field("_pauseMenu", &DesktopKeys::_pauseMenu)
      .Field("_notice", &DesktopKeys::_notice)
      .Field("_noticeBox", &DesktopKeys::_noticeBox)
      .Field("_noticeSeconds", &DesktopKeys::_noticeSeconds)
      .Field("screenshotKey", &DesktopKeys::screenshotKey);
}
