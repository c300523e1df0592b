/*
 * Plays the requested pushes and fills one SimulatedPush for each. Run draws the charges and
 * seeds, prepares the game once through PushRunner, then plays the pushes in a loop or spreads
 * them over jobs with ShareOutValues. Both routes go through PlayCovered, which also copies the
 * item coverage into the record. ShareOut forks workers that take job numbers from a shared
 * counter and send records back through a pipe each, where the parent reassembles them and hands
 * them to take.
 */
#include "app/Simulator.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include "Scripts/GameManager.h"
#include "app/GameHost.h"
#include "app/PipeIo.h"
#include "app/ItemCoverage.h"
#include "app/PushRunner.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

using namespace hurtle;

namespace {

using pipe_io::WriteAll;

// The parent's side of one child. fd is the read end of its pipe and becomes -1 once the poll loop
// closes it; pid stays set, since the child must still be waited for.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string partial;  // bytes of a record not yet complete
};

// The next job to play, in memory shared by the workers: a worker takes the next one whenever it
// is free, so that one long job does not hold up others dealt to the same worker.
using NextJob = std::atomic<int>;
// A lock-based atomic may keep its lock in each process's own memory, where it would not guard the
// shared counter.
static_assert(NextJob::is_always_lock_free);

// Runs in the child and never returns. A message is the job index followed by the raw record,
// fixed in length so that the parent can split the stream by size alone. fetch_add gives each
// worker a different number: with count 3 and two workers the counter ends at 5, as both stop on
// their first number past the end.
[[noreturn]] void WorkerMain(int count, std::size_t recordSize, const std::function<bool(int, void*)>& play,
                             NextJob& next, int fd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive an interrupted run
  std::vector<char> message(sizeof(std::int32_t) + recordSize);
  for (int i; (i = next.fetch_add(1)) < count;) {
    const std::int32_t index = i;
    std::memcpy(message.data(), &index, sizeof index);
    std::memset(message.data() + sizeof index, 0, recordSize);
    const bool ok = play(i, message.data() + sizeof index);
    // A failed job is still sent before the worker stops, so its record reaches take. _exit skips
    // the exit handlers and stream buffers inherited from the parent.
    if (!WriteAll(fd, message.data(), message.size()) || !ok) _exit(ok ? 1 : 0);
  }
  _exit(0);
}

}  // namespace

int Simulator::Processors() { return std::max(1u, std::thread::hardware_concurrency()); }

static PushRequest PushOf(const SimulationRequest& request, float charge) {
  PushRequest push;
  push.level = request.level;
  push.vehicle = request.vehicle;
  push.pose = request.pose;
  push.charge = charge;
  push.fps = request.fps;
  push.maxGameSeconds = request.maxGameSeconds;
  return push;
}

bool Simulator::PlayOne(const PushRunner& runner, const SimulationRequest& request, SimulatedPush& p,
                        std::string& error) {
  return PlayCovered(runner, request, p, nullptr, error);
}

// With placed, the listeners already sit on the prepared game; without it, own is created once
// this game has been placed. The played callback reads the coverage while the game's objects still
// exist.
bool Simulator::PlayCovered(const PushRunner& runner, const SimulationRequest& request, SimulatedPush& p,
                            const ItemCoverage* placed, std::string& error) {
  std::optional<ItemCoverage> own;
  PushWatch watch;
  if (!placed)
    watch.placed = [&](GameHost& host) {
      GameManager* gm = host.game();
      if (SceneObject* level = gm->currentLevel.get(); level && gm->subject) own.emplace(*level, *gm->subject.get());
    };
  watch.played = [&](GameHost&) {
    const ItemCoverage* coverage = placed ? placed : own ? &*own : nullptr;
    if (!coverage) return;
    const std::vector<bool>& met = coverage->met();
    p.reachX = coverage->reachX();
    // Items past kMaxItems are dropped because the record has a fixed size. Run cuts the list of
    // names at the same limit, so the indices still match.
    p.itemCount = std::min(static_cast<int>(met.size()), SimulatedPush::kMaxItems);
    for (int i = 0; i < p.itemCount; ++i)
      if (met[static_cast<std::size_t>(i)]) p.SetMet(i);
    own.reset();  // it watches the game's objects, which go with the game
  };
  watch.keep = &p;
  watch.keepSize = sizeof p;
  PushOutcome outcome;
  if (!runner.Play(PushOf(request, p.charge), p.seed, outcome, error, watch)) return false;
  p.result = outcome.result;
  p.gameSeconds = outcome.gameSeconds;
  p.watchedSeconds = outcome.watchedSeconds;
  return true;
}

