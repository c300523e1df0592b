#include "Scripts/Utils/FPSOverlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Painter.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

FPSOverlay::FPSOverlay() {
  color = Color(1, 1, 1, 0.4f);
  // An overlay over the whole game must never swallow a tap meant for a button below it.
  raycastTarget = false;
}

std::string FPSOverlay::FormatLabel(float milliseconds, float fps, float minFps, float maxFps) {
  return fmt::format("{0:.1f} ms ({1:.0f} fps) min:{2:.0f} max:{3:.0f}", milliseconds, fps, minFps, maxFps);
}

void FPSOverlay::OnFrame() { deltaTime += (time().unscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSOverlay::DrawUi(Painter& painter, const UiDrawContext& ctx) {
  const int fontSize = ctx.screenHeight * 2 / 50;

  checkFpsResetTimer -= time().deltaTime();
  if (checkFpsResetTimer <= 0) {
    minFps = 60;
    maxFps = 60;
    checkFpsResetTimer = ResetMax;
  }

  // Before the first measured frame there is no rate; infinity would stick in maxFps until the reset.
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  if (deltaTime > 0) {
    if (fps < minFps) minFps = fps;
    if (fps > maxFps) maxFps = fps;
  }
  label_ = FormatLabel(deltaTime * 1000.0f, fps, minFps, maxFps);

  // At x = 950 the label runs off a screen narrower than about 1400 pixels (the default window is
  // 1280 wide); there it moves left just enough to be read whole.
  float x = 950;
  if (const Font* font = Font::Get(fontSize)) {
    int width = 0, height = 0;
    font->Measure(label_, width, height);
    x = std::max(0.0f, std::min(x, static_cast<float>(painter.width() - width)));
  }
  TextLabel::DrawAt(painter, label_, x, 10, fontSize, drawColor());
}

void FPSOverlay::Register(TypeRegistry& r) { r.Register<FPSOverlay>("FPSOverlay").Base<Graphic>(); }
