#include "Scripts/Menu/CataloguePicture.h"

#include <fmt/format.h>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/TemplatePicture.h"
#include "Scripts/Menu/TitleScreen.h"
#include "Scripts/Utils/Undrawn.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

using namespace hurtle;

void CataloguePicture::OnFrame() {
  // Drawn the first frame the picture is on show (before that frame is drawn), so neither the
  // start nor a headless run pays for menus not opened yet; then out of the frame loop. Hidden
  // under the cover, it waits: the start's first frame goes without it, later frames draw one each.
  if (!drawn_) {
    TitleScreen* cover = TitleScreen::Showing(scene());
    if (cover && !cover->TakeHiddenTurn()) return;
    Draw();
  }
  Component::OnFrame();
}

void CataloguePicture::DrawWaiting(Scene& scene) {
  for (CataloguePicture* picture : scene.root().GetComponentsInChildren<CataloguePicture>())
    if (!picture->drawn_ && picture->enabled()) picture->Draw();
}

void CataloguePicture::Draw() {
  Image* image = GetComponent<Image>();
  GameManager* gm = GameManager::instance.get();
  if (!image || !gm || Undrawn::game) return;
  drawn_ = true;  // also when there is nothing to draw: said once, and not tried every frame
  const Template* t = nullptr;
  if (catalogue == CatalogueKind::Levels && index >= 0 && index < static_cast<int>(gm->allLevelList.size()))
    t = gm->allLevelList[index].get();
  if (catalogue == CatalogueKind::Vehicles && index >= 0 && index < static_cast<int>(gm->allPosesList.size()) &&
      !gm->allPosesList[index].empty())
    t = gm->allPosesList[index][0].get();
  if (!t) {
    LogOnce(fmt::format("CataloguePicture/{}/{}", static_cast<int>(catalogue), index), LogLevel::Warning,
            fmt::format("{} has no {} {} to draw", object().Path(),
                        catalogue == CatalogueKind::Levels ? "level" : "vehicle", index));
    return;
  }
  image->sprite = TemplatePicture::Of(*t, pixelWidth, pixelHeight, background);
}

void CataloguePicture::Register(TypeRegistry& r) {
  r.RegisterEnum<CatalogueKind>("CatalogueKind", {{"Levels", CatalogueKind::Levels}, {"Vehicles", CatalogueKind::Vehicles}});
  r.Register<CataloguePicture>("CataloguePicture")
      .Field("catalogue", &CataloguePicture::catalogue)
      .Field("index", &CataloguePicture::index)
      .Field("pixelWidth", &CataloguePicture::pixelWidth)
      .Field("pixelHeight", &CataloguePicture::pixelHeight)
      .Field("background", &CataloguePicture::background);
}
