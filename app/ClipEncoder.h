#pragma once
/// The clip's video file being written: a video and a mono audio stream, through FFmpeg's
/// libraries. The encoder lives in a module of its own (hurtle-clip-encoder.so) that the program
/// loads the first time a clip is made, so FFmpeg's libraries and the codecs they pull in are not
/// loaded at every start of the game.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ClipEncoder {
 public:
  /// Samples per second of the sound given to AddSound.
  static constexpr int kSampleRate = 48000;
  /// The name of the module's one entry point: `ClipEncoder* hurtle_new_clip_encoder()`.
  static constexpr const char* kEntryPoint = "hurtle_new_clip_encoder";

  /// A new encoder from the module, loaded on first use; null with `error` when it cannot be found
  /// or loaded (FFmpeg's libraries missing).
  static std::unique_ptr<ClipEncoder> Load(std::string& error);

  virtual ~ClipEncoder() = default;
  /// Starts the file: `webm` chooses VP9 and Opus in a .webm, otherwise H.264 and AAC in an .mp4.
  virtual bool Open(const std::string& path, bool webm, int width, int height, double fps, std::string& error) = 0;
  /// One picture, RGBA rows top to bottom, of the size given to Open.
  virtual bool AddPicture(const std::vector<std::uint8_t>& rgba, std::string& error) = 0;
  /// Mono samples at kSampleRate that follow the ones given before.
  virtual bool AddSound(const std::vector<float>& samples, std::string& error) = 0;
  /// Writes what is waiting and the file's end.
  virtual bool Finish(std::string& error) = 0;
  virtual std::int64_t pictures() const = 0;
};
