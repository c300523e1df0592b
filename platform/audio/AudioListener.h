#pragma once
/// The global volume every sound is heard with (the game's sound switch): 0 silences everything,
/// 1 is full volume. Applies at once to the back end of every AudioService alive, and to those
/// created later. Main thread only.

namespace hurtle {

class AudioBackend;

class AudioListener {
 public:
  /// Clamped to 0..1.
  static void SetVolume(float volume);
  static float volume();

  /// Called by AudioService: the back end follows the volume while attached.
  static void Attach(AudioBackend& backend);
  static void Detach(AudioBackend& backend);
};

}  // namespace hurtle
