/*
 * Dims the graphics below this object at a launch and gives them their saved alpha back at a
 * restart or when it is disabled.
 */
#include "Scripts/Controls/StepAside.h"

#include "Scripts/Controls/FireButton.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Graphic.h"

using namespace hurtle;

void StepAside::OnEnable() {
  _launchListener = FireButton::OnFireButtonChange.Add([this](bool launched, float) { Fade(launched); });
}

void StepAside::OnDisable() {
  FireButton::OnFireButtonChange.Remove(_launchListener);
  _launchListener = -1;
  Fade(false);
}

void StepAside::Fade(bool aside) {
  // The empty test keeps a second launch report from dimming twice, which would turn 0.35 into
  // 0.1225 and save the dimmed alpha as the original.
  if (aside && _faded.empty()) {
    for (Graphic* g : object().GetComponentsInChildren<Graphic>(true)) {
      _faded.push_back({g, g->color.a});
      g->color.a *= launchedAlpha;
    }
  } else if (!aside) {
    for (const Faded& f : _faded)
      if (Graphic* g = f.graphic.get()) g->color.a = f.alpha;
    _faded.clear();
  }
}

void StepAside::Register(TypeRegistry& r) {
  r.Register<StepAside>("StepAside").Field("launchedAlpha", &StepAside::launchedAlpha);
}
