#pragma once
// Shared by the abuse tests and the soak: a fresh headless game on an in-memory store with the
// real assets, a level and subject chosen as the menus do, and checks over every body.
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "app/HeadlessPush.h"

namespace hurtle {
class Scene;
}

/// A new game on level `level` with vehicle `vehicle` placed, or null with `error`.
std::unique_ptr<GameHost> StartGame(const PushRequest& request, std::string& error);
/// The first body whose position, angle or velocity is not finite, as "path: what"; empty if none.
std::string FirstNonFiniteBody(hurtle::Scene& scene);
/// Logs go to a scratch data directory removed at exit; nothing goes to stderr.
void UseScratchData();
