#include "app/PushRunner.h"

#include "app/GameHost.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

using namespace hurtle;

bool PushRunner::Play(const PushRequest& request, std::uint64_t seed, PushOutcome& outcome, std::string& error,
                      const PushWatch& watch) const {
  HostOptions ho;
  ho.inMemoryStore = true;
  ho.scriptedServices = true;
  if (drawn_) {
    ho.offscreenWidth = width_;
    ho.offscreenHeight = height_;
  }
  auto host = GameHost::Create(ho, error);
  if (!host) return false;
  host->input().SetScreenSize(width_, height_);
  Random::Seed(seed);
  PushRequest push = request;
  push.framePerStep = true;
  if (!ChooseLevelAndSubject(*host, push, /*anyLevel=*/true, error)) return false;
  if (watch.placed) watch.placed(*host);
  const Time& t = host->scene().time();
  const double game = t.time(), watched = t.unscaledTime();
  outcome.result = PlayPush(*host, push);
  outcome.gameSeconds = t.time() - game;
  outcome.watchedSeconds = t.unscaledTime() - watched;
  if (watch.played) watch.played(*host);
  return true;
}
