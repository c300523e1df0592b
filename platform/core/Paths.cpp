#include "platform/core/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>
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

bool Absolute(const char* p) { return p && p[0] == '/'; }

// $HOME, else the account's home in the password database; empty when neither names an absolute
// folder. Never a shared folder such as /tmp: any local user could create the game's folders there
// first and read or replace the progress.
std::string Home() {
  if (const char* h = std::getenv("HOME"); Absolute(h)) return h;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && Absolute(found->pw_dir))
    return found->pw_dir;
  return {};
}

// The XDG base folder `var`, or HOME/fallback; a relative value is ignored, as the XDG rules say.
std::string Xdg(const char* var, const char* fallback, const char* sub) {
  if (!g_root.empty()) return (fs::path(g_root) / sub).string();
  const char* v = std::getenv(var);
  if (Absolute(v)) return (fs::path(v) / "hurtle").string();
  const std::string home = Home();
  if (home.empty()) return {};
  return (fs::path(home) / fallback / "hurtle").string();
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

std::string Paths::HomeProblem() {
  if (!DataDir().empty() && !StateDir().empty() && !ConfigDir().empty()) return {};
  return "no home folder: HOME is not set to an absolute path and the account has none in the password database; "
         "give one with --data-dir DIR";
}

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
