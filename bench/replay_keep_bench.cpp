// What keeping a push costs the window game after a long session: the recorder fed an hour of
// window frames (a frame length and clock reading every frame, the mouse moving every other frame,
// a key now and then), then the push kept as the results window keeps it. Prints the time on the
// game's thread, the time on the keeping thread and the file's size, for the file written at once
// as plain text and for the compressed one written on a thread of its own.
//   build/bench/replay_keep_bench [minutes]   (default 60)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameHost.h"
#include "app/HeadlessPush.h"
#include "app/ReplayLibrary.h"
#include "app/ScratchDir.h"
#include "app/WindowRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/input/Input.h"

using namespace hurtle;
using Steady = std::chrono::steady_clock;

namespace {
double Ms(Steady::time_point from) { return std::chrono::duration<double, std::milli>(Steady::now() - from).count(); }
}  // namespace

int main(int argc, char** argv) {
  const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
  Log::SetStderr(false);
  std::string error;
  ScratchDir dir(error);
  if (dir.path().empty()) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  Paths::SetDataRoot(dir.path());
  WindowRecorder recorder;
  HostOptions ho;
  ho.scriptedServices = true;
  ho.servicesInstalled = [&] { recorder.Begin(1, 60, false); };
  auto host = GameHost::Create(ho, error);
  PushRequest request;
  if (!host || !ChooseLevelAndSubject(*host, request, false, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  recorder.NoteChoice(*host, 0, -1, -1, false);
  Input& input = host->input();
  const int space = Input::ScancodeFromName("Space");
  const long frames = 60L * 60 * minutes;
  auto start = Steady::now();
  for (long f = 0; f < frames; ++f) {
    if (f % 2) input.InjectMouseMove({static_cast<float>(f % 1900), static_cast<float>(f % 1000)});
    if (f % 600 == 0) input.InjectKey(space, true);
    if (f % 600 == 30) input.InjectKey(space, false);
    recorder.BeforeFrame(*host, f % 2 ? 1.0 / 60 : 1.0 / 59);  // a real frame's length differs every frame
  }
  const double recordMs = Ms(start);

  KeptReplay about;
  about.date = "2027-01-05T10-00-00";
  std::printf("%d minutes of frames: %ld frames, recorded at %.2f us a frame%s\n", minutes, frames,
              recordMs * 1000 / static_cast<double>(frames), recorder.stopped() ? " (the recording stopped at its limit)" : "");
  std::printf("%-40s %12s %14s %12s\n", "keeping a push", "game thread", "other thread", "file");
  {
    // As the game kept pushes before: the snapshot and the plain file written on the game's thread.
    start = Steady::now();
    const ReplayFile snapshot = recorder.Snapshot(*host, true);
    const std::string path = dir.path() + "/plain.replay";
    if (!snapshot.Save(path, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    std::printf("%-40s %9.1f ms %14s %9.2f MB\n", "plain, written at once", Ms(start), "-",
                static_cast<double>(std::filesystem::file_size(path)) / 1e6);
  }
  {
    ReplayLibrary library(dir.path() + "/replays");
    start = Steady::now();
    const auto kept = library.KeepLater(recorder.SnapshotLater(*host, true), about);
    const double gameMs = Ms(start);
    start = Steady::now();
    const std::string path = kept.get();
    const double otherMs = Ms(start);
    if (path.empty()) return 1;
    std::printf("%-40s %9.1f ms %11.1f ms %9.2f MB\n", "compressed, on the keeping thread", gameMs, otherMs,
                static_cast<double>(std::filesystem::file_size(path)) / 1e6);
  }
  return 0;
}
