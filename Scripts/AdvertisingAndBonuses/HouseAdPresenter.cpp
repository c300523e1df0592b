/*
 * Connects the ad service's house ad to the renderer, the event system and the input. OnEnable
 * installs Draw as the renderer's overlay, and from then on OnFrame handles input while Draw
 * paints, each asking ShowingAd anew whether there is an ad. The two share no state of their own
 * beyond the view, and both take the button's place from CloseButton, so the area that reacts
 * matches the one that is drawn. OnDisable releases the input and removes the overlay.
 */
#include "Scripts/AdvertisingAndBonuses/HouseAdPresenter.h"

#include <algorithm>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/services/HouseAdView.h"
#include "platform/services/Services.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

namespace {
// Null covers services not installed, a service without a house ad and an ad that is not showing;
// callers treat all three as nothing to do.
HouseAdView* ShowingAd() {
  if (!Services::installed()) return nullptr;
  HouseAdView* view = Services::Ads().houseAd();
  return view && view->showing() ? view : nullptr;
}
}  // namespace

// The size is 9% of the shorter side but at least 48 pixels, and the margin is 40% of the size. At
// 1920 x 1080 that gives a size of 97.2, a margin of 38.88 and x = 1783.92; at 480 x 320 the
// minimum applies and x is 412.8.
HouseAdPresenter::Box HouseAdPresenter::CloseButton(int width, int height) {
  const float size = std::max(48.f, 0.09f * static_cast<float>(std::min(width, height)));
  const float margin = size * 0.4f;
  return {static_cast<float>(width) - size - margin, margin, size};
}

void HouseAdPresenter::OnEnable() {
  if (Renderer* r = scene().GetService<Renderer>()) r->SetOverlay(&HouseAdPresenter::Draw);
}

void HouseAdPresenter::OnDisable() {
  // OnFrame no longer runs once this is disabled, so a block left on here would not be lifted by
  // it.
  BlockInput(false);
  if (Renderer* r = scene().GetService<Renderer>()) r->SetOverlay({});
}

void HouseAdPresenter::BlockInput(bool block) {
  // OnFrame calls this every frame; comparing with the last state means the event system is told
  // only about changes.
  if (block == _blocking) return;
  _blocking = block;
  if (EventSystem* events = scene().GetService<EventSystem>()) events->SetInputBlocked(block);
}

void HouseAdPresenter::OnFrame() {
  HouseAdView* view = ShowingAd();
  // Comes before the early return so that the first frame without an ad gives the input back.
  BlockInput(view != nullptr);
  if (!view) return;
  const Input* input = scene().GetService<Input>();
  if (!input) return;
  if (input->GetKeyDown("Escape")) {
    view->Close();
    return;
  }
  if (!input->pointerDown()) return;
  const Vec2 p = input->pointerPosition();
  // The pointer's y counts up from the bottom while the box counts down from the top. On a screen
  // 1080 high, a pointer y of 1000 becomes 80, which lies within the button's 38.88 to 136.08.
  const float yDown = static_cast<float>(input->screenHeight()) - p.y;
  if (CloseButton(input->screenWidth(), input->screenHeight()).Contains(p.x, yDown)) {
    if (view->closeEnabled()) view->Close();  // before that the button only shows the seconds left
  } else {
    view->Click();
  }
}

void HouseAdPresenter::Draw(Scene&, Painter& painter) {
  const HouseAdView* view = ShowingAd();
  if (!view) return;
  const float w = static_cast<float>(painter.width()), h = static_cast<float>(painter.height());
  // Text scales with the shorter side and does not go below 12: at 1080 the unit is 60 and the
  // title, at three units, is 180.
  const int unit = std::max(12, static_cast<int>(std::min(w, h) / 18));
  painter.FillRect(0, 0, w, h, Color::Bytes(16, 24, 40));
  painter.FillRect(0, h * 0.3f, w, h * 0.4f, Color::Bytes(34, 51, 90));
  TextLabel::DrawCenteredAt(painter, "HURTLE", w / 2, h * 0.42f, unit * 3, Color::Bytes(255, 216, 74), true);
  TextLabel::DrawCenteredAt(painter, "Twelve levels. Thirteen vehicles. One brave ragdoll.", w / 2, h * 0.58f, unit,
                            Color::White());
  const Box close = CloseButton(painter.width(), painter.height());
  painter.FillRect(close.x, close.y, close.size, close.size,
                   view->closeEnabled() ? Color::Bytes(217, 130, 59) : Color::Bytes(60, 70, 90));
  const std::string caption = view->closeEnabled() ? "X" : std::to_string(view->secondsUntilClose());
  TextLabel::DrawCenteredAt(painter, caption, close.x + close.size / 2, close.y + close.size / 2,
                            static_cast<int>(close.size * 0.6f), Color::White(), true);
}

void HouseAdPresenter::Register(TypeRegistry& r) { r.Register<HouseAdPresenter>("HouseAdPresenter"); }
