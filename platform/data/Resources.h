#pragma once
/// Resource folders: assets/Resources/<folder>/*.json, loaded as templates sorted by file name
/// (so 00_Default.json is pose 0). Loaded templates are cached for the run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hurtle {

class Template;

class Resources {
 public:
  /// Every template of the folder, sorted by file name. A missing or empty folder gives an empty list.
  /// A template that fails validation is logged and left out (--check-assets reports it as an error).
  static std::vector<std::shared_ptr<const Template>> LoadAll(std::string_view folder);
  /// One template by resource path ("Items/Bomb"); nullptr with `error` set when missing or invalid.
  static std::shared_ptr<const Template> Load(std::string_view path, std::string& error);
  /// Whether the folder exists below assets/Resources.
  static bool FolderExists(std::string_view folder);
  /// assets/Resources.
  static std::string Root();
  static void ClearCache();

  /// Validates every template below assets/Resources and the scenes; the first error (file, JSON
  /// path, what was expected) goes to `error`. Returns the number of files checked, or -1.
  static int CheckAll(std::string& error);
};

}  // namespace hurtle
