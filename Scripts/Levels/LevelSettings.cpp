#include "Scripts/Levels/LevelSettings.h"

#include "Scripts/Items/BombCollector.h"

void LevelSettings::OnCreate() { bombCollector = GetComponent<BombCollector>(); }
