/*
 * Fills the type registry with the game's components by passing one registry through a list of
 * static Register calls. Types named here directly are added one at a time, while the menu, item,
 * vehicle, utility and advertising groups are each added by a function of their own that takes the
 * same registry. The calls run from top to bottom and the order carries meaning in places, so a
 * new entry belongs after the types it builds on.
 */
#include "Scripts/RegisterGameTypes.h"

#include "Scripts/AdvertisingAndBonuses/RegisterAdsTypes.h"
#include "Scripts/Controls/BottomControls.h"
#include "Scripts/Controls/FillBarCanvas.h"
#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/FireCanvas.h"
#include "Scripts/Controls/PumpIcon.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Items/RegisterItemTypes.h"
#include "Scripts/Levels/BackgroundCameraColor.h"
#include "Scripts/Levels/BackgroundMover.h"
#include "Scripts/Levels/ChildrenResetter.h"
#include "Scripts/Levels/LevelData.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/Levels/LevelUtils.h"
#include "Scripts/Menu/RegisterMenuTypes.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/CameraFraming.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Subjects/FaceExpression.h"
#include "Scripts/Subjects/SpriteRef.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Subjects/SubjectSettings.h"
#include "Scripts/Subjects/SubjectStatistic.h"
#include "Scripts/Subjects/VehicleData.h"
#include "Scripts/Subjects/VehiclePartStatistic.h"
#include "Scripts/Utils/RegisterUtilsTypes.h"
#include "Scripts/Vehicle Additions/JetpackConnectionTester.h"
#include "Scripts/Vehicle Additions/MotorStopper.h"
#include "Scripts/Vehicle Additions/RagdollJointBlocker.h"
#include "Scripts/Vehicle Additions/RagdollJointTuner.h"
#include "Scripts/Vehicle Additions/RegisterVehicleTypes.h"
#include "Scripts/Vehicle Additions/VehicleConnectionTester.h"

// The registry comes from the caller and is only filled here; this function keeps no reference to
// it and has no state of its own.
void RegisterGameTypes(hurtle::TypeRegistry& r) {
  // Enums and structs first: the component fields that use them read their names.
  SubjectSettings::Register(r);
  // Adds the Sound struct along with the component, struct first, because the manager's "sounds"
  // field is a list of it.
  AudioManager::Register(r);
  GameManager::Register(r);
  SubjectPusher::Register(r);
  PartStatistic::Register(r);
  SubjectStatistic::Register(r);
  VehiclePartStatistic::Register(r);
  SpriteRef::Register(r);
  FaceExpression::Register(r);
  CameraFraming::Register(r);
  VehicleData::Register(r);
  RagdollJointBlocker::Register(r);
  RagdollJointTuner::Register(r);
  JetpackConnectionTester::Register(r);
  VehicleConnectionTester::Register(r);
  MotorStopper::Register(r);
  FireButton::Register(r);
  FireCanvas::Register(r);
  FillBarCanvas::Register(r);
  PumpIcon::Register(r);
  TopControls::Register(r);
  BottomControls::Register(r);
  LevelSettings::Register(r);
  LevelData::Register(r);
  LevelUtils::Register(r);
  BackgroundCameraColor::Register(r);
  BackgroundMover::Register(r);
  ChildrenResetter::Register(r);
  StatisticMenu::Register(r);
  // From here on each call adds a whole group; a new type of one of these groups is best added in
  // that group's function.
  RegisterMenuTypes(r);
  RegisterItemTypes(r);
  RegisterVehicleTypes(r);  // after the items: the dynamite derives from their explosion
  RegisterUtilsTypes(r);
  RegisterAdsTypes(r);
}
