#include "app/ClipExport.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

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

constexpr int kSampleRate = 48000;

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  if (s.size() < t.size()) return false;
  std::string end = s.substr(s.size() - t.size());
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end == t;
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// One video file being written: a video and a mono audio stream.
class Encoder {
 public:
  ~Encoder() { Close(); }

  bool Open(const std::string& path, int width, int height, double fps, std::string& error) {
    const bool webm = EndsWith(path, ".webm");
    int rc = avformat_alloc_output_context2(&format_, nullptr, webm ? "webm" : "mp4", path.c_str());
    if (rc < 0 || !format_) return Fail(error, "no muxer for " + path, rc);

    const AVCodec* vcodec = avcodec_find_encoder_by_name(webm ? "libvpx-vp9" : "libx264");
    if (!vcodec) {
      error = std::string("this FFmpeg has no ") + (webm ? "VP9 (libvpx-vp9)" : "H.264 (libx264)") + " encoder";
      return false;
    }
    video_ = avcodec_alloc_context3(vcodec);
    const AVRational rate = av_d2q(fps, 100000);
    video_->width = width;
    video_->height = height;
    video_->time_base = av_inv_q(rate);
    video_->framerate = rate;
    video_->pix_fmt = AV_PIX_FMT_YUV420P;
    video_->gop_size = static_cast<int>(std::lround(fps * 2));
    video_->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (webm) {
      // Real-time settings: a clip of a push is quick to make and small enough to share.
      av_opt_set(video_->priv_data, "deadline", "realtime", 0);
      av_opt_set_int(video_->priv_data, "cpu-used", 8, 0);
      av_opt_set_int(video_->priv_data, "row-mt", 1, 0);
      av_opt_set_int(video_->priv_data, "crf", 32, 0);
      video_->bit_rate = 0;
    } else {
      av_opt_set(video_->priv_data, "preset", "veryfast", 0);
      av_opt_set(video_->priv_data, "crf", "23", 0);
    }
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(video_, vcodec, nullptr)) < 0) return Fail(error, "the video encoder did not open", rc);
    vstream_ = avformat_new_stream(format_, nullptr);
    avcodec_parameters_from_context(vstream_->codecpar, video_);
    vstream_->time_base = video_->time_base;
    vstream_->avg_frame_rate = rate;

    const AVCodec* acodec = avcodec_find_encoder_by_name(webm ? "libopus" : "aac");
    if (!acodec) {
      error = std::string("this FFmpeg has no ") + (webm ? "Opus (libopus)" : "AAC") + " encoder";
      return false;
    }
    audio_ = avcodec_alloc_context3(acodec);
    audio_->sample_rate = kSampleRate;
    av_channel_layout_default(&audio_->ch_layout, 1);
    audio_->sample_fmt = acodec->sample_fmts ? acodec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    for (const AVSampleFormat* f = acodec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
      if (*f == AV_SAMPLE_FMT_FLT || *f == AV_SAMPLE_FMT_FLTP) audio_->sample_fmt = *f;
    audio_->bit_rate = 96000;
    audio_->time_base = AVRational{1, kSampleRate};
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(audio_, acodec, nullptr)) < 0) return Fail(error, "the audio encoder did not open", rc);
    astream_ = avformat_new_stream(format_, nullptr);
    avcodec_parameters_from_context(astream_->codecpar, audio_);
    astream_->time_base = audio_->time_base;

    AVChannelLayout mono;
    av_channel_layout_default(&mono, 1);
    if ((rc = swr_alloc_set_opts2(&resample_, &audio_->ch_layout, audio_->sample_fmt, kSampleRate, &mono,
                                  AV_SAMPLE_FMT_FLT, kSampleRate, 0, nullptr)) < 0 ||
        (rc = swr_init(resample_)) < 0)
      return Fail(error, "the sound converter did not start", rc);
    fifo_ = av_audio_fifo_alloc(audio_->sample_fmt, 1, kSampleRate);
    scale_ = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                            nullptr, nullptr);
    frame_ = av_frame_alloc();
    frame_->format = video_->pix_fmt;
    frame_->width = width;
    frame_->height = height;
    if (!fifo_ || !scale_ || !frame_ || av_frame_get_buffer(frame_, 0) < 0) {
      error = "out of memory for the clip's frames";
      return false;
    }
    packet_ = av_packet_alloc();

    if (!(format_->oformat->flags & AVFMT_NOFILE) && (rc = avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
      return Fail(error, "cannot write " + path, rc);
    opened_ = true;
    if ((rc = avformat_write_header(format_, nullptr)) < 0) return Fail(error, "cannot write the header", rc);
    return true;
  }

  /// One picture, RGBA rows top to bottom, of the size given to Open.
  bool AddPicture(const std::vector<std::uint8_t>& rgba, std::string& error) {
    int rc = av_frame_make_writable(frame_);
    if (rc < 0) return Fail(error, "the frame is busy", rc);
    const std::uint8_t* src[1] = {rgba.data()};
    const int stride[1] = {video_->width * 4};
    sws_scale(scale_, src, stride, 0, video_->height, frame_->data, frame_->linesize);
    frame_->pts = pictures_++;
    return Send(video_, vstream_, frame_, error);
  }

  /// Mono samples at 48 kHz that follow the ones given before.
  bool AddSound(const std::vector<float>& samples, std::string& error) {
    if (samples.empty()) return true;
    const int n = static_cast<int>(samples.size());
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(n) * 4 + 64);
    std::uint8_t* out[1] = {converted.data()};
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples.data())};
    const int got = swr_convert(resample_, out, n, in, n);
    if (got < 0) return Fail(error, "the sound did not convert", got);
    void* planes[1] = {converted.data()};
    av_audio_fifo_write(fifo_, planes, got);
    return Drain(false, error);
  }

  bool Finish(std::string& error) {
    if (!Drain(true, error)) return false;
    if (!Send(video_, vstream_, nullptr, error) || !Send(audio_, astream_, nullptr, error)) return false;
    const int rc = av_write_trailer(format_);
    if (rc < 0) return Fail(error, "cannot finish the file", rc);
    return true;
  }

  std::int64_t pictures() const { return pictures_; }

 private:
  bool Fail(std::string& error, const std::string& what, int code) {
    error = code < 0 ? what + ": " + AvError(code) : what;
    return false;
  }

  // Whole encoder frames out of the sound waiting; at the end the rest, as a shorter last frame.
  bool Drain(bool all, std::string& error) {
    const int size = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    while (av_audio_fifo_size(fifo_) >= size || (all && av_audio_fifo_size(fifo_) > 0)) {
      const int n = std::min(size, av_audio_fifo_size(fifo_));
      AVFrame* f = av_frame_alloc();
      f->nb_samples = n;
      f->format = audio_->sample_fmt;
      f->sample_rate = kSampleRate;
      av_channel_layout_copy(&f->ch_layout, &audio_->ch_layout);
      if (av_frame_get_buffer(f, 0) < 0) {
        av_frame_free(&f);
        error = "out of memory for the clip's sound";
        return false;
      }
      av_audio_fifo_read(fifo_, reinterpret_cast<void**>(f->data), n);
      f->pts = samples_;
      samples_ += n;
      const bool ok = Send(audio_, astream_, f, error);
      av_frame_free(&f);
      if (!ok) return false;
    }
    return true;
  }

  bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0) return Fail(error, "the encoder refused a frame", rc);
    for (;;) {
      rc = avcodec_receive_packet(codec, packet_);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return Fail(error, "the encoder failed", rc);
      av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
      packet_->stream_index = stream->index;
      rc = av_interleaved_write_frame(format_, packet_);
      if (rc < 0) return Fail(error, "cannot write the clip", rc);
    }
  }

  void Close() {
    if (format_ && opened_ && !(format_->oformat->flags & AVFMT_NOFILE)) avio_closep(&format_->pb);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    sws_freeContext(scale_);
    if (fifo_) av_audio_fifo_free(fifo_);
    swr_free(&resample_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    avformat_free_context(format_);
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext *video_ = nullptr, *audio_ = nullptr;
  AVStream *vstream_ = nullptr, *astream_ = nullptr;
  SwsContext* scale_ = nullptr;
  SwrContext* resample_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::int64_t pictures_ = 0, samples_ = 0;
  bool opened_ = false;
};

// The encoder on a thread of its own, a few pictures behind the game: drawing the next frame and
// encoding the last one take about as long, so side by side a clip is made in half the time.
class EncoderThread {
 public:
  explicit EncoderThread(Encoder& encoder) : encoder_(encoder), thread_([this] { Work(); }) {}
  ~EncoderThread() { Stop(); }

  /// False once the encoder has failed (its reason in error()).
  bool Add(std::vector<std::uint8_t>&& rgba, std::vector<float>&& sound) {
    std::unique_lock lock(mutex_);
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
        if (queue_.empty()) return;
        piece = std::move(queue_.front());
        queue_.pop_front();
      }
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

  Encoder& encoder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> queue_;
  bool stopping_ = false, failed_ = false;
  std::string error_;
  std::thread thread_;
};

}  // namespace

