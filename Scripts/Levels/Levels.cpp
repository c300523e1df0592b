// Level records, the reset protocol's resetter, and the backdrops.
#include "Scripts/GameManager.h"
#include "Scripts/Levels/BackgroundCameraColor.h"
#include "Scripts/Levels/BackgroundMover.h"
#include "Scripts/Levels/ChildrenResetter.h"
#include "Scripts/Levels/LevelData.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/Levels/LevelUtils.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

void LevelSettings::Register(TypeRegistry& r) {
  r.Register<LevelSettings>("LevelSettings")
      .Field("_teleportCollider", &LevelSettings::_teleportCollider)
      .Field("subjectStartPoint", &LevelSettings::subjectStartPoint)
      .Field("subjectStartPointTransport", &LevelSettings::subjectStartPointTransport)
      .Field("levelName", &LevelSettings::levelName)
      .Field("levelIndex", &LevelSettings::levelIndex)
      .Field("OnRestart", &LevelSettings::OnRestart);
}

void LevelData::Register(TypeRegistry& r) {
  r.Register<LevelData>("LevelData")
      .Field("nameLevel", &LevelData::nameLevel)
      .Field("imageLevel", &LevelData::imageLevel)
      .Field("iconLock", &LevelData::iconLock)
      .Field("priceText", &LevelData::priceText)
      .Field("bestRecords", &LevelData::bestRecords);
}

void LevelUtils::ToggleObject(SceneObject* obj) {
  if (obj) obj->SetActive(!obj->activeSelf());
}

void LevelUtils::ToggleObject(SceneObject* obj, bool isActive) {
  if (obj) obj->SetActive(isActive);
}

void LevelUtils::Register(TypeRegistry& r) {
  r.Register<LevelUtils>("LevelUtils")
      .Field("_bonusCoins", &LevelUtils::_bonusCoins)
      .Field("_bombs", &LevelUtils::_bombs)
      .Field("_gears", &LevelUtils::_gears)
      .Field("_pinballs", &LevelUtils::_pinballs)
      .Field("_keys", &LevelUtils::_keys)
      .Field("_arrows", &LevelUtils::_arrows)
      .Operation("ToggleObject", &LevelUtils::Toggle);
}

void BackgroundCameraColor::OnStart() {
  if (Camera* main = Camera::Main(scene())) main->backgroundColor = _backgroundColor;
}

void BackgroundCameraColor::Register(TypeRegistry& r) {
  r.Register<BackgroundCameraColor>("BackgroundCameraColor").Field("_backgroundColor", &BackgroundCameraColor::_backgroundColor);
}

void BackgroundMover::OnCreate() { _gameManager = GameManager::instance; }

void BackgroundMover::OnStart() {
  if (GameManager* gm = _gameManager.get()) _cameraTransform = gm->_followCameraObject;
}

void BackgroundMover::OnFrame() {
  if (SceneObject* cam = _cameraTransform.get()) {
    Vec3 p = cam->transform().position();
    transform().SetPosition(Vec3{p.x, p.y, 0});
  }
}

void BackgroundMover::Register(TypeRegistry& r) { r.Register<BackgroundMover>("BackgroundMover"); }

void ChildrenResetter::Add(Interfaces::IResetable* r) {
  if (auto* c = dynamic_cast<Component*>(r)) resetList.emplace_back(c, r);
}

void ChildrenResetter::OnStart() {
  if (!FindChildrenOfChildren) {
    GetResetablesInChildren();
    return;
  }
  resetList.clear();
  for (auto* r : GetAllChildren<Interfaces::IResetable>(object())) Add(r);
}

void ChildrenResetter::GetResetablesInChildren() {
  SceneObject& self = object();
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    SceneObject& child = *self.child(i);  // inactive children too
    for (std::size_t c = 0; c < child.componentCount(); ++c)
      if (auto* r = dynamic_cast<Interfaces::IResetable*>(child.component(c))) Add(r);
  }
}

void ChildrenResetter::ResetAllChildren() {
  for (auto& [ref, resetable] : resetList)
    if (ref) resetable->Reset();
}

void ChildrenResetter::Register(TypeRegistry& r) {
  r.Register<ChildrenResetter>("ChildrenResetter")
      .Field("FindChildrenOfChildren", &ChildrenResetter::FindChildrenOfChildren)
      .Operation("ResetAllChildren", &ChildrenResetter::ResetAllChildren);
}
