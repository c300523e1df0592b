/*
 * Lists the render components for the type registry, pairing a text name with the address of each
 * member or method. The addresses are checked by the compiler, so a member removed or renamed in
 * its class stops this from building; the text names are not checked and stay as written. Taking
 * those addresses needs the full class definitions, which is why every component's header is
 * included. The enum comes before the component with a shape field, and Renderable before the
 * types that name it as their base.
 */
#include "platform/render/RenderTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgPicture.h"
#include "platform/render/Vignette.h"

namespace hurtle {

void RegisterRenderTypes(TypeRegistry& r) {
  // A shape added to the enum gets no name here until it is given its own pair.
  r.RegisterEnum<SpriteShape>("SpriteShape", {{"Rectangle", SpriteShape::Rectangle},
                                              {"Circle", SpriteShape::Circle},
                                              {"Capsule", SpriteShape::Capsule},
                                              {"Polygon", SpriteShape::Polygon},
                                              {"Image", SpriteShape::Image}});

  // Renderer::DrawFrame clears the target with backgroundColor, also when the interface covers the
  // world.
  r.Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
  // The last two entries are methods, passed by address. Giving either an overload would make that
  // address ambiguous and call for a cast here.
  r.Register<FollowCamera>("FollowCamera")
      .Field("target", &FollowCamera::target)
      .Field("xDamping", &FollowCamera::xDamping)
      .Field("yDamping", &FollowCamera::yDamping)
      .Field("orthographicSize", &FollowCamera::orthographicSize)
      .Field("confinerObject", &FollowCamera::confinerObject)
      .Field("confinerPoints", &FollowCamera::confinerPoints)
      .Field("margin", &FollowCamera::margin)
      .Field("closeZoom", &FollowCamera::closeZoom)
      .Field("wideZoom", &FollowCamera::wideZoom)
      .Field("wideSpeed", &FollowCamera::wideSpeed)
      .Field("lookAheadTime", &FollowCamera::lookAheadTime)
      .Field("lookAhead", &FollowCamera::lookAhead)
      .Field("zoomDamping", &FollowCamera::zoomDamping)
      .Operation("InvalidateCache", &FollowCamera::InvalidateCache)
      .Operation("SnapToTarget", &FollowCamera::SnapToTarget);

  // DrawFrame looks this component up through the camera it draws with, and applies the shake only
  // while the component is enabled.
  r.Register<CameraShake>("CameraShake")
      .Field("maxOffset", &CameraShake::maxOffset)
      .Field("decay", &CameraShake::decay)
      .Field("frequency", &CameraShake::frequency);
  // Looked up through the camera like the shake, and drawn after the world renderers but before
  // the interface pass.
  r.Register<Vignette>("Vignette")
      .Field("color", &Vignette::color)
      .Field("fullAt", &Vignette::fullAt)
      .Field("damping", &Vignette::damping);

  // Registered as abstract because Draw is pure virtual, so no plain Renderable can be created.
  // sortingOrder is listed only here; the four drawable types below name Renderable as their base
  // instead of repeating it.
  r.RegisterAbstract<Renderable>("Renderable").Field("sortingOrder", &Renderable::sortingOrder);
  // color is given as a plain member, while extColor is a property registered together with
  // SetExtColor.
  r.Register<SpriteRenderer>("SpriteRenderer")
      .Base<Renderable>()
      .Field("shape", &SpriteRenderer::shape)
      .Field("size", &SpriteRenderer::size)
      .Field("cornerRadius", &SpriteRenderer::cornerRadius)
      .Field("points", &SpriteRenderer::points)
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("art", &SpriteRenderer::art)
      .Field("color", &SpriteRenderer::color)
      .Property("extColor", &SpriteRenderer::extColor, &SpriteRenderer::SetExtColor);
  r.Register<MeshRenderer>("MeshRenderer")
      .Base<Renderable>()
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("tileSize", &MeshRenderer::tileSize);
  r.Register<LineRenderer>("LineRenderer")
      .Base<Renderable>()
      .Field("points", &LineRenderer::points)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace);
  // Lifetime, speed and size each have a Min and a Max entry. They are separate fields, and
  // nothing in this list ties one to the other.
  r.Register<ParticleSystem>("ParticleSystem")
      .Base<Renderable>()
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("ownRandom", &ParticleSystem::ownRandom)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
      .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
      .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
      .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
      .Field("startSizeMin", &ParticleSystem::startSizeMin)
      .Field("startSizeMax", &ParticleSystem::startSizeMax)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("drag", &ParticleSystem::drag)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("worldSpace", &ParticleSystem::worldSpace)
      .Field("roundParticles", &ParticleSystem::roundParticles)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Clear", &ParticleSystem::Clear)
      .Operation("Emit", &ParticleSystem::Emit)
      .Operation("StopEmitting", &ParticleSystem::StopEmitting);
}

}  // namespace hurtle
