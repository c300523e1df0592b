/*
 * Films the push of a replay into a video file, and runs that same work in a child process for
 * callers that must not wait. Export steps the replay on the calling thread, reads back a picture
 * whenever the clip's clock calls for one, and queues it with the sound captured since the last; a
 * second thread feeds the encoder that Load takes from the module. The encoder belongs to that
 * thread from the first picture until Stop has joined it, and only then may Finish be called.
 * ClipJob starts the program again with --export-clip and follows it through its progress text and
 * exit status, so its state moves on only when it is polled.
 */
#include "app/ClipExport.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <deque>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

#include "app/ClipEncoder.h"
#include "app/Driver.h"
#include "app/DriverSession.h"
#include "app/GameHost.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

using namespace hurtle;

namespace {

constexpr int kSampleRate = ClipEncoder::kSampleRate;

// Only the end of `s` is lowercased, so `tail` must be given in lower case: "PUSH.WEBM" matches
// ".webm".
bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  if (s.size() < t.size()) return false;
  std::string end = s.substr(s.size() - t.size());
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end == t;
}

// The encoder on a thread of its own, a few pictures behind the game: drawing the next frame and
// encoding the last one take about as long, so side by side a clip is made in half the time.
class EncoderThread {
 public:
  explicit EncoderThread(ClipEncoder& encoder) : encoder_(encoder), thread_([this] { Work(); }) {}
  ~EncoderThread() { Stop(); }

  /// False once the encoder has failed (its reason in error()).
  bool Add(std::vector<std::uint8_t>&& rgba, std::vector<float>&& sound) {
    std::unique_lock lock(mutex_);
    // Waiting here keeps the game from running ahead of a slow encoder: four queued pictures of
    // 1280 by 720 take about 14.7 MB. A failure also ends the wait, as nothing would empty the
    // queue any more.
    changed_.wait(lock, [this] { return queue_.size() < kQueued || failed_; });
    if (failed_) return false;
    queue_.push_back({std::move(rgba), std::move(sound)});
    changed_.notify_all();
    return true;
  }
  /// Waits until everything given was encoded; false when something failed.
  bool Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    // Export calls this and the destructor calls it again; joinable makes the second call
    // harmless. After the join failed_ can be read without the lock.
    if (thread_.joinable()) thread_.join();
    return !failed_;
  }
  const std::string& error() const { return error_; }

 private:
  static constexpr std::size_t kQueued = 4;
  struct Piece {
    std::vector<std::uint8_t> rgba;
    std::vector<float> sound;
  };
  void Work() {
    for (;;) {
      Piece piece;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        // The queue is checked rather than stopping_, so pictures still waiting at Stop are
        // encoded before the thread ends.
        if (queue_.empty()) return;
        piece = std::move(queue_.front());
        queue_.pop_front();
      }
      // Room is announced and the encoding done outside the lock, so Add can queue the next
      // picture meanwhile.
      changed_.notify_all();
      std::string error;
      if (!encoder_.AddPicture(piece.rgba, error) || !encoder_.AddSound(piece.sound, error)) {
        std::lock_guard lock(mutex_);
        failed_ = true;
        error_ = error;
        queue_.clear();
        changed_.notify_all();
        return;
      }
    }
  }

  ClipEncoder& encoder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> queue_;
  bool stopping_ = false, failed_ = false;
  std::string error_;
  // Declared last because the thread starts in the constructor and uses the members above, which
  // must exist by then.
  std::thread thread_;
};

}  // namespace

std::unique_ptr<ClipEncoder> ClipEncoder::Load(std::string& error) {
  // Loaded once and kept: the encoders it makes are used after Load returns.
  static void* module = nullptr;
  static std::string why;
  // A failure is remembered in `why` and not tried again, so later calls give the same reason
  // until the program restarts.
  if (!module && why.empty()) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    // Installed beside the program's folder as the layout says; in the build tree beside the program.
    for (const std::filesystem::path& file : {program / HURTLE_CLIP_MODULE_FROM_BINDIR, program / "hurtle-clip-encoder.so"}) {
      if (!std::filesystem::exists(file, ec)) continue;
      // RTLD_NOW makes unresolved symbols fail here, with a message, instead of in the middle of a
      // clip.
      module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module) break;
      why = std::string("the clip encoder did not load: ") + dlerror();
    }
    if (!module && why.empty()) why = "the clip encoder (hurtle-clip-encoder.so) is not installed beside the program";
  }
  if (!module) {
    error = why;
    return nullptr;
  }
  using Make = ClipEncoder* (*)();
  auto make = reinterpret_cast<Make>(dlsym(module, kEntryPoint));
  if (!make) {
    error = "the clip encoder module has no entry point";
    return nullptr;
  }
  return std::unique_ptr<ClipEncoder>(make());
}

