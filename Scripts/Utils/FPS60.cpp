/*
 * Sets the shared frame-rate target to 60 when the component starts.
 */
#include "Scripts/Utils/FPS60.h"

#include "Scripts/Utils/FrameRate.h"
#include "platform/data/TypeRegistry.h"

void FPS60::OnStart() { FrameRate::SetTarget(60); }

void FPS60::Register(hurtle::TypeRegistry& r) { r.Register<FPS60>("FPS60"); }
