/*
 * Runs the program's tool modes from parsed options. Drive, Replay, ExportClip and Simulate first
 * call PrepareDataDir, so that data and logs have their place before any game starts, and they
 * close the log on their way out once the work has begun. Results go to standard output, while
 * errors and progress bars go to standard error, so the output can be piped or redirected. Status
 * 0 means success. In the modes that use 2, it mostly stands for input that was refused, and 1 for
 * a failure in setting up or saving.
 */
#include "app/ToolModes.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

#include "Scripts/Menu/DeveloperMode.h"
#include "Scripts/Utils/LevelScreenshot.h"
#include "app/Driver.h"
#include "app/DriverSession.h"
#include "app/GameHost.h"
#include "app/InstanceLock.h"
#include "app/Options.h"
#include "app/ClipExport.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayViewer.h"
#include "app/ScratchDir.h"
#include "app/Campaign.h"
#include "app/SimulationReport.h"
#include "app/Simulator.h"
#include "app/Sweep.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

using namespace hurtle;

namespace {

// 1048576 bytes, the figure that the answer to an overlong line in Drive quotes.
constexpr std::size_t kMaxLineBytes = 1u << 20;

// Puts the data, logs and preferences under `dir` (a scratch one when empty, kept in `scratch`),
// keeps log lines off the terminal, and sends the pictures the game might save there too.
bool PrepareDataDir(const std::string& dir, std::unique_ptr<ScratchDir>& scratch) {
  std::string root = dir;
  // The caller owns the scratch folder through `scratch` and must keep it for the whole run. With
  // a given folder `scratch` stays empty and the pictures folder is left as the environment has
  // it.
  if (root.empty()) {
    std::string error;
    scratch = std::make_unique<ScratchDir>(error);
    if (scratch->path().empty()) {
      std::fprintf(stderr, "hurtle: %s\n", error.c_str());
      return false;
    }
    root = scratch->path();
    setenv("XDG_PICTURES_DIR", (root + "/pictures").c_str(), 1);
  }
  Paths::SetDataRoot(root);
  Log::SetStderr(false);
  // Without a state folder the run goes on with no log file.
  if (Paths::EnsureDir(Paths::StateDir())) Log::OpenFile(Paths::StateDir() + "/hurtle.log");
  return true;
}

// One line of standard input, at most kMaxLineBytes kept; false at the end of input.
bool ReadLine(std::FILE* in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  int ch = 0;
  bool any = false;
  // An overlong line is still read up to its line break, so the next call starts on a new line and
  // not in the middle of this one.
  while ((ch = std::getc(in)) != EOF) {
    any = true;
    if (ch == '\n') return true;
    if (line.size() < kMaxLineBytes) line.push_back(static_cast<char>(ch));
    else tooLong = true;
  }
  // A last line without a line break still counts; only an end of input with nothing before it
  // gives false.
  return any;
}

// A bar on standard error, redrawn in place at most once per percent, ended by a line break when
// the last step is done.
class ProgressBar {
 public:
  explicit ProgressBar(const char* unit) : unit_(unit) {}
  void Show(int done, int total) {
    // Nothing to do means no bar, and no division by zero below.
    if (total <= 0) return;
    const int percent = done * 100 / total;
    // Of 1000 steps, 10 to 19 all come to 1% and only the first of them draws. The last step is
    // exempt, because it must write the line break.
    if (percent == shown_ && done != total) return;
    shown_ = percent;
    // The bar is 30 characters wide: 50% gives 15 hashes and 15 dots.
    const int filled = percent * 30 / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%  %d/%d %s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(30 - filled), '.').c_str(), percent, done, total, unit_);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  /// Ends a bar cut off before its last step, so what follows starts on a line of its own.
  void Break() {
    // A bar never drawn (-1) needs no line break, and one at 100 has written its own.
    if (shown_ >= 0 && shown_ < 100) std::fputc('\n', stderr);
  }

 private:
  const char* unit_;
  int shown_ = -1;
};

}  // namespace

