/*
 * Ties Animator's members to the names used in data: graph is written through SetGraph,
 * unscaledTime and speed directly as fields, and the trigger and rebind methods become operations.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/data/TypeRegistry.h"

namespace hurtle {

void RegisterAnimTypes(TypeRegistry& registry) {
  registry.Register<Animator>("Animator")
      .Property("graph", &Animator::graph, &Animator::SetGraph)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Field("speed", &Animator::speed)
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger)
      .Operation("Rebind", &Animator::Rebind);
}

}  // namespace hurtle