bool ClipExport::KnownExtension(const std::string& path) { return EndsWith(path, ".webm") || EndsWith(path, ".mp4"); }

std::string ClipExport::NewClipFile() {
  std::string dir;
  // A relative XDG_VIDEOS_DIR is passed over in favour of HOME.
  if (const char* xdg = std::getenv("XDG_VIDEOS_DIR"); xdg && xdg[0] == '/') dir = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) dir = std::string(home) + "/Videos";
  else return {};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir)) return {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
  std::string file = dir + "/hurtle-" + stamp + ".webm";
  // A second clip within the same second gets "-2" before the extension, the next "-3".
  for (int n = 2; std::filesystem::exists(file) && n < 1000; ++n)
    file = dir + "/hurtle-" + stamp + "-" + std::to_string(n) + ".webm";
  return file;
}

bool ClipExport::Export(const ReplayFile& replay, const std::string& path, const ClipSettings& settings,
                        ClipResult& result, std::string& error) {
  result = ClipResult();
  if (!KnownExtension(path)) {
    error = path + ": a clip is a .webm or an .mp4 file";
    return false;
  }
  const double fps = settings.fps > 0 ? settings.fps : replay.fps;
  const double speed = settings.speed > 0 ? settings.speed : 1;
  ReplayRun::Options options;
  options.offscreenWidth = settings.width;
  options.offscreenHeight = settings.height;
  ReplayOutcome outcome;
  std::unique_ptr<ReplayRun> run = ReplayRun::Start(replay, options, outcome);
  if (!run) {
    error = "the replay does not play: " + outcome.message;
    return false;
  }
  // Destroys the run, so host and audio dangle afterwards and the caller must return at once.
  // Removing the file while the encoder has it open works on Linux: what is still written goes to
  // the unlinked file.
  auto failed = [&](const std::string& why) {
    error = why;
    run.reset();
    std::remove(path.c_str());
    return false;
  };
  // Up to the push as fast as it goes: only the push is filmed.
  if (run->frame() < replay.watchFrom && !run->RunTo(replay.watchFrom, outcome))
    return failed("the replay ended before its push: " + outcome.message);

  GameHost& host = run->session().host();
  auto* audio = dynamic_cast<HeadlessAudioBackend*>(&AudioService::Of(host.scene())->backend());
  if (!audio || !host.renderer()) return failed("the replay has no off-screen picture or sound to film");
  // Captured at the rate that, played at 48 kHz, gives the sound at the clip's speed.
  audio->StartCapture(static_cast<int>(std::lround(kSampleRate / speed)));

  {
    std::unique_ptr<ClipEncoder> made = ClipEncoder::Load(error);
    if (!made) return failed(error);
    ClipEncoder& encoder = *made;
    if (!encoder.Open(path, EndsWith(path, ".webm"), settings.width, settings.height, fps, error)) return failed(error);
    const std::int64_t first = run->frame(), total = std::max<std::int64_t>(1, replay.frames - first);
    const double gamePerPicture = speed / fps;  // game seconds between two pictures of the clip
    double played = 0;                          // game seconds since the push's first frame
    bool more = true;
    int w = 0, h = 0;
    EncoderThread encoding(encoder);
    for (std::int64_t picture = 0; more; ++picture) {
      // Computed from the picture's number, so rounding does not add up over a long clip. At speed
      // 0.5 with clip and replay both at 60 fps, pictures are due every 1/120 s and a frame lasts
      // 1/60 s, so pictures 1 and 2 both show the first frame stepped to. The 1e-9 keeps rounding
      // from forcing an extra step.
      const double due = static_cast<double>(picture) * gamePerPicture;
      while (more && played + 1e-9 < due) {
        // A step may run several frames (a replayed click runs its own) or none (at the end).
        const std::int64_t before = run->frame();
        const double length = run->frameSeconds();
        more = run->Step(outcome);
        played += static_cast<double>(run->frame() - before) * length;
      }
      if (!more && outcome.result == ReplayOutcome::Result::Stopped && outcome.frames < replay.frames)
        return failed("the replay stopped early: " + outcome.message);
      if (played + 1e-9 < due) break;  // the push ended before this picture was due
      std::vector<std::uint8_t> rgba;
      // AddPicture takes the row length and height from its own settings, so a buffer of another
      // size must not reach it.
      if (!host.renderer()->target().ReadPixels(rgba, w, h) || w != settings.width || h != settings.height)
        return failed("the off-screen picture could not be read");
      std::vector<float> sound = audio->TakeCaptured();
      for (float& v : sound) v = std::clamp(v, -1.f, 1.f);  // many sounds at once must not wrap round
      if (!encoding.Add(std::move(rgba), std::move(sound))) return failed(encoding.error());
      if (settings.progress) settings.progress(std::min(run->frame() - first, total), total);
    }
    // Finish uses the same encoder from this thread, so the worker must have ended first.
    if (!encoding.Stop()) return failed(encoding.error());
    if (!encoder.Finish(error)) return failed(error);
    result.videoFrames = encoder.pictures();
    result.seconds = static_cast<double>(result.videoFrames) / fps;
  }
  return true;
}

