#pragma once
/// The program's tool runs: the driver (--drive), replays (--replay), clips (--export-clip) and the level simulator
/// (hurtle simulate) and the whole-level picture (--level-screenshot). Each returns the program's exit status.
namespace hurtle {
struct Options;
}

class ToolModes {
 public:
  static int Drive(const hurtle::Options& opt);
  static int Replay(const hurtle::Options& opt);
  static int ExportClip(const hurtle::Options& opt);
  static int Simulate(const hurtle::Options& opt);
  static int LevelScreenshot(const hurtle::Options& opt);
};
