#include "app/Registration.h"

#include "platform/data/TypeRegistry.h"

namespace hurtle {

void RegisterAllTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace hurtle
