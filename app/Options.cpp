/*
 * Turns the command line into an Options record and holds the help text. ParseOptions walks the
 * arguments once, checking each value's form and range as it stores it, and notes the options it
 * met in a set. CheckCombination then gets the filled record and that set, and decides whether the
 * options fit together in the chosen mode: simulate, clip export, replay, or one of the remaining
 * runs. Both stop at the first problem, with false and one sentence in `error`.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <set>

#include "platform/services/DateTime.h"

namespace hurtle {

// The ranges and defaults quoted here are plain text, not taken from the checks in ParseOptions,
// so a changed limit must be changed in both places: 0.01..1 for --scale, for example, stands here
// and in its branch there.
const char* UsageText() {
  return "Usage: hurtle [options]\n"
         "       hurtle simulate --level L --vehicle V --pushes N [options]\n"
         "       hurtle simulate --campaign [--pushes N] [--shard K/N] [options]\n"
         "       hurtle simulate --merge FILES... [--json|--csv]\n"
         "\n"
         "A ragdoll, a vehicle, a level full of hazards: launch, crash, collect coins.\n"
         "\n"
         "Playing:\n"
         "  --level N              start on level N (it must be bought)\n"
         "  --fullscreen           play fullscreen (remembered, like F11 and the pause window's setting)\n"
         "  --windowed             play in a window (remembered)\n"
         "  --window-size WxH      the window's size in pixels (the game, or the driver with --window)\n"
         "  --data-dir DIR         keep progress, logs and preferences under DIR\n"
         "  --record FILE          write this session as a replay when it ends (F5 saves the last push)\n"
         "\n"
         "Headless:\n"
         "  --headless             one push without a window or sound, then print its records and coins\n"
         "  --charge A             the launch charge of that push, 0..1 (default 0.7)\n"
         "  --vehicle V, --pose P  the subject of a headless, driven or developer run\n"
         "  --seed N               seed the random source (same seed, same push)\n"
         "\n"
         "Driving and replays:\n"
         "  --drive                read commands on standard input, answer one JSON line each\n"
         "                         (without --data-dir it plays on a scratch directory)\n"
         "  --fps F                frames per second of a driven or simulated run (default 60)\n"
         "  --clock ISO            the local time a driven run starts at (2027-01-05T10:00:00)\n"
         "  --window               show the driven run or the replay in a window\n"
         "  --replay FILE          play a replay back and check it ends as recorded\n"
         "  --export-clip REPLAY OUT.webm|OUT.mp4 [--size WxH] [--fps N] [--speed S]\n"
         "                         render a replay into a video with its sound (VP9 and Opus, or\n"
         "                         H.264 and AAC); default 1280x720 at the replay's rate, speed 1\n"
         "\n"
         "Simulating (hurtle simulate):\n"
         "  --level L --vehicle V [--pose P] --pushes N [--charge A..B] [--seed S] [--json|--csv]\n"
         "                         N headless pushes on a scratch directory, one row each and a summary\n"
         "  --jobs J               worker processes sharing the pushes (default: one per processor)\n"
         "  --campaign             N pushes (default 15) of every level, vehicle and pose, then the pushes\n"
         "                         a player takes to buy everything, cheapest first, playing the best pair\n"
         "  --shard K/N            with --campaign: play the K-th of N shares of the sweep, as JSON\n"
         "  --merge FILES...       join the shards' files into the campaign's report\n"
         "\n"
         "Tools:\n"
         "  --check-assets         validate every template and scene, then exit\n"
         "  --render-test FILE     draw a test picture of the engine's drawing into FILE (PNG)\n"
         "  --level-screenshot N FILE  draw level N whole into FILE (PNG), headless\n"
         "  --scale F              with --level-screenshot: F times full size (0.01..1, default 1:\n"
         "                         70 pixels per world unit)\n"
         "  --analytics-report     count the analytics events kept in the data directory\n"
         "  --deliver-notifications  show the reminders that are due, then exit (for a user timer)\n"
         "  --startup-report       open the window, draw the first frame, print how many milliseconds\n"
         "                         after the process started it was shown, then exit\n"
         "  --developer            developer run: cheat window, any vehicle\n"
         "  --assets DIR           read the game's assets from DIR\n"
         "  --help, --version\n";
}

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "60x" leaves p short of the end and fails. Empty text, a leading space or plus sign, and a value
// too large for T fail as well. After a failure v may still have been written (60 in that
// example), so callers must not use it.
template <class T>
bool ParseNumber(const std::string& s, T& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Both ends, 0 and 1, are allowed. from_chars also reads "nan" and "inf", and neither gets through
// here.
bool ParseCharge(const std::string& s, float& v) { return ParseNumber(s, v) && std::isfinite(v) && v >= 0 && v <= 1; }

// What each mode accepts besides --help, --assets and --seed (which every mode takes).
const std::set<std::string> kSimulateOptions = {"--level", "--vehicle", "--pose", "--pushes", "--charge",
                                                "--json",  "--csv",     "--fps",  "--jobs", "--campaign",
                                                "--shard", "--merge"};
// --data-dir and --record are not in this set, so CheckCombination refuses them next to --replay.
// The options ParseOptions leaves out of `seen` never reach this test.
const std::set<std::string> kReplayOptions = {"--replay", "--window"};
// --fps belongs to a clip but not to a replay that is played back; --window is the other way
// round.
const std::set<std::string> kClipOptions = {"--export-clip", "--size", "--fps", "--speed"};

// `o` tells what the values are, `seen` which options were typed. The modes are tested in a fixed
// order and the first three return on their own, so a rule further down can rely on not being in
// simulate, clip or replay mode.
bool CheckCombination(const Options& o, const std::set<std::string>& seen, std::string& error) {
  // Returns false itself, so that a rule can set the message and leave in one statement.
  auto refuse = [&](const std::string& what) {
    error = what;
    return false;
  };
  if (o.simulate) {
    // The set is sorted, so the option named is the first by spelling, not the first typed:
    // "simulate --window --drive" complains about --drive.
    for (const std::string& s : seen)
      if (!kSimulateOptions.count(s)) return refuse(s + " is not an option of hurtle simulate (see hurtle --help)");
    // Merging plays nothing, so it returns before the rules below that ask for a level, a vehicle
    // and a number of pushes.
    if (!o.mergeFiles.empty()) {
      for (const std::string& s : seen)
        if (s != "--merge" && s != "--json" && s != "--csv") return refuse(s + " cannot be used with --merge: the shards' files decide the sweep");
      if (o.json && o.csv) return refuse("--json and --csv cannot be used together");
      return true;
    }
    // A shard count of 0 means --shard was not given, since ParseOptions accepts no N below 1.
    if (o.shards && !o.campaign) return refuse("--shard shares out a sweep: it goes with --campaign");
    // Only --csv clashes with a shard; --json is allowed and asks for the format a shard has
    // anyway.
    if (o.shards && o.csv) return refuse("a shard is written as JSON, for --merge");
    if (o.campaign) {
      // These are optionals, so the test is whether the option was given, not its number: --level
      // 0 is refused here just like --level 3.
      if (o.level || o.vehicle || o.pose) return refuse("--campaign plays every level, vehicle and pose itself");
      if (o.json && o.csv) return refuse("--json and --csv cannot be used together");
      return true;
    }
    // From here on it is a plain run of one level and one vehicle. Level 0 and vehicle 0 count as
    // given; the pose may be left out.
    if (!o.level) return refuse("hurtle simulate needs --level L");
    if (!o.vehicle) return refuse("hurtle simulate needs --vehicle V");
    if (!o.pushes) return refuse("hurtle simulate needs --pushes N");
    if (o.json && o.csv) return refuse("--json and --csv cannot be used together");
    return true;
  }
  // Simulate runs have returned above, so any of these options was typed without the word simulate
  // in front.
  if (seen.count("--pushes") || seen.count("--json") || seen.count("--csv") || seen.count("--jobs") ||
      seen.count("--campaign"))
    return refuse("--pushes, --jobs, --json, --csv and --campaign belong to hurtle simulate");
  if (seen.count("--shard") || seen.count("--merge")) return refuse("--shard and --merge belong to hurtle simulate");
  // A non-empty replay name marks clip mode, because ParseOptions refuses an empty one. The set
  // leaves out --replay, so asking for both modes ends here with an error.
  if (!o.clipReplay.empty()) {
    for (const std::string& s : seen)
      if (!kClipOptions.count(s)) return refuse(s + " cannot be used with --export-clip");
    return true;
  }
  // Clip mode has returned by now, so a size or speed that is still set came without
  // --export-clip.
  if (o.clipSize || o.clipSpeed) return refuse("--size and --speed go with --export-clip");
  // Must come before the --window rule further down: that one asks for --drive and would refuse
  // "--replay FILE --window", which is allowed.
  if (!o.replayFile.empty()) {
    for (const std::string& s : seen)
      if (!kReplayOptions.count(s))
        return refuse(s + " cannot be used with --replay: the replay file decides the run");
    return true;
  }
  if (o.screenshotScale && !o.screenshotLevel) return refuse("--scale goes with --level-screenshot");
  // A driven run has a window only with --window, so --drive alone is refused here as --headless
  // is.
  if (o.windowSize && (o.headless || (o.drive && !o.window)))
    return refuse("--window-size goes with the window game or with --drive --window");
  if (o.window && !o.drive) return refuse("--window goes with --drive or --replay (the game has a window anyway)");
  if (o.clock && !o.drive) return refuse("--clock goes with --drive (the game reads the real clock)");
  if (o.drive && (o.headless || !o.renderTest.empty() || o.checkAssets || o.deliverNotifications))
    return refuse("--drive cannot be combined with --headless, --render-test, --check-assets or --deliver-notifications");
  if (!o.recordFile.empty() && o.headless) return refuse("--record works with the window game or with --drive");
  // Replay and clip runs are not listed because they returned above, and their sets already refuse
  // --startup-report.
  if (o.startupReport && (o.headless || o.drive || o.checkAssets || o.deliverNotifications || !o.renderTest.empty() ||
                          o.screenshotLevel || o.analyticsReport))
    return refuse("--startup-report measures the window game; it goes with none of the other modes");
  return true;
}

}  // namespace

// Fields are set but never reset, so `out` should come in fresh. When an option is repeated the
// last value wins, except for --merge, whose files add up. On an error `out` keeps what was read
// before it.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  std::size_t first = 0;
  // Recognised only as the first word, so the mode is known before any option is read; --charge
  // needs that, as it takes a range in this mode and a single number otherwise.
  if (!args.empty() && args[0] == "simulate") {
    out.simulate = true;
    first = 1;
  }
  std::set<std::string> seen;  // options other than --help, --assets and --seed
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    // Moves i on to the value, so the loop's own step then skips it. `a` was bound to the option
    // before that and stays on it, which is why later messages still name the option.
    auto value = [&]() {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    // `into` is written only after the text and the range pass. With "--jobs 300" it stays unset
    // and the message reads: --jobs takes a whole number from 1 to 256, not "300".
    auto integer = [&](std::optional<int>& into, int min, int max) {
      int n = 0;
      if (!value()) return false;
      if (!ParseNumber(v, n) || n < min || n > max) {
        error = a + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" +
                v + "\"";
        return false;
      }
      into = n;
      return true;
    };
    // An option left out here is accepted in every mode, because CheckCombination looks up only
    // what is in `seen`.
    if (a != "--help" && a != "-h" && a != "--assets" && a != "--seed") seen.insert(a);
    if (a == "--help" || a == "-h") out.help = true;
    else if (a == "--version") out.version = true;
    else if (a == "--check-assets") out.checkAssets = true;
    else if (a == "--headless") out.headless = true;
    else if (a == "--developer") out.developer = true;
    else if (a == "--deliver-notifications") out.deliverNotifications = true;
    else if (a == "--startup-report") out.startupReport = true;
    else if (a == "--analytics-report") out.analyticsReport = true;
    else if (a == "--level-screenshot") {
      // Two values follow this option: integer takes the level and moves on, then value takes the
      // file name.
      if (!integer(out.screenshotLevel, 0, 1000000)) return false;
      if (!value()) return false;
      if (v.empty()) {
        error = "--level-screenshot needs a file after the level";
        return false;
      }
      out.screenshotFile = v;
    }
    else if (a == "--window-size") {
      if (!value()) return false;
      // Split at the first x: "1280x720" gives 1280 and 720. "1280x" fails on its empty second
      // half and "1280x720x2" on the half "720x2".
      const auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 320 ||
          h < 240 || w > 16384 || h > 16384) {
        error = "--window-size takes WIDTHxHEIGHT in pixels, from 320x240 to 16384x16384, not \"" + v + "\"";
        return false;
      }
      out.windowSize = std::pair(w, h);
    }
    else if (a == "--export-clip") {
      if (!value()) return false;
      // Has to be copied out before the next call of value, which overwrites v with the video's
      // name.
      out.clipReplay = v;
      if (!value()) return false;
      out.clipFile = v;
      if (out.clipReplay.empty() || out.clipFile.empty()) {
        error = "--export-clip needs a replay file and a video file";
        return false;
      }
    }
    else if (a == "--size") {
      if (!value()) return false;
      const auto x = v.find('x');
      int w = 0, h = 0;
      // Read like --window-size, but both sides must also be even: 1281x720 is refused for its
      // width.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 7680 || h > 4320 || w % 2 || h % 2) {
        error = "--size takes an even WIDTHxHEIGHT in pixels, from 16x16 to 7680x4320, not \"" + v + "\"";
        return false;
      }
      out.clipSize = std::pair(w, h);
    }
    else if (a == "--speed") {
      double f = 0;
      if (!value()) return false;
      // The finite test is needed for "nan", which from_chars accepts: both comparisons with it
      // are false, so the range alone would let it through. --fps and --scale need it for the same
      // reason.
      if (!ParseNumber(v, f) || !std::isfinite(f) || f < 0.1 || f > 10) {
        error = "--speed takes a number from 0.1 to 10, not \"" + v + "\"";
        return false;
      }
      out.clipSpeed = f;
    }
    else if (a == "--fullscreen") out.fullscreen = true;
    else if (a == "--windowed") out.fullscreen = false;
    else if (a == "--drive") out.drive = true;
    else if (a == "--window") out.window = true;
    else if (a == "--json") out.json = true;
    else if (a == "--csv") out.csv = true;
    else if (a == "--campaign") out.campaign = true;
    else if (a == "--data-dir" || a == "--assets" || a == "--render-test" || a == "--record" || a == "--replay") {
      if (!value()) return false;
      // CheckCombination takes an empty file name to mean that the option was not given, so an
      // empty value must not be stored.
      if (v.empty()) {
        error = a + " needs a non-empty value";
        return false;
      }
      (a == "--data-dir"      ? out.dataDir
       : a == "--assets"      ? out.assetsDir
       : a == "--render-test" ? out.renderTest
       : a == "--record"      ? out.recordFile
                              : out.replayFile) = v;
    } else if (a == "--seed") {
      // Being unsigned, it refuses a minus sign; the largest seed is 18446744073709551615, and one
      // more is out of range.
      unsigned long long n = 0;
      if (!value()) return false;
      if (!ParseNumber(v, n)) {
        error = "--seed takes a whole number, not \"" + v + "\"";
        return false;
      }
      out.seed = n;
    } else if (a == "--fps") {
      double f = 0;
      if (!value()) return false;
      if (!ParseNumber(v, f) || !std::isfinite(f) || f < 1 || f > 1000) {
        error = "--fps takes a number of frames per second from 1 to 1000, not \"" + v + "\"";
        return false;
      }
      out.fps = f;
    } else if (a == "--clock") {
      if (!value()) return false;
      // The parsed time is used only as a check; what is stored is the text.
      if (!DateTime::Parse(v)) {
        error = "--clock takes a local date and time like 2027-01-05T10:00:00, not \"" + v + "\"";
        return false;
      }
      out.clock = v;
    } else if (a == "--charge") {
      if (!value()) return false;
      if (out.simulate) {
        // A..B, or one value for every push.
        const auto dots = v.find("..");
        // "0.3..0.9" has its dots at position 3, so lo is "0.3" and hi, from position 5, is "0.9".
        // A single "0.5" goes into both, which makes the range one point.
        std::string lo = dots == std::string::npos ? v : v.substr(0, dots);
        std::string hi = dots == std::string::npos ? v : v.substr(dots + 2);
        float a0 = 0, b0 = 0;
        if (!ParseCharge(lo, a0) || !ParseCharge(hi, b0) || a0 > b0) {
          error = "--charge takes A..B with 0 <= A <= B <= 1 (or one value), not \"" + v + "\"";
          return false;
        }
        out.chargeMin = a0;
        out.chargeMax = b0;
      } else {
        float c = 0;
        if (!ParseCharge(v, c)) {
          error = "--charge takes a number from 0 to 1, not \"" + v + "\"";
          return false;
        }
        out.charge = c;
      }
    } else if (a == "--level") {
      // Checks only the range of the number, not whether there is such a level; the same goes for
      // --vehicle and --pose.
      if (!integer(out.level, 0, 1000000)) return false;
    } else if (a == "--vehicle") {
      if (!integer(out.vehicle, 0, 1000000)) return false;
    } else if (a == "--pose") {
      if (!integer(out.pose, 0, 1000000)) return false;
    } else if (a == "--scale") {
      double f = 0;
      if (!value()) return false;
      if (!ParseNumber(v, f) || !std::isfinite(f) || f < 0.01 || f > 1) {
        error = "--scale takes a number from 0.01 to 1, not \"" + v + "\"";
        return false;
      }
      out.screenshotScale = f;
    } else if (a == "--pushes") {
      if (!integer(out.pushes, 1, 1000000)) return false;
    } else if (a == "--jobs") {
      if (!integer(out.jobs, 1, 256)) return false;
    } else if (a == "--shard") {
      if (!value()) return false;
      const std::size_t slash = v.find('/');
      // Tested from left to right, so the bounds see numbers that were just read. "2/8" stores 2
      // and 8; "0/8" and "9/8" are refused.
      if (slash == std::string::npos || !ParseNumber(v.substr(0, slash), out.shard) ||
          !ParseNumber(v.substr(slash + 1), out.shards) || out.shards < 1 || out.shards > 100000 || out.shard < 1 ||
          out.shard > out.shards) {
        error = "--shard needs K/N with 1 <= K <= N (\"" + v + "\")";
        return false;
      }
    } else if (a == "--merge") {
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) out.mergeFiles.push_back(args[++i]);
      // The loop above stops at the next argument that starts with two dashes: "--merge a.json
      // b.json --csv" collects two files and leaves --csv for the next round.
      if (out.mergeFiles.empty()) {
        error = "--merge needs the shards' files";
        return false;
      }
    } else {
      // Stray words land here too, among them "simulate" anywhere but in front.
      error = "unknown option \"" + a + "\" (see hurtle --help)";
      return false;
    }
  }
  // Help and version skip the combination rules, so "--help --window" succeeds; a malformed value,
  // as in "--help --fps x", has already failed in the loop.
  if (out.help || out.version) return true;
  return CheckCombination(out, seen, error);
}

}  // namespace hurtle
