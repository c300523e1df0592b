#pragma once
/// The scene's sound: owns the audio back end chosen by app/ and keeps it in step with the scene's
/// real-time clock. Sounds play in real time (like a sound card), so slow motion and pause do not
/// stretch them. The back end is caught up lazily: at the first use in a frame and at the end of
/// the frame, so a sound started during a frame is never credited with time from before it began.
#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hurtle {

class AudioBackend;

class AudioService final : public SceneService, public Object {
 public:
  /// Takes the back end; it follows AudioListener's volume from now on.
  AudioService(Scene& scene, std::unique_ptr<AudioBackend> backend);
  ~AudioService() override;

  /// The scene's audio service, or nullptr when the scene has none.
  static AudioService* Of(Scene& scene);

  /// The back end, with play positions caught up to the scene's real time.
  AudioBackend& backend();

  void OnLateFrame(Scene& scene) override;

 private:
  void Sync();
  Scene& scene_;
  std::unique_ptr<AudioBackend> backend_;
  double syncedTo_ = 0;  // scene real time the back end has been advanced to
};

}  // namespace hurtle
