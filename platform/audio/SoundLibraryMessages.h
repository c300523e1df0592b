#pragma once
/// The sound libraries' own messages go to the developer log (as Debug lines, so they stay off the
/// terminal) instead of being printed: ALSA's ("ALSA lib confmisc.c:... cannot find card '0'")
/// through its error handler, and what OpenAL Soft prints to stderr while it opens a device.
/// The game's own line about the outcome ("no sound device ...: the game runs silent") stays.
#include <functional>

namespace hurtle {

class SoundLibraryMessages {
 public:
  /// Sets ALSA's error handler once per process, before OpenAL loads ALSA to look for a device.
  /// True when ALSA was found and now logs through us; a machine without it runs the same.
  static bool RouteAlsa();
  /// Runs `open` with stderr caught, then logs what was printed meanwhile, a line at a time.
  static void WhileOpening(const std::function<void()>& open);
};

}  // namespace hurtle
