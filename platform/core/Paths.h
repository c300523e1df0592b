#pragma once
/// Where the game keeps its files. By default the XDG directories: data (settings store, analytics)
/// in $XDG_DATA_HOME/hurtle, logs in $XDG_STATE_HOME/hurtle, preferences in $XDG_CONFIG_HOME/hurtle,
/// with the usual ~/.local/share, ~/.local/state and ~/.config fallbacks. A relative XDG value is
/// ignored (the XDG rules); the home folder is $HOME when absolute, else the account's home from the
/// password database. With neither, the three are empty and the game refuses to start (HomeProblem).
/// SetDataRoot (--data-dir) puts all three under one folder. Folders are created on first use.
#include <string>
#include <string_view>

namespace hurtle {

class Paths {
 public:
  /// All three folders under `dir` (dir/data, dir/state, dir/config). Empty: back to XDG.
  static void SetDataRoot(const std::string& dir);
  static std::string DataDir();
  static std::string StateDir();
  static std::string ConfigDir();
  /// Empty when the folders above are known; else one line saying why they are not.
  static std::string HomeProblem();
  /// The folder holding scenes/ and Resources/. Found once: HURTLE_ASSETS, then next to the
  /// executable (the installed layout, ../share/hurtle/assets unless the build chose another, then
  /// ./assets), then the source tree the build came from (unless the build left that out).
  static std::string AssetsDir();
  static void SetAssetsDir(const std::string& dir);
  /// Whether a name read from data (a sound, a picture, a template path) stays below its assets
  /// folder: not empty, no leading '/', no '\\', no "..".
  static bool IsSafeAssetName(std::string_view name);
  /// Creates `dir` with its parents; false (and a log line) when that fails.
  static bool EnsureDir(const std::string& dir);
};

}  // namespace hurtle
