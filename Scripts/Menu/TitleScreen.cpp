#include "Scripts/Menu/TitleScreen.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

bool TitleScreen::ShowIn(Scene& scene) {
  SceneObject* cover = scene.root().Find(kPath);
  if (!cover || !cover->GetComponent<TitleScreen>()) return false;
  cover->SetActive(true);
  return true;
}

void TitleScreen::OnPlay() { object().SetActive(false); }

void TitleScreen::Register(TypeRegistry& r) {
  r.Register<TitleScreen>("TitleScreen").Operation("OnPlay", &TitleScreen::OnPlay);
}