ClipJob::~ClipJob() {
  // Also guards kill, for which a pid of 0 would mean the whole process group.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Waiting for the child to end ensures it is no longer writing when its file is removed.
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  close(progress_);
  std::error_code ec;
  std::filesystem::remove(file_, ec);
}

bool ClipJob::Start(const std::string& replayPath, const std::string& clipFile, std::string& error) {
  if (pid_ > 0) {
    error = "a clip is being made already";
    return false;
  }
  // Its report and progress bar go to a file in memory that we read as it grows (not a pipe, so
  // that it can go on writing after we stop reading: Detach).
  const int progress = memfd_create("hurtle-clip", MFD_CLOEXEC);
  if (progress < 0) {
    error = "the export did not start";
    return false;
  }
  std::vector<std::string> args = {program_, "--export-clip", replayPath, clipFile};
  std::vector<char*> argv;
  // argv points into the strings of `args`, which must not change until the spawn is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, progress, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    close(progress);
    error = "the export did not start";
    return false;
  }
  pid_ = pid;
  progress_ = progress;
  read_ = 0;
  percent_ = 0;
  replay_ = replayPath;
  file_ = clipFile;
  tail_.clear();
  return true;
}

ClipJob::State ClipJob::Poll() {
  if (pid_ <= 0) return State::Idle;
  char buffer[4096];
  // The child's stderr shares this descriptor's file offset, so pread with an offset of our own
  // leaves the child's writing position alone.
  for (ssize_t n; (n = pread(progress_, buffer, sizeof buffer, read_)) > 0; read_ += n) {
    tail_.append(buffer, static_cast<std::size_t>(n));
    // The bar's last "NN%" is how far it got.
    if (const std::size_t sign = tail_.rfind('%'); sign != std::string::npos) {
      std::size_t start = sign;
      while (start > 0 && std::isdigit(static_cast<unsigned char>(tail_[start - 1]))) --start;
      if (start < sign) percent_ = std::clamp(std::atoi(tail_.c_str() + start), 0, 100);
    }
    // The end of the text is kept so that a number split between two reads is still found whole.
    if (tail_.size() > 256) tail_.erase(0, tail_.size() - 256);
  }
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return State::Running;
  // Clearing the pid makes the result a one-time answer: the next Poll returns Idle.
  pid_ = 0;
  close(progress_);
  progress_ = -1;
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (ok) percent_ = 100;
  return ok ? State::Saved : State::Failed;
}

ClipJob::State ClipJob::Finish() {
  State state = Poll();
  while (state == State::Running) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state = Poll();
  }
  return state;
}

bool ClipJob::Detach() {
  if (pid_ <= 0) return false;
  close(progress_);
  progress_ = -1;
  // Forgetting the pid keeps the destructor from stopping the child and deleting its clip.
  pid_ = 0;
  return true;
}

std::string ClipJob::StartInVideos(const std::string& replayPath) {
  if (running()) return "A clip is being made already";
  const std::string clipFile = ClipExport::NewClipFile();
  if (replayPath.empty() || clipFile.empty()) return "The clip could not be saved: there is no videos folder";
  std::string error;
  if (!Start(replayPath, clipFile, error)) return "The clip could not be saved: " + error;
  told_ = 0;
  return "Exporting the clip to " + clipFile;
}

std::string ClipJob::PollNotice(bool* ended) {
  const State state = Poll();
  if (ended) *ended = state == State::Saved || state == State::Failed;
  if (state == State::Saved) return "Clip saved: " + file_;
  if (state == State::Failed) return "The clip could not be saved";
  // Speaks when a new tenth is reached: after a notice at 29, 37 gives the next, and then nothing
  // until 40. At 100 it stays quiet, leaving the word to the saved or failed notice.
  if (state == State::Running && percent_ / 10 > told_ / 10 && percent_ < 100) {
    told_ = percent_;
    return fmt::format("Exporting the clip: {}%", percent_);
  }
  return {};
}
