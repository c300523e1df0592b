/*
 * Finds template files below the assets folder, loads them by path without extension and keeps the
 * results in one shared cache. LoadAll and CheckAll gather sorted file lists and pass resource
 * paths through Load, so they share its cache and its self-include test. A template enters the
 * cache only after it has loaded, and one that fails a later check is taken out again.
 */
#include "platform/data/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/Template.h"

namespace fs = std::filesystem;

namespace hurtle {

namespace {
struct Cache {
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
  std::set<std::string, std::less<>> loading;  // catches a template that includes itself
};
// Never destroyed: taking every template of the run apart at the program's exit only delays it.
Cache& C() {
  static Cache& c = *new Cache;
  return c;
}


std::vector<fs::path> JsonFiles(const fs::path& dir, bool recursive) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  auto add = [&](const fs::directory_entry& e) {
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
  };
  if (recursive)
    for (auto& e : fs::recursive_directory_iterator(dir, ec)) add(e);
  else
    for (auto& e : fs::directory_iterator(dir, ec)) add(e);
  // Directory iteration has no fixed order; sorting makes the load order and the first error
  // reported repeatable.
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

std::string Resources::Root() { return (fs::path(Paths::AssetsDir()) / "Resources").string(); }

bool Resources::FolderExists(std::string_view folder) {
  std::error_code ec;
  return Paths::IsSafeAssetName(folder) && fs::is_directory(fs::path(Root()) / folder, ec);
}

std::shared_ptr<const Template> Resources::Load(std::string_view path, std::string& error) {
  auto& c = C();
  if (auto it = c.templates.find(path); it != c.templates.end()) {
    // Read while checks waited for its first copy: a game that checks gets it checked.
    if (it->second->checked() || Template::checkingOnFirstCopy()) return it->second;
    std::shared_ptr<const Template> t = it->second;
    if (c.loading.count(path)) {
      error = t->file() + ": the template includes itself";
      return nullptr;
    }
    // The mark stays only while Check runs, so a Load of the same path made from inside it gets
    // the error above instead of recursing.
    c.loading.emplace(path);
    const bool ok = t->Check(error);
    c.loading.erase(std::string(path));
    if (ok) return t;
    // Dropping the failed entry makes the next Load read the file again.
    c.templates.erase(std::string(path));
    return nullptr;
  }
  if (!Paths::IsSafeAssetName(path)) {
    error = "resource path \"" + std::string(path) + "\" must stay inside assets/Resources";
    return nullptr;
  }
  fs::path file = fs::path(Root()) / (std::string(path) + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "no template \"" + std::string(path) + "\" (" + file.string() + " is missing)";
    return nullptr;
  }
  if (c.loading.count(path)) {
    error = file.string() + ": the template includes itself";
    return nullptr;
  }
  c.loading.emplace(path);
  auto t = Template::FromFile(file.string(), error);
  c.loading.erase(std::string(path));
  if (!t) return nullptr;
  // Set before the cache entry is made, so a template found there already carries its name.
  std::const_pointer_cast<Template>(t)->name_ = std::string(path);
  c.templates.emplace(std::string(path), t);
  return t;
}

std::vector<std::shared_ptr<const Template>> Resources::LoadAll(std::string_view folder) {
  std::vector<std::shared_ptr<const Template>> out;
  if (!Paths::IsSafeAssetName(folder)) return out;
  for (auto& file : JsonFiles(fs::path(Root()) / folder, false)) {
    // A file a.json in the folder becomes "folder/a", the key a direct Load would use.
    std::string path = std::string(folder) + "/" + file.stem().string();
    std::string error;
    if (auto t = Load(path, error)) out.push_back(std::move(t));
    else Log::Error("{}", error);
  }
  return out;
}

// Templates still held elsewhere live on through their shared_ptr; the loading marks are left
// alone.
void Resources::ClearCache() { C().templates.clear(); }

int Resources::CheckAll(std::string& error) {
  int checked = 0;
  fs::path root = Root();
  for (auto& file : JsonFiles(root, true)) {
    // For ui/menu.json below the root this gives "ui/menu", with forward slashes on Windows too,
    // so it matches the cache keys LoadAll makes.
    std::string path = fs::relative(file, root).replace_extension().generic_string();
    if (!Load(path, error)) return -1;
    ++checked;
  }
  // Scenes lie outside Resources, so they are read straight from their files and not cached here.
  for (auto& file : JsonFiles(fs::path(Paths::AssetsDir()) / "scenes", false)) {
    if (!Template::FromFile(file.string(), error)) return -1;
    ++checked;
  }
  return checked;
}

}  // namespace hurtle
