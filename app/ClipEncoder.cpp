// The clip encoder module: FFmpeg's libraries are linked here only, and the program loads this
// module when it first makes a clip (see ClipEncoder::Load).
#include "app/ClipEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// One video file being written: a video and a mono audio stream.
class FfmpegEncoder final : public ClipEncoder {
 public:
  // Open may have returned halfway: the pointers start out null and are filled in as Open goes, so
  // this one cleanup serves a failed Open and a finished file alike.
  ~FfmpegEncoder() override { Close(); }

  // The order matters: each codec must be open before its parameters are copied to its stream, and
  // both streams must exist before the header is written. After a false return the object is half
  // built and fit only to be destroyed.
  bool Open(const std::string& path, bool webm, int width, int height, double fps, std::string& error) override {
    int rc = avformat_alloc_output_context2(&format_, nullptr, webm ? "webm" : "mp4", path.c_str());
    if (rc < 0 || !format_) return Fail(error, "no muxer for " + path, rc);

    const AVCodec* vcodec = avcodec_find_encoder_by_name(webm ? "libvpx-vp9" : "libx264");
    if (!vcodec) {
      error = std::string("this FFmpeg has no ") + (webm ? "VP9 (libvpx-vp9)" : "H.264 (libx264)") + " encoder";
      return false;
    }
    video_ = avcodec_alloc_context3(vcodec);
    // The time base is the inverse of the rate, so a picture's number serves as its timestamp:
    // 29.97 fps becomes 2997/100, and each picture lasts 100/2997 s.
    const AVRational rate = av_d2q(fps, 100000);
    video_->width = width;
    video_->height = height;
    video_->time_base = av_inv_q(rate);
    video_->framerate = rate;
    video_->pix_fmt = AV_PIX_FMT_YUV420P;
    // A key frame at least every two seconds (120 pictures at 60 fps) limits how much must be
    // decoded after a seek.
    video_->gop_size = static_cast<int>(std::lround(fps * 2));
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    video_->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (webm) {
      // Real-time settings: a clip of a push is quick to make and small enough to share.
      av_opt_set(video_->priv_data, "deadline", "realtime", 0);
      av_opt_set_int(video_->priv_data, "cpu-used", 8, 0);
      av_opt_set_int(video_->priv_data, "row-mt", 1, 0);
      av_opt_set_int(video_->priv_data, "crf", 32, 0);
      // libvpx treats crf as constant quality only when the bit rate is 0; with a rate set, that
      // rate would limit the quality.
      video_->bit_rate = 0;
    } else {
      av_opt_set(video_->priv_data, "preset", "veryfast", 0);
      av_opt_set(video_->priv_data, "crf", "23", 0);
    }
    // Containers with this flag, mp4 among them, keep the codec's headers in the file's header. It
    // must be set before avcodec_open2, which then puts those headers where the parameter copy
    // below picks them up.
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
    // The encoder's first format is the fallback; the loop prefers a float one, as AddSound is
    // given floats. libopus, which offers 16-bit and float, thus gets float.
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
    // Room for one second to begin with; av_audio_fifo_write enlarges it when more is waiting.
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
    // Set before the header is written, so that Close also closes the file when the header fails.
    opened_ = true;
    if ((rc = avformat_write_header(format_, nullptr)) < 0) return Fail(error, "cannot write the header", rc);
    return true;
  }

  bool AddPicture(const std::vector<std::uint8_t>& rgba, std::string& error) override {
    // The encoder may still hold a reference to the previous picture's buffer; this gives the
    // frame a new one in that case, so that scaling does not overwrite a picture not yet encoded.
    int rc = av_frame_make_writable(frame_);
    if (rc < 0) return Fail(error, "the frame is busy", rc);
    const std::uint8_t* src[1] = {rgba.data()};
    const int stride[1] = {video_->width * 4};
    sws_scale(scale_, src, stride, 0, video_->height, frame_->data, frame_->linesize);
    frame_->pts = pictures_++;
    return Send(video_, vstream_, frame_, error);
  }

  bool AddSound(const std::vector<float>& samples, std::string& error) override {
    if (samples.empty()) return true;
    const int n = static_cast<int>(samples.size());
    // Four bytes a sample is room for float, and since the rate is the same on both sides, n
    // samples in give no more than n out.
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(n) * 4 + 64);
    std::uint8_t* out[1] = {converted.data()};
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples.data())};
    const int got = swr_convert(resample_, out, n, in, n);
    if (got < 0) return Fail(error, "the sound did not convert", got);
    void* planes[1] = {converted.data()};
    av_audio_fifo_write(fifo_, planes, got);
    return Drain(false, error);
  }

  // The leftover sound must go in before the null frames: a null frame tells a codec that its
  // input has ended, after which it refuses more. The trailer comes last, once both codecs have
  // handed over their delayed packets.
  bool Finish(std::string& error) override {
    if (!Drain(true, error)) return false;
    if (!Send(video_, vstream_, nullptr, error) || !Send(audio_, astream_, nullptr, error)) return false;
    const int rc = av_write_trailer(format_);
    if (rc < 0) return Fail(error, "cannot finish the file", rc);
    return true;
  }

  std::int64_t pictures() const override { return pictures_; }

 private:
  bool Fail(std::string& error, const std::string& what, int code) {
    error = code < 0 ? what + ": " + AvError(code) : what;
    return false;
  }

  // Whole encoder frames out of the sound waiting; at the end the rest, as a shorter last frame.
  bool Drain(bool all, std::string& error) {
    // A frame_size of 0 means the codec takes any length. With 1024 and 2500 samples waiting, two
    // frames go out and 452 samples stay for the next call, or for the short last frame.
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
      // Audio timestamps count samples, matching the codec's time base of 1/kSampleRate.
      f->pts = samples_;
      samples_ += n;
      const bool ok = Send(audio_, astream_, f, error);
      av_frame_free(&f);
      if (!ok) return false;
    }
    return true;
  }

  // Hands over one frame, then writes every packet that is ready. EAGAIN means the codec wants
  // more input first, which is normal; after a null frame the loop runs until EOF.
  bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0) return Fail(error, "the encoder refused a frame", rc);
    for (;;) {
      rc = avcodec_receive_packet(codec, packet_);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return Fail(error, "the encoder failed", rc);
      // Writing the header may have changed the stream's time base: WebM counts milliseconds, so
      // picture 90 at 60 fps goes from 90 to 1500.
      av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
      packet_->stream_index = stream->index;
      rc = av_interleaved_write_frame(format_, packet_);
      if (rc < 0) return Fail(error, "cannot write the clip", rc);
    }
  }

  // The streams are not freed here, as they belong to format_ and go with it.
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

}  // namespace

// C linkage keeps the name unmangled for dlsym, and default visibility exports it. The caller owns
// the encoder returned.
extern "C" __attribute__((visibility("default"))) ClipEncoder* hurtle_new_clip_encoder() {
  av_log_set_level(AV_LOG_ERROR);  // the encoders' banners are no news to a player
  return new FfmpegEncoder();
}
