/*
 * Gathers the registration of the item components in one call. Every line hands the same registry
 * to the static Register of one class, and the class describes its own fields and operations
 * there. A new item type therefore needs both its include and its line here.
 */
#include "Scripts/Items/RegisterItemTypes.h"

#include "Scripts/Animations/BombStop.h"
#include "Scripts/Animations/ExplosionStop.h"
#include "Scripts/Items/ActionZone.h"
#include "Scripts/Items/AttackArrow.h"
#include "Scripts/Items/Bomb.h"
#include "Scripts/Items/BombCollector.h"
#include "Scripts/Items/BombRain.h"
#include "Scripts/Items/BonusCoin.h"
#include "Scripts/Items/Damager.h"
#include "Scripts/Items/Explosion.h"
#include "Scripts/Items/FallingBlock.h"
#include "Scripts/Items/FallingBlockCollector.h"
#include "Scripts/Items/JetpackExplosion.h"
#include "Scripts/Items/Key.h"
#include "Scripts/Items/KeyCollector.h"
#include "Scripts/Items/Kicker.h"
#include "Scripts/Items/MovingBlock.h"
#include "Scripts/Items/MovingBlockRb.h"
#include "Scripts/Items/ObjectShooter.h"
#include "Scripts/Items/PinBall.h"
#include "Scripts/Items/Spike.h"

void RegisterItemTypes(hurtle::TypeRegistry& r) {
  // Keep this ahead of Bomb and JetpackExplosion when lines are added or sorted, since both build
  // on the fields entered here.
  Explosion::Register(r);
  Bomb::Register(r);
  JetpackExplosion::Register(r);
  BombStop::Register(r);
  ExplosionStop::Register(r);
  BombCollector::Register(r);
  BombRain::Register(r);
  Damager::Register(r);
  Kicker::Register(r);
  AttackArrow::Register(r);
  ObjectShooter::Register(r);
  MovingBlock::Register(r);
  MovingBlockRb::Register(r);
  FallingBlock::Register(r);
  FallingBlockCollector::Register(r);
  Spike::Register(r);
  ActionZone::Register(r);
  BonusCoin::Register(r);
  Key::Register(r);
  KeyCollector::Register(r);
  PinBall::Register(r);
}
