/*
 * Registers the component with `_pingPause` as its one designer field.
 */
#include "Scripts/Utils/PingTest.h"

#include "platform/data/TypeRegistry.h"

void PingTest::Register(hurtle::TypeRegistry& r) {
  r.Register<PingTest>("PingTest").Field("_pingPause", &PingTest::_pingPause);
}
