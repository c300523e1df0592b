/*
 * Passes the type registry to the Register function of each control and vehicle component listed
 * below. Those functions tie a type name to its class and name the fields and operations that data
 * may use. Nothing is stored here, so a new component takes an include and a call in this list.
 */
#include "Scripts/Vehicle Additions/RegisterVehicleTypes.h"

#include "Scripts/Controls/JoystickCanvas.h"
#include "Scripts/Controls/VehicleBackButton.h"
#include "Scripts/Controls/VehicleCanvas.h"
#include "Scripts/Controls/VehicleForwardButton.h"
#include "Scripts/Controls/VehicleTurnLeftButton.h"
#include "Scripts/Controls/VehicleTurnRightButton.h"
#include "Scripts/Vehicle Additions/ActionInTime.h"
#include "Scripts/Vehicle Additions/BowShooter.h"
#include "Scripts/Vehicle Additions/CameraDistance.h"
#include "Scripts/Vehicle Additions/ControllableVehicle.h"
#include "Scripts/Vehicle Additions/DynamiteClicker.h"
#include "Scripts/Vehicle Additions/JointBreaker.h"
#include "Scripts/Vehicle Additions/RocketEngine.h"
#include "Scripts/Vehicle Additions/RotateVehicle.h"
#include "Scripts/Vehicle Additions/Teleport.h"
#include "platform/data/TypeRegistry.h"

void RegisterVehicleTypes(hurtle::TypeRegistry& r) {
  JoystickCanvas::Register(r);
  VehicleForwardButton::Register(r);
  VehicleBackButton::Register(r);
  VehicleTurnLeftButton::Register(r);
  VehicleTurnRightButton::Register(r);
  VehicleCanvas::Register(r);
  ControllableVehicle::Register(r);
  RocketEngine::Register(r);
  BowShooter::Register(r);
  // Its registration names Explosion as the base, a type this function doesn't register itself,
  // hence the order asked of the caller.
  DynamiteClicker::Register(r);
  Teleport::Register(r);
  RotateVehicle::Register(r);
  CameraDistance::Register(r);
  ActionInTime::Register(r);
  JointBreaker::Register(r);
}
