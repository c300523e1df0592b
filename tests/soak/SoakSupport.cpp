/*
 * Sets up games for the abuse and soak tests and inspects their bodies. UseScratchData comes
 * first, so that a game started afterwards finds the data root already redirected; StartGame then
 * builds a host with scripted services.
 */
#include "tests/soak/SoakSupport.h"

#include <fmt/format.h>

#include <cmath>

#include "app/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

// The statics are made on the first call and last until the process exits, so repeated calls share
// one directory.
void UseScratchData() {
  static std::string error;
  static ScratchDir dir(error);
  if (!dir.path().empty()) Paths::SetDataRoot(dir.path());
  Log::SetStderr(false);
}

std::unique_ptr<GameHost> StartGame(const PushRequest& request, std::string& error) {
  HostOptions ho;
  ho.inMemoryStore = true;
  ho.scriptedServices = true;
  auto host = GameHost::Create(ho, error);
  if (!host) return nullptr;
  if (!ChooseLevelAndSubject(*host, request, /*anyLevel=*/true, error)) return nullptr;
  return host;
}

std::string FirstNonFiniteBody(Scene& scene) {
  std::string found;
  scene.ForEachComponent([&](Component& c) {
    auto* rb = dynamic_cast<RigidBody*>(&c);
    // The walk cannot be cut short, so later bodies are skipped once one is found.
    if (!rb || !found.empty()) return;
    const Vec2 p = rb->position(), v = rb->velocity();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(rb->rotation()))
      found = fmt::format("{}: position ({}, {}), angle {}", c.object().Path(), p.x, p.y, rb->rotation());
    else if (!std::isfinite(v.x) || !std::isfinite(v.y))
      found = fmt::format("{}: velocity ({}, {})", c.object().Path(), v.x, v.y);
  });
  return found;
}
