#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace hurtle {

const char* UsageText() {
  return "Usage: hurtle [options]\n"
         "\n"
         "A ragdoll, a vehicle, a level full of hazards: launch, crash, collect coins.\n"
         "\n"
         "Playing:\n"
         "  --level N              start on level N (it must be bought)\n"
         "  --fullscreen           play in a fullscreen window\n"
         "  --windowed             play in a window\n"
         "  --data-dir DIR         keep progress, logs and preferences under DIR\n"
         "\n"
         "Headless:\n"
         "  --headless             one push without a window or sound, then print its records and coins\n"
         "  --charge A             the launch charge of that push, 0..1 (default 0.7)\n"
         "  --vehicle V, --pose P  the subject of a headless or developer run\n"
         "  --seed N               seed the random source (same seed, same push)\n"
         "\n"
         "Tools:\n"
         "  --check-assets         validate every template and scene, then exit\n"
         "  --render-test FILE     draw a test picture of the engine's drawing into FILE (PNG)\n"
         "  --deliver-notifications  show the reminders that are due, then exit (for a user timer)\n"
         "  --developer            developer run: cheat window, any vehicle\n"
         "  --assets DIR           read the game's assets from DIR\n"
         "  --help, --version\n";
}

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    auto value = [&]() {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    auto integer = [&](std::optional<int>& into) {
      int n = 0;
      if (!value()) return false;
      if (!ParseNumber(v, n) || n < 0) {
        error = a + " takes a whole number of 0 or more, not \"" + v + "\"";
        return false;
      }
      into = n;
      return true;
    };
    if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--version") out.version = true;
    else if (a == "--check-assets") out.checkAssets = true;
    else if (a == "--headless") out.headless = true;
    else if (a == "--developer") out.developer = true;
    else if (a == "--deliver-notifications") out.deliverNotifications = true;
    else if (a == "--fullscreen") out.fullscreen = true;
    else if (a == "--windowed") out.fullscreen = false;
    else if (a == "--data-dir") {
      if (!value()) return false;
      out.dataDir = v;
    } else if (a == "--assets") {
      if (!value()) return false;
      out.assetsDir = v;
    } else if (a == "--render-test") {
      if (!value()) return false;
      out.renderTest = v;
    } else if (a == "--seed") {
      unsigned long long n = 0;
      if (!value()) return false;
      if (!ParseNumber(v, n)) {
        error = "--seed takes a whole number, not \"" + v + "\"";
        return false;
      }
      out.seed = n;
    } else if (a == "--charge") {
      float c = 0;
      if (!value()) return false;
      if (!ParseNumber(v, c) || !std::isfinite(c) || c < 0 || c > 1) {
        error = "--charge takes a number from 0 to 1, not \"" + v + "\"";
        return false;
      }
      out.charge = c;
    } else if (a == "--level") {
      if (!integer(out.level)) return false;
    } else if (a == "--vehicle") {
      if (!integer(out.vehicle)) return false;
    } else if (a == "--pose") {
      if (!integer(out.pose)) return false;
    } else {
      error = "unknown option \"" + a + "\" (see hurtle --help)";
      return false;
    }
  }
  return true;
}

}  // namespace hurtle
