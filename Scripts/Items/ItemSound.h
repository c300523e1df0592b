#pragma once
/// Plays a named sound through the game manager's audio manager; a missing manager or an unknown
/// name plays nothing (sound names are designer settings and may be left empty).
#include <string>

#include "platform/core/Object.h"

class GameManager;

namespace ItemSound {
void Play(const hurtle::Ref<GameManager>& gameManager, const std::string& soundName);
}