int ToolModes::Drive(const Options& opt) {
  std::unique_ptr<ScratchDir> scratch;
  if (!PrepareDataDir(opt.dataDir, scratch)) return 1;
  // A scratch folder is this run's alone; a given one may be a game's.
  std::unique_ptr<InstanceLock> lock;
  if (!opt.dataDir.empty()) {
    std::string error;
    bool heldElsewhere = false;
    // Only a lock held by another process ends the run; when it cannot be taken for some other
    // reason, the run goes on without it.
    if (!(lock = InstanceLock::Take(Paths::DataDir(), error, &heldElsewhere)) && heldElsewhere) {
      std::fprintf(stderr, "hurtle: %s\n", error.c_str());
      return 1;
    }
  }
  DeveloperMode::Set(opt.developer);
  // Standard output carries the protocol and nothing else: the answers go to a copy of it, and
  // anything else that writes to standard output lands on standard error.
  const int protocolFd = dup(STDOUT_FILENO);
  std::FILE* out = protocolFd >= 0 ? fdopen(protocolFd, "w") : nullptr;
  if (!out || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::fprintf(stderr, "hurtle: cannot set up standard output for the driver\n");
    return 1;
  }
  int status = 0;
  {
    // Options left unset get 60 frames a second and seed 0, so a plain run has fixed values.
    SessionOptions so;
    so.window = opt.window;
    if (opt.windowSize) std::tie(so.windowWidth, so.windowHeight) = *opt.windowSize;
    so.fps = opt.fps.value_or(60);
    so.seed = opt.seed.value_or(0);
    so.developer = opt.developer;
    so.clock = opt.clock.value_or("");
    so.record = !opt.recordFile.empty();
    std::string error;
    auto session = DriverSession::Start(so, error);
    if (!session) {
      std::fprintf(stderr, "hurtle: %s\n", error.c_str());
      std::fclose(out);
      Log::CloseFile();
      return 1;
    }
    // Without any of the three options no choice is made here and it is left to the commands. A
    // choice that fails sets status 2, which skips both the command loop and the saving.
    if ((opt.level || opt.vehicle || opt.pose) &&
        !session->Choose(opt.level.value_or(0), opt.vehicle.value_or(-1), opt.pose.value_or(-1), opt.developer,
                         error)) {
      std::fprintf(stderr, "hurtle: %s\n", error.c_str());
      status = 2;
    }
    Driver driver(*session);
    std::string line;
    bool tooLong = false;
    while (status == 0 && !driver.finished() && ReadLine(stdin, line, tooLong)) {
      // An overlong line is answered but not executed, so each line read gets exactly one answer.
      const std::string answer =
          tooLong ? std::string(R"({"ok":false,"error":"the line is longer than 1048576 bytes"})") : driver.Execute(line);
      std::fputs(answer.c_str(), out);
      std::fputc('\n', out);
      // A client may wait for this answer before it sends the next command, so it cannot stay in
      // the buffer.
      std::fflush(out);
    }
    // The recording is saved once the commands end, whether the driver finished or the input ran
    // out.
    if (status == 0 && so.record) {
      if (!session->FinishRecording().Save(opt.recordFile, error)) {
        std::fprintf(stderr, "hurtle: the recording was not saved: %s\n", error.c_str());
        status = 1;
      }
    }
  }
  std::fclose(out);
  Log::CloseFile();
  return status;
}

