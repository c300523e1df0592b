/*
 * Registers the links to the four hold buttons and finds the hint's label when the canvas is
 * created.
 */
#include "Scripts/Controls/VehicleCanvas.h"

#include "Scripts/Controls/VehicleBackButton.h"
#include "Scripts/Controls/VehicleForwardButton.h"
#include "Scripts/Controls/VehicleTurnLeftButton.h"
#include "Scripts/Controls/VehicleTurnRightButton.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

void VehicleCanvas::OnCreate() {
  // The designer links the hint's object, not its label, so the label is searched below it once;
  // without a hint _aboveText stays empty.
  if (SceneObject* hint = aboveText.get()) _aboveText = hint->GetComponentInChildren<TextLabel>(true);
}

void VehicleCanvas::Register(TypeRegistry& r) {
  r.Register<VehicleCanvas>("VehicleCanvas")
      .Field("vehicleBackButton", &VehicleCanvas::vehicleBackButton)
      .Field("vehicleForwardButton", &VehicleCanvas::vehicleForwardButton)
      .Field("vehicleTurnLeftButton", &VehicleCanvas::vehicleTurnLeftButton)
      .Field("vehicleTurnRightButton", &VehicleCanvas::vehicleTurnRightButton)
      .Field("aboveText", &VehicleCanvas::aboveText);
}
