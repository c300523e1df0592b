#include "app/PushRunner.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "Scripts/Utils/Undrawn.h"
#include "app/GameHost.h"
#include "app/PipeIo.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/Template.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderable.h"

using namespace hurtle;

struct PushRunner::Kept {
  /// The kept game copies one level and one vehicle of the catalogues, and so do the pushes' copies
  /// of it: its templates are checked by their copies, not each built once more in a scratch scene.
  struct ChecksOnFirstCopy {
    ChecksOnFirstCopy() { Template::CheckOnFirstCopy(true); }
    ~ChecksOnFirstCopy() { Template::CheckOnFirstCopy(false); }
    ChecksOnFirstCopy(const ChecksOnFirstCopy&) = delete;
    ChecksOnFirstCopy& operator=(const ChecksOnFirstCopy&) = delete;
  } checks;
  int level = 0, vehicle = 0, pose = 0;
  double fps = 0;
  /// The game with the level and the subject chosen.
  std::unique_ptr<GameHost> host;
  bool For(const PushRequest& r) const { return r.level == level && r.vehicle == vehicle && r.pose == pose && r.fps == fps; }
};

namespace {

using pipe_io::ReadAll;
using pipe_io::WriteAll;

// What the push's process sends back, raw over a pipe to the process it was copied from.
struct Message {
  std::int32_t ok = 0;
  PushOutcome outcome;
  char error[512] = {};
};
static_assert(std::is_trivially_copyable_v<Message>);

std::unique_ptr<GameHost> NewGame(bool drawn, int width, int height, std::string& error) {
  HostOptions ho;
  ho.inMemoryStore = true;
  ho.scriptedServices = true;
  if (drawn) {
    ho.offscreenWidth = width;
    ho.offscreenHeight = height;
  }
  auto host = GameHost::Create(ho, error);
  if (host) host->input().SetScreenSize(width, height);
  return host;
}

PushRequest AtStepPace(const PushRequest& request) {
  PushRequest push = request;
  push.framePerStep = true;
  return push;
}

// From the placed level and subject to the statistic window.
void PlayPlaced(GameHost& host, const PushRequest& push, PushOutcome& outcome, const PushWatch& watch) {
  if (watch.placed) watch.placed(host);
  const Time& t = host.scene().time();
  const double game = t.time(), watched = t.unscaledTime();
  outcome.result = PlayPush(host, push);
  outcome.gameSeconds = t.time() - game;
  outcome.watchedSeconds = t.unscaledTime() - watched;
  if (watch.played) watch.played(host);
}

}  // namespace

PushRunner::PushRunner(bool drawn, int width, int height) : drawn_(drawn), width_(width), height_(height) {}

PushRunner::~PushRunner() = default;

bool PushRunner::Prepare(const PushRequest& request, std::string& error,
                         const std::function<void(GameHost&)>& look) const {
  if (!kept_ || !kept_->For(request)) {
    kept_.reset();  // one game at a time
    auto kept = std::make_unique<Kept>();
    kept->level = request.level;
    kept->vehicle = request.vehicle;
    kept->pose = request.pose;
    kept->fps = request.fps;
    // Nothing of this game is ever drawn: no pictures of the catalogue, no textures for the grounds,
    // no animation of what only draws. Particles are not left out: unless they have their own
    // random stream they draw from the game's, and the rest of the push with them.
    Undrawn::game = true;
    Animator::LeaveOutUnseen([](const Component& c) {
      return dynamic_cast<const Renderable*>(&c) && !dynamic_cast<const ParticleSystem*>(&c);
    });
    kept->host = NewGame(false, width_, height_, error);
    const bool placed = kept->host && Place(*kept->host, request, error);
    Animator::LeaveOutUnseen({});
    Undrawn::game = false;
    if (!placed) return false;
    kept_ = std::move(kept);
  }
  if (look) look(*kept_->host);
  return true;
}

bool PushRunner::Place(GameHost& host, const PushRequest& request, std::string& error) {
  Random::Seed(kPlacingSeed);
  return ChooseLevelAndSubject(host, AtStepPace(request), /*anyLevel=*/true, error);
}

bool PushRunner::PlayHere(const PushRequest& request, std::uint64_t seed, PushOutcome& outcome, std::string& error,
                          const PushWatch& watch) const {
  kept_.reset();  // one game at a time
  auto host = NewGame(drawn_, width_, height_, error);
  if (!host || !Place(*host, request, error)) return false;
  Random::Seed(seed);
  PlayPlaced(*host, AtStepPace(request), outcome, watch);
  return true;
}

bool PushRunner::Play(const PushRequest& request, std::uint64_t seed, PushOutcome& outcome, std::string& error,
                      const PushWatch& watch) const {
  if (drawn_) return PlayHere(request, seed, outcome, error, watch);
  if (!Prepare(request, error)) return false;
  int fds[2];
  if (pipe(fds) != 0) {
    error = std::string("cannot start a push: ") + std::strerror(errno);
    return false;
  }
  std::fflush(nullptr);  // what is buffered is written once, here, not again by the copy
  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("cannot start a push: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the process that waits for the push
    Message m;
    Random::Seed(seed);
    PlayPlaced(*kept_->host, AtStepPace(request), m.outcome, watch);
    m.ok = 1;
    std::fflush(nullptr);
    const bool sent = WriteAll(fds[1], &m, sizeof m) && (!watch.keep || WriteAll(fds[1], watch.keep, watch.keepSize));
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  Message m;
  const bool got = ReadAll(fds[0], &m, sizeof m) && (!watch.keep || !m.ok || ReadAll(fds[0], watch.keep, watch.keepSize));
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!got) {
    error = WIFSIGNALED(status) ? "a push's process was killed by signal " + std::to_string(WTERMSIG(status))
                                : std::string("a push's process ended without its outcome (see the log)");
    return false;
  }
  if (!m.ok) {
    error = m.error;
    return false;
  }
  outcome = m.outcome;
  return true;
}
