/*
 * Passes the registry to the Register function of each component type of the windows, one after
 * the other, in an order that matters at the start: the types that also register enums have to
 * come before those whose fields use them.
 */
#include "Scripts/Menu/RegisterMenuTypes.h"

#include "Scripts/Menu/BuyLevelsMenu.h"
#include "Scripts/Menu/BuyVehicleMenu.h"
#include "Scripts/Menu/CataloguePicture.h"
#include "Scripts/Menu/CheatMenu.h"
#include "Scripts/Menu/CheckInternetMenu.h"
#include "Scripts/Menu/ReplaysMenu.h"
#include "Scripts/Menu/ColorUI.h"
#include "Scripts/Menu/ColorUICollector.h"
#include "Scripts/Menu/DeveloperOnly.h"
#include "Scripts/Menu/LevelsMenu.h"
#include "Scripts/Menu/MenuIcon.h"
#include "Scripts/Menu/TitleScreen.h"
#include "Scripts/Menu/PagedGrid.h"
#include "Scripts/Menu/PauseMenu.h"
#include "Scripts/Menu/RateMenu.h"
#include "Scripts/Menu/RotatorUI.h"
#include "Scripts/Menu/VehicleMenu.h"

void RegisterMenuTypes(hurtle::TypeRegistry& r) {
  // Types that register enums first: their fields read the names.
  MenuIcon::Register(r);
  TitleScreen::Register(r);
  CataloguePicture::Register(r);
  LevelsMenu::Register(r);
  ReplaysMenu::Register(r);
  // ReplaysOpener shares a source file with ReplaysMenu, but ReplaysMenu::Register does not cover
  // it, so it needs this call of its own.
  ReplaysOpener::Register(r);
  BuyLevelsMenu::Register(r);
  VehicleMenu::Register(r);
  BuyVehicleMenu::Register(r);
  PauseMenu::Register(r);
  RateMenu::Register(r);
  CheatMenu::Register(r);
  CheckInternetMenu::Register(r);
  RotatorUI::Register(r);
  ColorUI::Register(r);
  ColorUICollector::Register(r);
  DeveloperOnly::Register(r);
  PagedGrid::Register(r);
}
