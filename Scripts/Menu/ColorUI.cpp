// The recolouring hook: ColorUI and the collector that reaches them.
#include "Scripts/Menu/ColorUI.h"

#include "Scripts/GameManager.h"
#include "Scripts/Menu/ColorUICollector.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Image.h"

using namespace hurtle;

void ColorUI::Register(TypeRegistry& r) { r.Register<ColorUI>("ColorUI").Field("ImageList", &ColorUI::ImageList); }

void ColorUICollector::OnStart() {
  // Emptied first, so running this again does not list a ColorUI twice.
  _colorUIs.clear();
  for (ColorUI* c : GameManager::GetAllChildren<ColorUI>(object(), true)) _colorUIs.push_back(c);
}

// The list dates from OnStart: a ColorUI added later is not reached, and a reference that no
// longer resolves is skipped.
void ColorUICollector::SetAllUIColor(Color) {
  for (auto& ref : _colorUIs)
    if (ColorUI* c = ref.get()) c->SetUIColor();
}

void ColorUICollector::Register(TypeRegistry& r) { r.Register<ColorUICollector>("ColorUICollector"); }
