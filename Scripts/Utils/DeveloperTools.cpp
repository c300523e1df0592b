/*
 * Polls two keys each frame and acts on the overlay or on a fresh screenshot object, but only
 * while developer mode is on. Creation settles which overlay is meant and checks the key names
 * once, so that a mistyped name shows in the log instead of just failing silently.
 */
#include "Scripts/Utils/DeveloperTools.h"

#include "Scripts/Menu/DeveloperMode.h"
#include "Scripts/Utils/FPSOverlay.h"
#include "Scripts/Utils/ScreenShotMaker.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"

using namespace hurtle;

void DeveloperTools::OnCreate() {
  if (!overlay.wasSet()) overlay = GetComponent<FPSOverlay>();
  if (FPSOverlay* o = overlay.get(); o && !DeveloperMode::enabled()) o->SetEnabled(false);
  for (const std::string* key : {&overlayKey, &screenShotKey})
    if (Input::ScancodeFromName(*key) < 0)
      Log::Warning("DeveloperTools on {}: \"{}\" is not a key name; that key does nothing", object().Path(), *key);
}

void DeveloperTools::OnFrame() {
  if (!DeveloperMode::enabled()) return;
  const Input* input = scene().GetService<Input>();
  if (!input) return;
  // Toggles from the overlay's own state, so it stays right if other code switched it.
  if (input->GetKeyDown(overlayKey))
    if (FPSOverlay* o = overlay.get()) o->SetEnabled(!o->enabled());
  if (input->GetKeyDown(screenShotKey)) TakeScreenShot();
}

void DeveloperTools::TakeScreenShot() {
  // Destroys the whole holder object, not just its component, so repeated presses do not pile up
  // holders in the scene.
  if (ScreenShotMaker* previous = lastScreenShot.get()) previous->object().Destroy();
  // With no target the maker covers every object of the scene; it renders before its first frame.
  SceneObject* holder = scene().CreateObject("ScreenShotMaker");
  lastScreenShot = holder->AddComponent<ScreenShotMaker>();
}

void DeveloperTools::Register(TypeRegistry& r) {
  r.Register<DeveloperTools>("DeveloperTools")
      .Field("overlay", &DeveloperTools::overlay)
      .Field("overlayKey", &DeveloperTools::overlayKey)
      .Field("screenShotKey", &DeveloperTools::screenShotKey);
}
