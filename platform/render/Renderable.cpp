/*
 * Keeps a Renderable in the list that Renderer::DrawFrame walks from the time it is enabled until
 * it is disabled or destroyed.
 */
#include "platform/render/Renderable.h"

#include "platform/render/EnabledList.h"

namespace hurtle {

// Destruction removes it as well, so the list keeps no pointer to a dead object.
Renderable::~Renderable() { EnabledList<Renderable>::Remove(this); }
void Renderable::OnEnable() { EnabledList<Renderable>::Add(this); }
void Renderable::OnDisable() { EnabledList<Renderable>::Remove(this); }

}  // namespace hurtle
