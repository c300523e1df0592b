#include "app/Options.h"

#include <charconv>

namespace hurtle {

const char* UsageText() {
  return "Usage: hurtle [options]\n"
         "\n"
         "A ragdoll, a vehicle, a level full of hazards: launch, crash, collect coins.\n"
         "\n"
         "Options:\n"
         "  --help              show this text and exit\n"
         "  --version           show the version and exit\n"
         "  --headless          run without a window or sound\n"
         "  --data-dir DIR      keep progress, logs and preferences under DIR\n"
         "  --assets DIR        read the game's assets from DIR\n"
         "  --seed N            seed the random source (same seed, same push)\n"
         "  --check-assets      validate every template and scene, then exit\n";
}

namespace {
bool ParseUnsigned(const std::string& s, unsigned long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--version") out.version = true;
    else if (a == "--check-assets") out.checkAssets = true;
    else if (a == "--headless") out.headless = true;
    else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (a == "--assets") {
      if (!value(out.assetsDir)) return false;
    } else if (a == "--seed") {
      std::string s;
      unsigned long long n = 0;
      if (!value(s)) return false;
      if (!ParseUnsigned(s, n)) {
        error = "--seed takes a whole number, not \"" + s + "\"";
        return false;
      }
      out.seed = n;
    } else {
      error = "unknown option \"" + a + "\" (see hurtle --help)";
      return false;
    }
  }
  return true;
}

}  // namespace hurtle
