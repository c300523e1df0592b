// The fire canvas, the fill bar and the pump icon.
#include "Scripts/Controls/FillBarCanvas.h"
#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/FireCanvas.h"
#include "Scripts/Controls/PumpIcon.h"
#include "Scripts/GameManager.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Math.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Image.h"

using namespace hurtle;

// The vehicle buttons canvas is switched off from here, so it must be activated after this start
// to be seen.
void FireCanvas::OnStart() {
  if (GameManager* gm = _gameManager.get())
    if (SceneObject* buttons = gm->_canvasVehicleButtons.get()) buttons->SetActive(false);
}

void FireCanvas::Register(TypeRegistry& r) {
  r.Register<FireCanvas>("FireCanvas").Field("_gameManager", &FireCanvas::_gameManager).Field("_fireButton", &FireCanvas::_fireButton);
}

// Clamped to 0..1, so a fill of 1.2 is drawn as full.
void FillBarCanvas::SetFill(float fill) {
  if (Image* img = _fillBarImage.get()) img->SetFillAmount(math::Clamp01(fill));
}

void FillBarCanvas::Register(TypeRegistry& r) {
  r.Register<FillBarCanvas>("FillBarCanvas").Field("_fillBarImage", &FillBarCanvas::_fillBarImage);
}

void PumpIcon::OnEnable() {
  _punch = {1.3f, 1.3f, 1.3f};
  // The former sequence ends first, so two of them never scale the same transform.
  _pumpSizeSequence.Kill(false);
  Tweens& tweens = Tweens::Of(scene());
  _pumpSizeSequence = tweens.NewSequence(*this);
  // One second of rest, 0.3 s up to 1.3 times the size and 0.3 s back: 1.6 s in all.
  _pumpSizeSequence.AppendInterval(1.f)
      .Append(tweens.ScaleTo(transform(), _punch, 0.3f))
      .Append(tweens.ScaleTo(transform(), {1, 1, 1}, 0.3f));
}

// Ends the pulse with the icon, so no tween runs on while it is hidden.
void PumpIcon::OnDisable() { _pumpSizeSequence.Kill(false); }

void PumpIcon::Register(TypeRegistry& r) { r.Register<PumpIcon>("PumpIcon"); }