int ToolModes::Replay(const Options& opt) {
  ReplayFile file;
  std::string error;
  // The file is loaded before anything is set up, so a refused one leaves no scratch folder
  // behind.
  if (!ReplayFile::Load(opt.replayFile, file, error)) {
    std::fprintf(stderr, "hurtle: refused: %s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<ScratchDir> scratch;
  if (!PrepareDataDir("", scratch)) return 1;
  // The mode comes from the recording and not from the command line, since the replay has to play
  // under the same conditions.
  DeveloperMode::Set(file.developer);
  if (opt.window)
    std::printf("Watching %s: Space pause, 1 2 3 speed 1x 0.5x 0.25x, . one frame, Left Right two seconds, "
                "Home the start, the timeline seeks, wheel zoom, drag pan, F follow, E export a clip, Escape back\n",
                opt.replayFile.c_str());
  // The help has to show before the viewer takes over, even when standard output is buffered.
  std::fflush(stdout);
  const ReplayOutcome outcome = opt.window ? ReplayViewer::Watch(file, opt.replayFile) : ReplayPlayer::Play(file, false);
  std::printf("%s\n", ReplayPlayer::Describe(opt.replayFile, outcome).c_str());
  Log::CloseFile();
  return ReplayPlayer::ExitStatus(outcome);
}

int ToolModes::ExportClip(const Options& opt) {
  ReplayFile file;
  std::string error;
  // The name is checked first, as it costs nothing, before the replay is read.
  if (!ClipExport::KnownExtension(opt.clipFile)) {
    std::fprintf(stderr, "hurtle: %s: a clip is a .webm or an .mp4 file\n", opt.clipFile.c_str());
    return 2;
  }
  if (!ReplayFile::Load(opt.clipReplay, file, error)) {
    std::fprintf(stderr, "hurtle: refused: %s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<ScratchDir> scratch;
  if (!PrepareDataDir("", scratch)) return 1;
  DeveloperMode::Set(file.developer);
  ClipSettings settings;
  // Settings without an option keep the defaults of ClipSettings.
  if (opt.clipSize) std::tie(settings.width, settings.height) = *opt.clipSize;
  if (opt.fps) settings.fps = *opt.fps;
  if (opt.clipSpeed) settings.speed = *opt.clipSpeed;
  ProgressBar bar("frames");
  // Starts at -1 so that a report of 0 frames still draws. A repeated count is dropped, because
  // each Show of the last step would write another line break.
  std::int64_t shown = -1;
  settings.progress = [&bar, &shown](std::int64_t done, std::int64_t total) {
    if (done != shown) bar.Show(static_cast<int>(done), static_cast<int>(total));
    shown = done;
  };
  ClipResult result;
  const auto start = std::chrono::steady_clock::now();
  const bool ok = ClipExport::Export(file, opt.clipFile, settings, result, error);
  bar.Break();
  // Covers the export alone, without loading the replay or preparing the folder.
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Log::CloseFile();
  if (!ok) {
    std::fprintf(stderr, "hurtle: no clip: %s\n", error.c_str());
    return 1;
  }
  std::printf("Wrote %s: %.2f s, %lld frames at %dx%d, made in %.2f s\n", opt.clipFile.c_str(), result.seconds,
              static_cast<long long>(result.videoFrames), settings.width, settings.height, took);
  return 0;
}

namespace {

// The campaign's purchases from a measured table, in the asked form.
void PrintCampaign(const Options& opt, const CampaignTable& table) {
  const CampaignPlan plan = Campaign::Plan(table);
  // JSON wins when both forms are asked for; plain text is the default.
  if (opt.json) std::printf("%s\n", Campaign::Json(table, plan).dump(-1).c_str());
  else if (opt.csv) std::fputs(Campaign::Csv(plan).c_str(), stdout);
  else std::fputs(Campaign::Text(table, plan).c_str(), stdout);
}

}  // namespace

// Picks one of four runs, in this order: one shard, a merge of shard files, a whole campaign, or
// pushes of a single subject on one level. Each gives 2 when it fails, after breaking off the bar
// so that the message gets its own line.
int ToolModes::Simulate(const Options& opt) {
  std::unique_ptr<ScratchDir> scratch;
  if (!PrepareDataDir("", scratch)) return 1;
  SimulationRequest request;
  request.level = opt.level.value_or(0);
  request.vehicle = opt.vehicle.value_or(0);
  request.pose = opt.pose.value_or(0);
  request.pushes = opt.pushes.value_or(15);
  request.chargeMin = opt.chargeMin;
  request.chargeMax = opt.chargeMax;
  request.seed = opt.seed.value_or(0);
  request.fps = opt.fps.value_or(60);
  // The number of jobs changes only how long the run takes, so all processors are used unless told
  // otherwise.
  request.jobs = opt.jobs.value_or(Simulator::Processors());
  // A bar for runs long enough to wait for.
  const bool bar = opt.campaign || request.pushes >= 10;
  ProgressBar progressBar(opt.campaign ? "pairs" : "pushes");
  auto progress = [&](int done, int total) {
    if (bar) progressBar.Show(done, total);
  };
  if (!opt.mergeFiles.empty() || opt.shards) {
    CampaignTable table;
    std::string error;
    nlohmann::ordered_json shard;
    // A shard count takes precedence over files to merge. Merging plays nothing and so reports no
    // progress.
    const bool ok = opt.shards ? Sweep::Shard(request, opt.shard, opt.shards, shard, error, progress)
                               : Sweep::Merge(opt.mergeFiles, table, error);
    if (!ok) {
      progressBar.Break();
      std::fprintf(stderr, "hurtle simulate: %s\n", error.c_str());
      Log::CloseFile();
      return 2;
    }
    // The shard is the only thing this mode prints to standard output, so redirecting it gives a
    // file that Merge can read.
    if (opt.shards) std::printf("%s\n", shard.dump(-1).c_str());
    else PrintCampaign(opt, table);
    Log::CloseFile();
    return 0;
  }
  if (opt.campaign) {
    CampaignTable table;
    std::string error;
    if (!Campaign::Measure(request, table, error, progress)) {
      progressBar.Break();
      std::fprintf(stderr, "hurtle simulate: %s\n", error.c_str());
      Log::CloseFile();
      return 2;
    }
    PrintCampaign(opt, table);
    Log::CloseFile();
    return 0;
  }
  std::vector<SimulatedPush> pushes;
  std::vector<std::string> items;
  std::string error;
  if (!Simulator::Run(request, pushes, error, progress, &items)) {
    progressBar.Break();
    std::fprintf(stderr, "hurtle simulate: %s\n", error.c_str());
    Log::CloseFile();
    return 2;
  }
  SimulationReport report(request, pushes, items);
  // Bytes that are not valid UTF-8, in an item's name for instance, are replaced; the default
  // handler would throw.
  if (opt.json) std::printf("%s\n", report.Json().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
  else if (opt.csv) std::fputs(report.Csv().c_str(), stdout);
  else std::fputs(report.Text().c_str(), stdout);
  Log::CloseFile();
  return 0;
}

int ToolModes::LevelScreenshot(const Options& opt) {
  // Progress and the network are left alone: the picture needs neither. The maker's line per tile
  // goes to the log file; the terminal gets a bar, and the warnings and errors that say why a
  // picture could not be made.
  Log::SetStderr(false);
  // The sink stays registered until it is removed, so the failure path below and the normal end
  // both remove it.
  const int sink = Log::AddSink([](LogLevel level, std::string_view text) {
    if (level >= LogLevel::Warning)
      std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  });
  HostOptions ho;
  // The store lives in memory, so the run does not touch the player's saved progress.
  ho.inMemoryStore = true;
  ho.scriptedServices = true;
  std::string error;
  auto host = GameHost::Create(ho, error);
  if (!host) {
    Log::RemoveSink(sink);
    std::fprintf(stderr, "hurtle: %s\n", error.c_str());
    return 1;
  }
  host->Frame(0);
  ProgressBar bar("tiles");
  // The leading colons are needed: inside this class the plain name means this method, not the
  // picture maker.
  const int resolution = ::LevelScreenshot::ResolutionFor(opt.screenshotScale.value_or(1));
  // The level is read without a check, so the caller must have set it.
  const bool ok = ::LevelScreenshot::Take(host->scene(), *opt.screenshotLevel, opt.screenshotFile, error, resolution,
                                          [&](int done, int total) { bar.Show(done, total); });
  bar.Break();
  Log::RemoveSink(sink);
  if (!ok) {
    std::fprintf(stderr, "hurtle: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
