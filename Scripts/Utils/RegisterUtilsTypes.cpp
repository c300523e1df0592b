/*
 * Hands one type registry to each utility component's own Register in turn; a new component
 * becomes known by adding its include and its call here.
 */
#include "Scripts/Utils/RegisterUtilsTypes.h"

#include "Scripts/Utils/CollisionRelay.h"
#include "Scripts/Utils/DeveloperTools.h"
#include "Scripts/Utils/FPS60.h"
#include "Scripts/Utils/FPSOverlay.h"
#include "Scripts/Utils/PolygonMesh2D.h"
#include "Scripts/Utils/ScreenShotMaker.h"

void RegisterUtilsTypes(hurtle::TypeRegistry& r) {
  PolygonMesh2D::Register(r);
  FPS60::Register(r);
  FPSOverlay::Register(r);
  ScreenShotMaker::Register(r);
  CollisionRelay::Register(r);
  DeveloperTools::Register(r);
}
