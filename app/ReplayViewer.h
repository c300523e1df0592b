#pragma once
/// Watching a replay in a window, from the file's first frame worth watching: pause, three speeds,
/// a frame at a time, a timeline to seek on (going back plays the run again from its start, as
/// fast as it goes), and a camera of the viewer's own (wheel zoom, drag pan, follow on or off)
/// that never moves the game's camera, so what is watched stays the run that was recorded.
///
/// Keys: Space pause and play; 1, 2, 3 speed 1×, 0.5×, 0.25×; period (or Right while paused) one
/// frame on; Left and Right two seconds back and on; Home the start; F follow on or off; E export
/// the push as a clip into the videos folder (made by another process, the viewer goes on, its
/// Export button showing how far the clip got); Escape back (while a clip is being made, once the
/// clip is done, or at a second Escape, which drops it).
/// The mouse: click or drag on the timeline to seek, drag elsewhere to pan, the wheel to zoom, the
/// Export button above the timeline's end as E.
#include <cstdint>
#include <string>

#include "app/ReplayPlayer.h"
#include "platform/core/Math.h"

class ReplayFile;

/// The viewer's view and controls, apart from the window, so they can be tested headless.
struct ReplayView {
  static constexpr double kSpeeds[] = {1.0, 0.5, 0.25};
  static constexpr float kZoomMin = 0.2f, kZoomMax = 5.f;

  bool paused = false;
  int speed = 0;  ///< index into kSpeeds
  bool follow = true;
  float zoom = 1;           ///< above 1 shows more of the world
  hurtle::Vec2 pan;         ///< world offset from the game's camera while following
  hurtle::Vec2 freeCentre;  ///< where the view stands while not following

  double speedFactor() const { return kSpeeds[speed]; }
  void Zoom(int wheelSteps);
  /// Turns following on (the view goes back to the game's camera) or off (it stays where it is).
  void SetFollow(bool on, hurtle::Vec2 currentCentre);
  /// Drags the view by a world offset; following turns off.
  void Drag(hurtle::Vec2 worldOffset, hurtle::Vec2 currentCentre);
  /// The centre and half height of the view, given the game camera's.
  hurtle::Vec2 Centre(hurtle::Vec2 cameraCentre) const { return follow ? cameraCentre + pan : freeCentre; }
  float HalfHeight(float cameraHalfHeight) const { return cameraHalfHeight * zoom; }
};

/// The timeline's frame under a horizontal pixel.
std::int64_t TimelineFrame(float x, float barLeft, float barWidth, std::int64_t first, std::int64_t last);

class ReplayViewer {
 public:
  /// Plays `file` in a window until Escape or the window's close. The outcome is that of the
  /// first time the run reached its end (Stopped when it never did).
  /// `path` is the file's, for E's export.
  static ReplayOutcome Watch(const ReplayFile& file, const std::string& path);
};
