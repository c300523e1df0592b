#pragma once
/// Registers the world drawing and camera components with their designer fields and operations.
namespace hurtle {

class TypeRegistry;

/// Camera, FollowCamera, SpriteRenderer, MeshRenderer, LineRenderer, ParticleSystem and the
/// SpriteShape enum. Call once at start-up, before templates load.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace hurtle
