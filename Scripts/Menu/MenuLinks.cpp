/*
 * Resolves references the windows may lack: an unset game manager falls back to the running
 * instance, and a missing bar, button or object makes the call do nothing.
 */
#include "Scripts/Menu/MenuLinks.h"

#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"

using namespace hurtle;

GameManager* MenuLinks::Manager(const Ref<GameManager>& designerSet) {
  if (GameManager* gm = designerSet.get()) return gm;
  return GameManager::instance.get();
}

void MenuLinks::ShowPauseButton(GameManager* gm) {
  if (!gm) return;
  if (TopControls* top = gm->_topControls.get())
    if (SceneObject* pause = top->pauseButton.get()) pause->SetActive(true);
}

void MenuLinks::SetActive(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}