bool Simulator::Run(const SimulationRequest& request, std::vector<SimulatedPush>& pushes, std::string& error,
                    const std::function<void(int, int)>& progress, std::vector<std::string>* items) {
  // The charges and the pushes' seeds come from the run's seed first, so push i plays the same
  // whatever the number of pushes after it and whichever worker plays it.
  Random::Seed(request.seed);
  pushes.assign(static_cast<std::size_t>(request.pushes), {});
  for (SimulatedPush& p : pushes) {
    p.charge = Random::Range(request.chargeMin, request.chargeMax);
    p.seed = (static_cast<std::uint64_t>(Random::NextU32()) << 32) | Random::NextU32();
  }
  // The game is started once here, before any worker, so every worker plays from the same one.
  const PushRunner runner;
  // Every push plays in a copy of the placed game, so the items' listeners are set up once, on the
  // placed game itself, and each copy records into its own copy of them.
  std::optional<ItemCoverage> coverage;
  // The request needs some charge to place the game, so chargeMin stands in; each play passes its
  // own.
  if (!runner.Prepare(PushOf(request, request.chargeMin), error, [&](GameHost& host) {
        GameManager* gm = host.game();
        SceneObject* level = gm->currentLevel.get();
        if (level && gm->subject) coverage.emplace(*level, *gm->subject.get());
        if (!items) return;
        items->clear();
        if (level && gm->subject) *items = ItemCoverage::Names(*level);
        if (items->size() > static_cast<std::size_t>(SimulatedPush::kMaxItems)) items->resize(SimulatedPush::kMaxItems);
      }))
    return false;
  if (request.jobs > 1 && request.pushes > 1) {
    int done = 0;
    return ShareOutValues<SimulatedPush>(
        request.pushes, request.jobs,
        [&](int i, SimulatedPush& push, std::string& failure) {
          // The record starts as a copy of pushes[i], because that is where the charge and seed
          // were set.
          push = pushes[static_cast<std::size_t>(i)];
          return PlayCovered(runner, request, push, coverage ? &*coverage : nullptr, failure);
        },
        [&](int i, const SimulatedPush& push) {
          // Records can arrive out of order, so i decides the slot while progress counts arrivals:
          // if push 3 finishes first, it is reported as 1 done.
          pushes[static_cast<std::size_t>(i)] = push;
          if (progress) progress(++done, request.pushes);
        },
        error);
  }
  for (int i = 0; i < request.pushes; ++i) {
    if (!PlayCovered(runner, request, pushes[static_cast<std::size_t>(i)], coverage ? &*coverage : nullptr, error))
      return false;
    if (progress) progress(i + 1, request.pushes);
  }
  return true;
}

// Starts at most count workers and returns true only after take has accepted count records. play
// runs in the children, so whatever it changes outside its record is lost to the parent; take runs
// in the parent. On failure the children are killed and waited for.
bool Simulator::ShareOut(int count, int jobs, std::size_t recordSize, const std::function<bool(int, void*)>& play,
                         const std::function<bool(int, const void*, std::string&)>& take, std::string& error) {
  jobs = std::min(jobs, count);
  void* shared = mmap(nullptr, sizeof(NextJob), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    error = std::string("cannot start the workers: ") + std::strerror(errno);
    return false;
  }
  // The counter has to live in the shared mapping: in ordinary memory each child would count on
  // its own copy and play every job.
  NextJob& next = *new (shared) NextJob(0);
  struct Unmap {
    void* p;
    ~Unmap() { munmap(p, sizeof(NextJob)); }
  } unmap{shared};
  // Text still buffered at the fork would be copied into each child and could be printed again
  // from there.
  std::fflush(stdout);
  std::fflush(stderr);
  std::vector<Worker> workers;
  auto stopAll = [&] {
    for (Worker& w : workers) {
      if (w.pid > 0) {
        kill(w.pid, SIGKILL);
        waitpid(w.pid, nullptr, 0);
      }
      if (w.fd >= 0) close(w.fd);
    }
  };
  for (int k = 0; k < jobs; ++k) {
    int fds[2];
    if (pipe(fds) != 0) {
      error = std::string("cannot start a worker: ") + std::strerror(errno);
      stopAll();
      return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      error = std::string("cannot start a worker: ") + std::strerror(errno);
      close(fds[0]);
      close(fds[1]);
      stopAll();
      return false;
    }
    if (pid == 0) {
      close(fds[0]);
      for (Worker& w : workers) close(w.fd);
      WorkerMain(count, recordSize, play, next, fds[1]);
    }
    // The parent must drop its write end, or read would not report end of file when the worker
    // exits. Doing so before the next fork also keeps later children from inheriting it.
    close(fds[1]);
    workers.push_back({pid, fds[0], {}});
  }

  const std::size_t messageSize = sizeof(std::int32_t) + recordSize;
  std::vector<char> buffer(messageSize * 4);
  int done = 0;
  bool failed = false;
  std::vector<pollfd> polls;
  while (done < count && !failed) {
    polls.clear();
    for (Worker& w : workers)
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    if (polls.empty()) break;
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      error = std::string("waiting for the workers failed: ") + std::strerror(errno);
      failed = true;
      break;
    }
    for (Worker& w : workers) {
      auto it = std::find_if(polls.begin(), polls.end(), [&](const pollfd& p) { return p.fd == w.fd; });
      if (failed || w.fd < 0 || it == polls.end() || !(it->revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(w.fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {  // the worker finished (or died): its pipe is closed
        // A closed pipe is no failure by itself, as a worker that found no job left ends this way
        // too; the done count after the loop decides.
        close(w.fd);
        w.fd = -1;
        continue;
      }
      w.partial.append(buffer.data(), static_cast<std::size_t>(n));
      // A read may stop in the middle of a message. With messages of 100 bytes, 250 bytes read
      // yield two records and leave 50 in partial for the next read.
      while (w.partial.size() >= messageSize) {
        std::int32_t index = 0;
        std::memcpy(&index, w.partial.data(), sizeof index);
        std::vector<char> record(w.partial.begin() + sizeof index, w.partial.begin() + static_cast<std::ptrdiff_t>(messageSize));
        w.partial.erase(0, messageSize);
        if (index < 0 || index >= count) {
          error = "a worker sent a job that does not exist";
          failed = true;
          break;
        }
        if (!take(index, record.data(), error)) {
          failed = true;
          break;
        }
        ++done;
      }
    }
  }
  if (!failed && done < count) {
    error = "a worker ended before playing its share (see the log)";
    failed = true;
  }
  if (failed) {
    stopAll();
    return false;
  }
  // All records have arrived, so the workers have no job left, and waitpid collects them as they
  // exit.
  for (Worker& w : workers) {
    if (w.fd >= 0) close(w.fd);
    waitpid(w.pid, nullptr, 0);
  }
  return true;
}
