#pragma once
/// Whether the developer tools (the cheat window and its button) are available in this run. Off
/// in the player build; the app switches it on for `--developer`.
class DeveloperMode {
 public:
  static void Set(bool on) { on_ = on; }
  static bool enabled() { return on_; }

 private:
  static inline bool on_ = false;
};
