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

// bombCollector is left out because OnCreate looks it up on the level root itself.
void LevelSettings::Register(TypeRegistry& r) {
  r.Register<LevelSettings>("LevelSettings")
      .Field("_teleportCollider", &LevelSettings::_teleportCollider)
      .Field("subjectStartPoint", &LevelSettings::subjectStartPoint)
      .Field("subjectStartPointTransport", &LevelSettings::subjectStartPointTransport)
      .Field("levelName", &LevelSettings::levelName)
      .Field("levelIndex", &LevelSettings::levelIndex)
      .Field("OnRestart", &LevelSettings::OnRestart);
}

// isLevelSold is left out: it is state the menu writes at run time, not something a designer sets.
void LevelData::Register(TypeRegistry& r) {
  r.Register<LevelData>("LevelData")
      .Field("nameLevel", &LevelData::nameLevel)
      .Field("imageLevel", &LevelData::imageLevel)
      .Field("iconLock", &LevelData::iconLock)
      .Field("priceText", &LevelData::priceText)
      .Field("bestRecords", &LevelData::bestRecords);
}

// Goes by the object's own flag, so the result does not depend on the state of its parents.
void LevelUtils::ToggleObject(SceneObject* obj) {
  if (obj) obj->SetActive(!obj->activeSelf());
}

void LevelUtils::ToggleObject(SceneObject* obj, bool isActive) {
  if (obj) obj->SetActive(isActive);
}

// The operation called ToggleObject is bound to Toggle, because the name ToggleObject stands for
// two overloads and its address alone would not say which one is meant.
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

namespace {

// Places the backdrop layers once the camera has moved for the frame: the renderer moves it in its
// own late reaction, and this service is added after the renderer, so the layers never lag a
// frame behind the view.
class ParallaxLayers : public SceneService {
 public:
  // Layers enter themselves in OnStart and do not take themselves out; OnLateFrame drops the ones
  // that are gone.
  std::vector<Ref<BackgroundMover>> layers;
  void OnLateFrame(Scene& scene) override {
    // A frame of no length (a picture of the level being taken) leaves the layers where their
    // template puts them, whatever camera the picture is taken with.
    if (scene.time().unscaledDeltaTime() <= 0) return;
    // Has to come before the loop, which uses each layer without a null check. Disabled layers
    // stay in the list and are only passed over, so they move again once enabled.
    std::erase_if(layers, [](const Ref<BackgroundMover>& l) { return !l.get(); });
    for (const Ref<BackgroundMover>& l : layers)
      if (BackgroundMover* layer = l.get(); layer->isActiveAndEnabled()) layer->Place();
  }
};

}  // namespace

void BackgroundMover::OnCreate() { _gameManager = GameManager::instance; }

// Without a manager, or with no follow camera set on it, _cameraTransform stays empty and Place
// looks up the main camera at each call.
void BackgroundMover::OnStart() {
  if (GameManager* gm = _gameManager.get()) _cameraTransform = gm->_followCameraObject;
  // The first layer to start in a scene adds the service and the later ones find it, so one
  // service places them all. It is fetched again after the add because the unique_ptr has been
  // given away.
  ParallaxLayers* service = scene().GetService<ParallaxLayers>();
  if (!service) {
    scene().AddService(std::make_unique<ParallaxLayers>());
    service = scene().GetService<ParallaxLayers>();
  }
  service->layers.emplace_back(this);
}

// Works the position out afresh from the camera and adds nothing up, so skipped frames or a camera
// jump leave no drift.
void BackgroundMover::Place() {
  SceneObject* cam = _cameraTransform.get();
  if (!cam) {
    Camera* main = Camera::Main(scene());
    if (!main) return;
    cam = &main->object();
  }
  const Vec3 p = cam->transform().position();
  // With a share of 0.5 and an anchor of (10, 0), a camera at (30, 4) puts the layer at (10, 2).
  transform().SetPosition(Vec3{(p.x - _anchor.x) * _parallax, (p.y - _anchor.y) * _parallax, 0});
}

void BackgroundMover::Register(TypeRegistry& r) {
  r.Register<BackgroundMover>("BackgroundMover")
      .Field("_parallax", &BackgroundMover::_parallax)
      .Field("_anchor", &BackgroundMover::_anchor);
}

// The component is stored as a Ref beside the interface pointer because the plain pointer cannot
// tell whether its object still lives.
void ChildrenResetter::Add(Interfaces::IResetable* r) {
  if (auto* c = dynamic_cast<Component*>(r)) resetList.emplace_back(c, r);
}

// The flag changes more than the depth. When set, the walk takes this object and its active
// descendants at every level; otherwise only direct children count, but inactive ones are
// included. Resettables created later are not picked up, as the list is built here once.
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

// Runs in the order of collection. The Ref is tested first, since the pointer beside it dangles
// once the component is destroyed. A Reset must not add to resetList, because the loop holds
// references into it.
void ChildrenResetter::ResetAllChildren() {
  for (auto& [ref, resetable] : resetList)
    if (ref) resetable->Reset();
}

void ChildrenResetter::Register(TypeRegistry& r) {
  r.Register<ChildrenResetter>("ChildrenResetter")
      .Field("FindChildrenOfChildren", &ChildrenResetter::FindChildrenOfChildren)
      .Operation("ResetAllChildren", &ChildrenResetter::ResetAllChildren);
}
