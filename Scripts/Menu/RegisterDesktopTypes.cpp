/*
 * Hands the registry to the static Register of eight component types in turn, so that one call
 * makes them all known to it; no state is kept here between calls.
 */
#include "Scripts/Menu/RegisterDesktopTypes.h"

#include "Scripts/Controls/DeviceHint.h"
#include "Scripts/Controls/StepAside.h"
#include "Scripts/Menu/DesktopKeys.h"
#include "Scripts/Menu/FocusPause.h"
#include "Scripts/Menu/QuickRestart.h"
#include "Scripts/Menu/SaveNotice.h"
#include "Scripts/Menu/SettingsPanel.h"
#include "Scripts/Menu/SwitchLook.h"

void RegisterDesktopTypes(hurtle::TypeRegistry& r) {
  SettingsPanel::Register(r);
  FocusPause::Register(r);
  DesktopKeys::Register(r);
  DeviceHint::Register(r);
  StepAside::Register(r);
  QuickRestart::Register(r);
  SwitchLook::Register(r);
  SaveNotice::Register(r);
}
