/*
 * Registers both references by name, so that loaded data can fill them in.
 */
#include "Scripts/Subjects/SpriteRef.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

using namespace hurtle;

void SpriteRef::Register(TypeRegistry& r) {
  r.Register<SpriteRef>("SpriteRef").Field("spr", &SpriteRef::spr).Field("objFracture", &SpriteRef::objFracture);
}
