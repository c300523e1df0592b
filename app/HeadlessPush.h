#pragma once
/// One push played without a window: choose the subject and the level as the menus do, charge the
/// fire button to a given fill, release it, and play on until the statistic window opens.
#include <string>

class GameHost;

struct PushRequest {
  int level = 0;
  int vehicle = -1, pose = -1;  // -1: the stored choice
  float charge = 0.7f;
  double maxGameSeconds = 120;
  double fps = 60;
  /// From the launch on, one frame per physics step (the frame as long as a step in real time)
  /// instead of frames of 1/fps: the headless simulator's pace, where a frame costs nothing a player
  /// could see. Choosing the level and the subject still runs at `fps`.
  bool framePerStep = false;
};

struct PushResult {
  int hits = 0, fractures = 0, flips = 0, vehicleBreakings = 0;
  float airtime = 0;
  int coinsHits = 0, coinsFractures = 0, coinsAirtime = 0, coinsFlips = 0, coinsVehicleBreakings = 0, coinsSum = 0;
  int balance = 0;
  double secondsToRest = 0;  // game seconds from the launch to the rest
  bool rested = false;
};

/// Chooses `level` (an unowned level is refused unless `anyLevel`) and the subject. False with a
/// reason in `error` when the choice is not possible.
bool ChooseLevelAndSubject(GameHost& host, const PushRequest& request, bool anyLevel, std::string& error);
/// The real seconds of the next frame of a push: 1/fps, or with `framePerStep` the real time of one
/// physics step at the current time scale.
double PushFrameSeconds(GameHost& host, const PushRequest& request);
/// Charges, launches and plays the push on the placed subject.
PushResult PlayPush(GameHost& host, const PushRequest& request);
/// The push's result as the program prints it.
std::string Describe(const PushResult& r);
