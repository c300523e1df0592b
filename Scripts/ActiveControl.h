#pragma once

/// The control scheme of a pose. Each non-empty scheme has one control canvas.
enum class ActiveControl { empty = 0, fireButton = 1, controllableVehicle = 2, joystick = 3 };
