/*
 * Switches its object off from within OnEnable, so later attempts to show it are undone too.
 */
#include "Scripts/Menu/DeveloperOnly.h"

#include "Scripts/Menu/DeveloperMode.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void DeveloperOnly::OnEnable() {
  if (!DeveloperMode::enabled()) object().SetActive(false);
}

void DeveloperOnly::Register(TypeRegistry& r) { r.Register<DeveloperOnly>("DeveloperOnly"); }
