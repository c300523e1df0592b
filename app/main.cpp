// The hurtle program: the game in a window, one push headless, and the tool commands.
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <future>
#include <string>
#include <vector>
#include <tuple>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/DesktopKeys.h"
#include "Scripts/Menu/DeveloperMode.h"
#include "Scripts/Menu/ReplaysMenu.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/Menu/TitleScreen.h"
#include "Scripts/AdvertisingAndBonuses/AnalyticsReport.h"
#include "app/GameHost.h"
#include "app/HeadlessPush.h"
#include "app/InstanceLock.h"
#include "app/LibraryMessages.h"
#include "app/FrameClock.h"
#include "app/Options.h"
#include "app/Registration.h"
#include "app/ReplayFile.h"
#include "app/ClipExport.h"
#include "app/ReplayLibrary.h"
#include "app/StartupTimer.h"
#include "app/ToolModes.h"
#include "app/WindowRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/services/DesktopNotificationService.h"
#include "platform/services/LibnotifyBackEnd.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/RenderTestScene.h"

#ifndef HURTLE_VERSION
#define HURTLE_VERSION "0.0.0"
#endif

using namespace hurtle;

namespace {

int CheckAssets() {
  LoadProjectSettings();
  RegisterAllTypes(TypeRegistry::Get());
  std::string error;
  int n = Resources::CheckAll(error);
  if (n < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("assets OK: %d files checked in %s\n", n, Paths::AssetsDir().c_str());
  return 0;
}

int DeliverNotifications() {
  auto store = SettingsStore::Open(SettingsStore::DefaultPath());
  int n = DesktopNotificationService::DeliverDueNotifications(*store);
  std::printf("%d notification%s delivered\n", n, n == 1 ? "" : "s");
  return 0;
}

int HeadlessRun(const Options& opt) {
  HostOptions ho;
  ho.developer = opt.developer;
  std::string error;
  auto host = GameHost::Create(ho, error);
  if (!host) {
    std::fprintf(stderr, "hurtle: %s\n", error.c_str());
    return 1;
  }
  PushRequest request;
  request.level = opt.level.value_or(0);
  request.vehicle = opt.vehicle.value_or(-1);
  request.pose = opt.pose.value_or(-1);
  request.charge = opt.charge.value_or(0.7f);
  if (!ChooseLevelAndSubject(*host, request, /*anyLevel=*/false, error)) {
    std::fprintf(stderr, "hurtle: %s\n", error.c_str());
    return 2;
  }
  GameManager* gm = host->game();
  std::printf("Hurtle %s: level %d, vehicle %d pose %d, charge %.2f, seed %llu\n", HURTLE_VERSION, request.level, gm->currentVehicleIndex, gm->currentPoseIndex,
              request.charge, static_cast<unsigned long long>(Random::CurrentSeed()));
  PushResult result = PlayPush(*host, request);
  std::printf("%s\n", Describe(result).c_str());
  return 0;
}

// F5: the last push as a replay under the data directory; says where on standard output. The
// file's name, or empty when it could not be saved.
std::string SaveLastPush(const WindowRecorder& recorder, GameHost& host) {
  if (recorder.stopped()) {
    DesktopKeys::Notify(host.scene(), "The replay could not be saved: the recording stopped at its limit");
    return {};
  }
  const std::string folder = Paths::DataDir() + "/replays";
  if (!Paths::EnsureDir(folder)) return {};
  std::string stamp = Services::Clock().Now().ToText().substr(0, 19);
  for (char& c : stamp)
    if (c == ':') c = '-';
  const std::string file = folder + "/push-" + stamp + ".replay";
  std::string error;
  if (!recorder.Snapshot(host, /*lastPushOnly=*/true).Save(file, error)) {
    Log::Error("the last push was not saved as a replay: {}", error);
    DesktopKeys::Notify(host.scene(), "The replay could not be saved: " + error);
    return {};
  }
  Log::Info("the last push was saved as a replay: {}", file);
  DesktopKeys::Notify(host.scene(), "Replay saved: " + file);
  std::printf("Saved the last push as a replay: %s\nWatch it with: hurtle --replay %s --window\n", file.c_str(),
              file.c_str());
  std::fflush(stdout);
  return file;
}

// The push whose results just opened, into the kept replays (written on a thread of its own); its
// file once written, or empty.
std::shared_future<std::string> KeepPush(ReplayLibrary& library, const WindowRecorder& recorder, GameHost& host, SceneObject& results) {
  GameManager* gm = host.game();
  const StatisticMenu* menu = results.GetComponent<StatisticMenu>();
  if (!gm || !menu || recorder.stopped()) {
    std::promise<std::string> none;
    none.set_value({});
    return none.get_future().share();
  }
  KeptReplay about;
  std::string stamp = Services::Clock().Now().ToText().substr(0, 19);
  for (char& c : stamp)
    if (c == ':') c = '-';
  about.date = stamp;
  about.level = std::max(0, gm->currentLevelIndex);
  about.vehicle = std::max(0, gm->currentVehicleIndex);
  about.coins = std::max(0, gm->coinsAmountForAdsRewardedX2);  // the push's sum, as the window shows it
  about.best = menu->lastNewRecords.coins;
  return library.KeepLater(recorder.SnapshotLater(host, /*lastPushOnly=*/true), about);
}

// The results window's Replay: the push plays again in a game of its own, in another process on a
// scratch directory, so nothing it does reaches this game's progress; this game waits behind it.
void WatchAgain(const std::string& file, GameHost& host) {
  // The viewer's window takes the size the push was played at, from the file.
  std::vector<std::string> args = {"/proc/self/exe", "--replay", file, "--window"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    Log::Error("the replay viewer did not start");
    DesktopKeys::Notify(host.scene(), "The replay could not be shown");
    return;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// The folder for what the game can make again (rasterized pictures): under --data-dir when given,
// else $XDG_CACHE_HOME/hurtle (when absolute) or ~/.cache/hurtle; empty when there is no home.
std::string CacheFolder(const Options& opt) {
  if (!opt.dataDir.empty()) return opt.dataDir + "/cache";
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/hurtle";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.cache/hurtle";
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
    return std::string(pw->pw_dir) + "/.cache/hurtle";
  return {};
}

// Ctrl-C or a polite kill ends the window game as closing the window does (so --record saves).
void RequestQuit(int) { Services::Quit().Request(); }

int WindowRun(const Options& opt) {
  // Always recording: F5 saves the last push, --record the whole session at the end.
  WindowRecorder recorder;
  const std::uint64_t seed = opt.seed.value_or(0);
  HostOptions ho;
  ho.window = true;
  ho.developer = opt.developer;
  ho.fullscreen = opt.fullscreen;
  if (opt.windowSize) std::tie(ho.width, ho.height) = *opt.windowSize;
  if (const std::string cache = CacheFolder(opt); !cache.empty()) ho.pictureCache = cache + "/pictures";
  ho.titleScreen = !opt.level && !opt.vehicle && !opt.pose;  // as below
  FrameClock* clock = nullptr;
  ho.servicesInstalled = [&recorder, &clock, seed, developer = opt.developer] {
    // The desktop services again, with a clock that reads the machine's once a frame (see FrameClock).
    ServiceSet set = Services::Desktop(SettingsStore::Current(), /*headless=*/false);
    auto frameClock = std::make_unique<FrameClock>(std::move(set.clock));
    clock = frameClock.get();
    set.clock = std::move(frameClock);
    Services::Install(recorder.Record(std::move(set)));
    recorder.Begin(seed, 60, developer);
  };
  std::string error;
  auto host = GameHost::Create(ho, error);
  if (!host) {
    if (error.rfind(GameHost::kNoWindow, 0) != 0) {
      std::fprintf(stderr, "hurtle: %s\n", error.c_str());
      return 1;
    }
    const std::string why = error.substr(std::string(GameHost::kNoWindow).size());
    if (opt.startupReport) {
      std::fprintf(stderr, "hurtle: --startup-report needs a display: %s\n", why.c_str());
      return 1;
    }
    std::printf("No display could be opened (%s); playing one push headless instead.\n", why.c_str());
    return HeadlessRun(opt);
  }
  if (opt.level || opt.vehicle || opt.pose) {
    PushRequest request;
    request.level = opt.level.value_or(0);
    request.vehicle = opt.developer ? opt.vehicle.value_or(-1) : -1;
    request.pose = opt.developer ? opt.pose.value_or(-1) : -1;
    if ((opt.vehicle || opt.pose) && !opt.developer)
      std::fprintf(stderr, "hurtle: --vehicle and --pose need --developer in a window; the vehicle menu offers what was bought\n");
    if (!ChooseLevelAndSubject(*host, request, /*anyLevel=*/false, error)) {
      std::fprintf(stderr, "hurtle: %s\n", error.c_str());
      return 2;
    }
    recorder.NoteChoice(*host, request.level, request.vehicle, request.pose, /*anyLevel=*/false);
  } else {
    // The player's own start: the front cover over the levels menu, taken away by Play.
    TitleScreen::ShowIn(host->scene());
  }
  // Every finished push is kept (the last ones, and each level's best by coins).
  ReplayLibrary library(Paths::DataDir() + "/replays");
  std::shared_future<std::string> lastKept;
  bool resultsShown = false;
  bool watch = false;
  std::string watchKept;  // a file the Replays window asked to watch
  ReplaysMenu::Source = [&library] { return library.Rows(); };
  ReplaysMenu::WatchKept = [&watchKept](const std::string& id) { watchKept = id; };
  // A kept push into a clip, made by another hurtle while the game goes on; notices tell how far.
  ClipJob clip;
  ReplaysMenu::ExportKept = [&clip, &host](const std::string& id) { DesktopKeys::Notify(host->scene(), clip.StartInVideos(id)); };
  ReplaysMenu::ExportPercent = [&clip](const std::string& id) { return clip.PercentOf(id); };
  ReplaysMenu::DeleteKept = [&library](const std::string& id) { library.Delete(id); };
  const CallbackId watchListener = StatisticMenu::OnWatchAgain.Add([&watch] { watch = true; });
  std::signal(SIGINT, RequestQuit);
  std::signal(SIGTERM, RequestQuit);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool firstFrame = true;
  while (!host->quitRequested()) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (dt > 0.1) dt = 0.1;  // a stall (a dragged window) must not fling the ragdoll
    // Keys read between the two halves of the frame: after the events arrive, before they clear.
    host->PumpEvents();
    Input& input = host->input();
    const bool save = input.GetKeyDown("F5");
    if (clock) clock->Tick();
    recorder.BeforeFrame(*host, dt);
    host->RunFrame(dt);
    if (firstFrame) {
      firstFrame = false;
      StartupTimer::Mark("first frame");
      Log::Info("{}", StartupTimer::Report());
      if (opt.startupReport) {
        std::printf("%s\n", StartupTimer::Report().c_str());
        std::fflush(stdout);  // now, not after the game is torn down: a reader times the start by it
        break;
      }
    }
    if (save) SaveLastPush(recorder, *host);  // after the frame, so the saved end is the state it left
    if (const std::string notice = clip.PollNotice(); !notice.empty()) DesktopKeys::Notify(host->scene(), notice);
    if (GameManager* gm = host->game()) {
      SceneObject* canvas = gm->_canvasStatisticMenu.get();
      const bool shown = canvas && canvas->activeInHierarchy();
      if (shown && !resultsShown) lastKept = KeepPush(library, recorder, *host, *canvas);
      resultsShown = shown;
    }
    if (watch) {
      watch = false;
      std::string file = lastKept.valid() ? lastKept.get() : std::string();
      if (file.empty()) file = SaveLastPush(recorder, *host);
      if (!file.empty()) WatchAgain(file, *host);
      last = Clock::now();
    }
    if (!watchKept.empty()) {
      WatchAgain(watchKept, *host);
      watchKept.clear();
      last = Clock::now();  // the time spent watching is not a frame of this game
    }
  }
  StatisticMenu::OnWatchAgain.Remove(watchListener);
  ReplaysMenu::Source = {};
  ReplaysMenu::WatchKept = ReplaysMenu::ExportKept = ReplaysMenu::DeleteKept = {};
  ReplaysMenu::ExportPercent = {};
  // A clip still being made is finished by its own process after the game has closed.
  if (clip.Detach()) Log::Info("the clip goes on being made: {}", clip.file());
  if (!opt.recordFile.empty()) {
    if (!recorder.Snapshot(*host, /*lastPushOnly=*/false).Save(opt.recordFile, error)) {
      std::fprintf(stderr, "hurtle: the recording was not saved: %s\n", error.c_str());
      return 1;
    }
    std::printf("Recorded the session: %s\n", opt.recordFile.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  StartupTimer::Mark("main");
  LibraryMessages::Route();
  Options opt;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
    std::fprintf(stderr, "hurtle: %s\n", error.c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("hurtle %s\n", HURTLE_VERSION);
    return 0;
  }
  if (!opt.assetsDir.empty()) Paths::SetAssetsDir(opt.assetsDir);
  // The tool runs choose their own data directory (a scratch one unless told) and log handling.
  if (opt.simulate) return ToolModes::Simulate(opt);
  if (!opt.replayFile.empty()) return ToolModes::Replay(opt);
  if (!opt.clipReplay.empty()) return ToolModes::ExportClip(opt);
  if (opt.drive) return ToolModes::Drive(opt);
  if (!opt.dataDir.empty()) Paths::SetDataRoot(opt.dataDir);
  if (const std::string problem = Paths::HomeProblem(); !problem.empty()) {
    std::fprintf(stderr, "hurtle: %s\n", problem.c_str());
    return 1;
  }
  Random::Seed(opt.seed.value_or(0));
  if (Paths::EnsureDir(Paths::StateDir())) Log::OpenFile(Paths::StateDir() + "/hurtle.log");
  DeveloperMode::Set(opt.developer);

  if (opt.checkAssets) return CheckAssets();
  if (opt.deliverNotifications) return DeliverNotifications();
  if (!opt.renderTest.empty()) return RenderTestScene(opt.renderTest, 1280, 720) ? 0 : 1;
  if (opt.analyticsReport) return AnalyticsReport::Print(AnalyticsReport::DefaultFile(), stdout);
  if (opt.screenshotLevel) return ToolModes::LevelScreenshot(opt);
  // The game's own runs: one per data folder, held until the process ends.
  bool heldElsewhere = false;
  const auto lock = InstanceLock::Take(Paths::DataDir(), error, &heldElsewhere);
  if (!lock && !heldElsewhere) {
    // No folder to lock is no folder to save in either: the game says so in its window.
    Log::Warning("{}", error);
  } else if (!lock) {
    std::fprintf(stderr, "hurtle: %s\n", error.c_str());
    if (!opt.headless && LibnotifyBackEnd::SessionBusPresent()) {
      Notification n;
      n.title = "Hurtle is already running";
      n.text = error;
      LibnotifyBackEnd(std::string("Hurtle")).Show(n);  // shown before the back end stops
    }
    return 1;
  }
  if (opt.headless) return HeadlessRun(opt);
  return WindowRun(opt);
}
