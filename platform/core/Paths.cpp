#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

#ifndef HURTLE_SOURCE_ASSETS
#define HURTLE_SOURCE_ASSETS ""
#endif
// The assets' folder as cmake --install lays it out, relative to the program's folder.
#ifndef HURTLE_INSTALLED_ASSETS
#define HURTLE_INSTALLED_ASSETS "../share/hurtle/assets"
#endif

namespace fs = std::filesystem;

namespace hurtle {

namespace {
std::string g_root;
std::string g_assets;

std::string Home() {
  const char* h = std::getenv("HOME");
  return h && *h ? h : "/tmp";
}

std::string Xdg(const char* var, const char* fallback, const char* sub) {
  if (!g_root.empty()) return (fs::path(g_root) / sub).string();
  const char* v = std::getenv(var);
  fs::path base = v && *v ? fs::path(v) : fs::path(Home()) / fallback;
  return (base / "hurtle").string();
}

std::string ExecutableDir() {
  std::error_code ec;
  auto p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.parent_path().string();
}
}  // namespace

void Paths::SetDataRoot(const std::string& dir) { g_root = dir; }
std::string Paths::DataDir() { return Xdg("XDG_DATA_HOME", ".local/share", "data"); }
std::string Paths::StateDir() { return Xdg("XDG_STATE_HOME", ".local/state", "state"); }
std::string Paths::ConfigDir() { return Xdg("XDG_CONFIG_HOME", ".config", "config"); }

void Paths::SetAssetsDir(const std::string& dir) { g_assets = dir; }

std::string Paths::AssetsDir() {
  if (!g_assets.empty()) return g_assets;
  std::error_code ec;
  auto good = [&](const fs::path& p) { return fs::is_directory(p / "Resources", ec); };
  if (const char* env = std::getenv("HURTLE_ASSETS"); env && *env && good(env)) return g_assets = env;
  fs::path exe = ExecutableDir();
  for (fs::path cand : {exe / HURTLE_INSTALLED_ASSETS, exe / "assets", fs::path(HURTLE_SOURCE_ASSETS)}) {
    if (!cand.empty() && good(cand)) return g_assets = fs::weakly_canonical(cand, ec).string();
  }
  return g_assets = HURTLE_SOURCE_ASSETS;
}

bool Paths::IsSafeAssetName(std::string_view name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

bool Paths::EnsureDir(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec && !fs::is_directory(dir)) {
    Log::Error("cannot create folder {}: {}", dir, ec.message());
    return false;
  }
  return true;
}

}  // namespace hurtle
