/*
 * Resolves the audio manager through the game manager on each call, and does nothing when the name
 * is empty or either manager is gone.
 */
#include "Scripts/Items/ItemSound.h"

#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"

void ItemSound::Play(const hurtle::Ref<GameManager>& gameManager, const std::string& soundName) {
  if (soundName.empty()) return;
  if (GameManager* gm = gameManager.get())
    if (AudioManager* audio = gm->audioManager.get()) audio->Play(soundName);
}