bool ClipExport::KnownExtension(const std::string& path) { return EndsWith(path, ".webm") || EndsWith(path, ".mp4"); }

std::string ClipExport::NewClipFile() {
  std::string dir;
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
    av_log_set_level(AV_LOG_ERROR);  // the encoders' banners are no news to a player
    Encoder encoder;
    if (!encoder.Open(path, settings.width, settings.height, fps, error)) return failed(error);
    const std::int64_t first = run->frame(), total = std::max<std::int64_t>(1, replay.frames - first);
    const double gamePerPicture = speed / fps;  // game seconds between two pictures of the clip
    double played = 0;                          // game seconds since the push's first frame
    bool more = true;
    int w = 0, h = 0;
    EncoderThread encoding(encoder);
    for (std::int64_t picture = 0; more; ++picture) {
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
      if (!host.renderer()->target().ReadPixels(rgba, w, h) || w != settings.width || h != settings.height)
        return failed("the off-screen picture could not be read");
      std::vector<float> sound = audio->TakeCaptured();
      for (float& v : sound) v = std::clamp(v, -1.f, 1.f);  // many sounds at once must not wrap round
      if (!encoding.Add(std::move(rgba), std::move(sound))) return failed(encoding.error());
      if (settings.progress) settings.progress(std::min(run->frame() - first, total), total);
    }
    if (!encoding.Stop()) return failed(encoding.error());
    if (!encoder.Finish(error)) return failed(error);
    result.videoFrames = encoder.pictures();
    result.seconds = static_cast<double>(result.videoFrames) / fps;
  }
  return true;
}

ClipJob::~ClipJob() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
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
  for (ssize_t n; (n = pread(progress_, buffer, sizeof buffer, read_)) > 0; read_ += n) {
    tail_.append(buffer, static_cast<std::size_t>(n));
    // The bar's last "NN%" is how far it got.
    if (const std::size_t sign = tail_.rfind('%'); sign != std::string::npos) {
      std::size_t start = sign;
      while (start > 0 && std::isdigit(static_cast<unsigned char>(tail_[start - 1]))) --start;
      if (start < sign) percent_ = std::clamp(std::atoi(tail_.c_str() + start), 0, 100);
    }
    if (tail_.size() > 256) tail_.erase(0, tail_.size() - 256);
  }
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return State::Running;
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
  if (state == State::Running && percent_ / 10 > told_ / 10 && percent_ < 100) {
    told_ = percent_;
    return fmt::format("Exporting the clip: {}%", percent_);
  }
  return {};
}
