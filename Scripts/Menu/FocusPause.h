#pragma once
/// Pauses the game when its window goes to the background, as the pause button would, and lets it
/// run again when the window comes back, unless the player had opened the pause window already
/// (then it stays open). Only where the pause button could be pressed now: not while another
/// window stopped time, a full-screen advertisement shows, or the top bar is gone. Switched by the
/// preference "pause while in the background" (on by default).
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class PauseMenu;
class TopControls;

class FocusPause : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<TopControls> _topControls;
  hurtle::Ref<PauseMenu> _pauseMenu;

  /// The pause window is open because the window went to the background.
  bool pausedByFocus() const { return _pausedByFocus; }

  static void Register(hurtle::TypeRegistry& r);
  void OnFrame() override;

 private:
  void Pause();
  bool _pausedByFocus = false;
};
