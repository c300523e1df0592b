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
/// Charges, launches and plays the push on the placed subject.
PushResult PlayPush(GameHost& host, const PushRequest& request);
/// The push's result as the program prints it.
std::string Describe(const PushResult& r);
