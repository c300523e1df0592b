/*
 * Notes the game manager and the global volume on creation, and registers one designer field and
 * the button; the volume is only read here, not changed.
 */
#include "Scripts/Menu/CheckInternetMenu.h"

#include "Scripts/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void CheckInternetMenu::OnCreate() {
  _gameManager = GameManager::instance;
  _savedVolume = AudioListener::volume();
}

void CheckInternetMenu::Register(TypeRegistry& r) {
  r.Register<CheckInternetMenu>("CheckInternetMenu")
      .Field("_connectionTest", &CheckInternetMenu::_connectionTest)
      .Operation("OnButtonCheckPress", &CheckInternetMenu::OnButtonCheckPress);
}
