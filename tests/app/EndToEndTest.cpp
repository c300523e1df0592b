// The program itself: a driven push read back through the statistic window and the store, a
// recorded run replayed (and refused when it is not this build's or carries what it may not),
// and the simulator, whose rows add up to its summary whatever the output form or worker count.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScratchDir.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Each test starts the real binary through the fixture's Hurtle, which goes through the shell and
// a scratch directory, and judges it by exit status, captured output and the files it leaves. The
// tests drive a game session over standard input, record and replay a session, and compare the
// simulator's JSON and CSV reports with figures recomputed here. Runs inside one test share the
// scratch directory, so a later run can pick up the store or replay file of an earlier one. Each
// test ends by checking that the redirected XDG folders were never created.
struct Result {
  int status = -1;
  std::string out, err;
  std::vector<std::string> lines;  // of standard output
};

// A file that is missing or cannot be opened reads as an empty string, so callers that depend on
// the file assert that the text is not empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class EndToEndTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running. With an empty path, the file names
  // built below would start at the root of the file system.
  void SetUp() override {
    std::string error;
    dir = std::make_unique<ScratchDir>(error);
    ASSERT_FALSE(dir->path().empty()) << error;
  }

  // Runs hurtle with `args`, `input` on standard input, and the XDG folders pointed into the
  // scratch directory so that anything written outside the run's own data directory shows.
  Result Hurtle(const std::string& args, const std::string& input = "") {
    const std::string in = dir->path() + "/in.txt", out = dir->path() + "/out.txt", err = dir->path() + "/err.txt";
    // The temporary stream is closed at the end of this statement, so the whole input is on disk
    // before the program starts. The file is written even for empty input, which gives the program
    // an immediate end of file.
    std::ofstream(in, std::ios::binary) << input;
    const std::string& d = dir->path();
    // The shell splits this line into words, so neither `args` nor the scratch path may contain
    // spaces that are meant to be kept. Every call reuses the same three files, which is why
    // Result holds copies of their contents.
    const std::string command = "env XDG_DATA_HOME=" + d + "/xdg-data XDG_STATE_HOME=" + d +
                                "/xdg-state XDG_CONFIG_HOME=" + d + "/xdg-config XDG_PICTURES_DIR=" + d +
                                "/xdg-pictures " + HURTLE_BINARY + " " + args + " < " + in + " > " + out + " 2> " + err;
    Result r;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 stands
    // for anything but a normal exit.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    std::stringstream lines(r.out);
    // getline drops the newline and adds no empty entry after the last one: "a\nb\n" gives two
    // lines, so the count can be compared with the number of answers expected.
    for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
    return r;
  }

  // Hurtle only names these folders and never creates them, so one that exists was made by the
  // program. One call at the end of a test covers all its runs.
  bool WroteOutsideItsData() const {
    for (const char* sub : {"/xdg-data", "/xdg-state", "/xdg-config", "/xdg-pictures"})
      if (fs::exists(dir->path() + sub)) return true;
    return false;
  }

  std::unique_ptr<ScratchDir> dir;
};

TEST_F(EndToEndTest, ADrivenPushIsReadBackFromTheStatisticWindowAndTheStore) {
  const std::string data = dir->path() + "/player";
  // The answers are checked by position in this list: 4 and 5 are the waits, 6 the second state, 7
  // to 11 the window's texts, 12 and 13 the store, 14 the unknown command. Inserting a command
  // shifts every index after it.
  const std::vector<std::string> commands = {
      "state",
      "press Canvases/Fire/FireButton",
      "frames 20",
      "release Canvases/Fire/FireButton",
      "wait rest 60",
      "wait active Canvases/StatisticMenu 10",
      "state",
      "text Canvases/StatisticMenu/Panel/StrongHits/Value",
      "text Canvases/StatisticMenu/Panel/Fractures/Value",
      "text Canvases/StatisticMenu/Panel/Flips/Value",
      "text Canvases/StatisticMenu/Panel/VehicleBreakings/Value",
      "text Canvases/StatisticMenu/Panel/Sum/Value",
      "store get PlayerCoins",
      "store get AllPushingAmount",
      "no such command",
      "quit"};
  std::string input;
  for (const std::string& c : commands) input += c + "\n";
  const Result r = Hurtle("--drive --level 0 --seed 3 --data-dir " + data, input);
  ASSERT_EQ(r.status, 0) << r.err;
  // One line per command and nothing else: the game's log lines went elsewhere.
  ASSERT_EQ(r.lines.size(), commands.size()) << r.out;
  std::vector<json> a;
  for (const std::string& line : r.lines) {
    // With exceptions turned off, a line that is not JSON parses to a discarded value, which fails
    // the is_object check below and gets printed instead of throwing.
    a.push_back(json::parse(line, nullptr, false));
    ASSERT_TRUE(a.back().is_object() && a.back().contains("ok")) << line;
  }
  // Of the 16 answers this covers 0 to 13. The unknown command must fail, and quit only has to
  // answer with an "ok" field.
  for (std::size_t i = 0; i + 2 < a.size(); ++i) EXPECT_EQ(a[i]["ok"], true) << commands[i] << ": " << r.lines[i];
  EXPECT_EQ(a[14]["ok"], false);
  EXPECT_EQ(a[0]["control"], "fireButton");
  EXPECT_EQ(a[0]["level"], 0);
  EXPECT_EQ(a[4]["timedOut"], false);
  EXPECT_EQ(a[5]["timedOut"], false);

  // This state is taken after the push has come to rest and the window is open, so its records are
  // the ones the window's texts should show.
  const json& state = a[6];
  const json& records = state["records"];
  EXPECT_EQ(a[7]["text"], std::to_string(records["hits"].get<int>()));
  EXPECT_EQ(a[8]["text"], std::to_string(records["fractures"].get<int>()));
  EXPECT_EQ(a[9]["text"], std::to_string(records["flips"].get<int>()));
  EXPECT_EQ(a[10]["text"], std::to_string(records["vehicleBreakings"].get<int>()));
  int sum = 0;
  for (const auto& [name, coins] : state["pushCoins"].items()) sum += coins.get<int>();
  // Without this, a push that earned nothing would pass the comparisons below as zero against
  // zero.
  EXPECT_GT(sum, 0);
  EXPECT_EQ(a[11]["text"], std::to_string(sum));
  EXPECT_EQ(a[12]["value"], sum);  // a fresh store: the balance is this push's coins
  EXPECT_EQ(state["coins"], sum);
  EXPECT_EQ(a[13]["value"], 1);

  // The progress is in the data directory it was given, and the next run finds it.
  EXPECT_TRUE(fs::exists(data + "/data/settings.sqlite"));
  // No level or seed is given and there is no quit: the input simply ends after one command, and
  // the balance can only come from the data directory.
  const Result again = Hurtle("--drive --data-dir " + data, "store get PlayerCoins\n");
  ASSERT_EQ(again.lines.size(), 1u) << again.err;
  EXPECT_EQ(json::parse(again.lines[0])["value"], sum);
  EXPECT_FALSE(WroteOutsideItsData());
}

TEST_F(EndToEndTest, ARecordedRunReplaysToTheSameStateAndOthersAreRefused) {
  const std::string file = dir->path() + "/run.replay";
  // The stored value Seen gives the recording a known entry, both as a command line and in its
  // final state, for the variants below to edit.
  const Result driven = Hurtle("--drive --level 0 --seed 21 --record " + file,
                               "press Canvases/Fire/FireButton\nframes 25\nrelease Canvases/Fire/FireButton\n"
                               "wait rest 60\nframes 60\nstore set Seen int 1\nrestart\nframes 10\n");
  ASSERT_EQ(driven.status, 0) << driven.err;
  const std::string text = ReadFile(file);
  ASSERT_FALSE(text.empty());

  const Result replayed = Hurtle("--replay " + file);
  EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  EXPECT_NE(replayed.out.find("the same records, coins and stored values as recorded"), std::string::npos)
      << replayed.out;

  // Replaces the first occurrence of `from` in the original recording, so edits never pile up, and
  // replays the result. A pattern that is not found is reported by EXPECT, since ASSERT cannot be
  // used in a lambda that returns a value.
  auto variant = [&](const std::string& from, const std::string& to) {
    std::string changed = text;
    const auto at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) changed.replace(at, from.size(), to);
    const std::string path = dir->path() + "/variant.replay";
    std::ofstream(path, std::ios::binary) << changed;
    return Hurtle("--replay " + path);
  };
  const Result other = variant("\"version\":\"", "\"version\":\"9.");
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.out.find("refused: it was recorded by hurtle 9."), std::string::npos) << other.out;

  // Only the recorded result changes; the command still stores 1. The replay therefore runs to its
  // end and exits with 1 for a mismatch, where a refused file gives 2.
  const Result tampered = variant("\"Seen\":1", "\"Seen\":2");
  EXPECT_EQ(tampered.status, 1);
  EXPECT_NE(tampered.out.find("store.Seen: recorded 2, replayed 1"), std::string::npos) << tampered.out;

  const Result writer = variant("\"line\":\"store set Seen int 1\"", "\"line\":\"screenshot /tmp/owned.png\"");
  EXPECT_EQ(writer.status, 2);
  EXPECT_NE(writer.err.find("is not a command a replay may carry"), std::string::npos) << writer.err;
  EXPECT_FALSE(fs::exists("/tmp/owned.png"));
  EXPECT_FALSE(WroteOutsideItsData());
}

// Mean, median, minimum and maximum of one column, as the summary should have them.
json Stats(std::vector<double> v) {
  // The column must not be empty, as front() and the median read elements. It is a copy, so
  // sorting leaves the caller's order alone. For 1, 2, 5, 9 the median is (2 + 5) / 2 = 3.5 and
  // the mean 4.25.
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  const std::size_t n = v.size();
  return {{"mean", sum / static_cast<double>(n)},
          {"median", n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2},
          {"min", v.front()},
          {"max", v.back()}};
}

// The tolerance is there because sums of doubles depend on the order of addition, and Stats adds
// in sorted order.
void ExpectStats(const json& summary, const std::vector<double>& column, const std::string& what) {
  const json expected = Stats(column);
  for (const char* k : {"mean", "median", "min", "max"})
    EXPECT_NEAR(summary[k].get<double>(), expected[k].get<double>(), 1e-9) << what << " " << k;
}

TEST_F(EndToEndTest, SimulatorRowsAddUpToItsSummaryInEveryFormAndWorkerCount) {
  // Both output forms run with these same arguments, seed included, so row i of one can be
  // compared with row i of the other.
  const std::string args = "simulate --level 0 --vehicle 0 --pushes 10 --charge 0.4..0.9 --seed 11";
  const Result r = Hurtle(args + " --json --jobs 3");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 1u) << r.out;
  EXPECT_NE(r.err.find("10/10 pushes"), std::string::npos) << "a progress bar on standard error: " << r.err;
  const json report = json::parse(r.out);
  const json& pushes = report["pushes"];
  ASSERT_EQ(pushes.size(), 10u);
  const json& summary = report["summary"];

  std::vector<double> charge, coinsSum, airtime, rest;
  for (const json& p : pushes) {
    EXPECT_GE(p["charge"].get<double>(), 0.4);
    EXPECT_LE(p["charge"].get<double>(), 0.9);
    int categories = 0;
    for (const char* c : {"hits", "fractures", "airtime", "flips", "vehicleBreakings"}) categories += p["coins"][c].get<int>();
    EXPECT_EQ(p["coins"]["sum"], categories);
    charge.push_back(p["charge"]);
    coinsSum.push_back(p["coins"]["sum"]);
    airtime.push_back(p["airtime"]);
    // A null marks a push that did not come to rest. It stays out of the column, so `rested` must
    // equal the column's size and the statistics cover only the pushes that rested.
    if (!p["secondsToRest"].is_null()) rest.push_back(p["secondsToRest"]);
  }
  ExpectStats(summary["charge"], charge, "charge");
  ExpectStats(summary["coins"]["sum"], coinsSum, "coins.sum");
  ExpectStats(summary["airtime"], airtime, "airtime");
  for (const char* c : {"hits", "fractures", "flips", "vehicleBreakings"}) {
    std::vector<double> column;
    for (const json& p : pushes) column.push_back(p[c]);
    ExpectStats(summary[c], column, c);
  }
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(summary["rested"], rest.size());
  ExpectStats(summary["secondsToRest"], rest, "secondsToRest");

  // The same pushes from one process, as CSV: one row each, then the summary rows.
  const Result csv = Hurtle(args + " --csv --jobs 1");
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(csv.lines.size(), 1u + 10u + 4u) << csv.out;
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(csv.lines[0].rfind("push,seed,charge,coinsHits,", 0), 0u) << csv.lines[0];
  for (std::size_t i = 0; i < 10; ++i) {
    std::vector<std::string> cells;
    std::stringstream row(csv.lines[1 + i]);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 15u) << csv.lines[1 + i];
    EXPECT_EQ(cells[1], std::to_string(pushes[i]["seed"].get<std::uint64_t>()));
    // The charge must be printed with enough digits to read back as practically the same double.
    EXPECT_DOUBLE_EQ(std::stod(cells[2]), pushes[i]["charge"].get<double>());
    EXPECT_EQ(std::stoi(cells[8]), pushes[i]["coins"]["sum"].get<int>());
    EXPECT_EQ(std::stoi(cells[9]), pushes[i]["hits"].get<int>());
  }
  EXPECT_EQ(csv.lines[11].rfind("mean,,", 0), 0u);
  EXPECT_EQ(csv.lines[14].rfind("max,,", 0), 0u);

  const Result refused = Hurtle("simulate --level 99 --vehicle 0 --pushes 2");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("there is no level 99"), std::string::npos) << refused.err;
  EXPECT_FALSE(WroteOutsideItsData());
}

TEST_F(EndToEndTest, SimulatorPlaysVehiclesThatLaunchThemselvesThroughTheirOwnControls) {
  // The buggy (forward button), the jetpack (joystick), the slingshot (pull) and the dynamite (taps).
  for (int vehicle : {2, 3, 4, 5}) {
    SCOPED_TRACE(vehicle);
    const Result r = Hurtle(fmt::format("simulate --level 0 --vehicle {} --pushes 4 --charge 0.6..1 --seed 7 --json --jobs 4", vehicle));
    ASSERT_EQ(r.status, 0) << r.err;
    const json report = json::parse(r.out);
    ASSERT_EQ(report["pushes"].size(), 4u);
    EXPECT_EQ(report["summary"]["rested"], 4) << "every push comes to rest";
    for (const json& p : report["pushes"]) {
      ASSERT_FALSE(p["secondsToRest"].is_null()) << p.dump();
      EXPECT_GT(p["secondsToRest"].get<double>(), 0.5) << p.dump();
      EXPECT_GT(p["airtime"].get<double>(), 0.5) << "the ragdoll was launched: " << p.dump();
      EXPECT_GT(p["coins"]["sum"].get<int>(), 0) << p.dump();
    }
  }
  // The charge is how hard the player pulls the slingshot and pushes the jetpack's stick.
  for (int vehicle : {3, 4}) {
    SCOPED_TRACE(vehicle);
    // Returns the airtime of a single push, or -1 when the run failed, so that empty output is
    // never parsed. A range such as "1..1" pins the charge to one value, and the fixed seed leaves
    // the charge as the only argument that differs between the two calls.
    auto airtime = [&](const char* charge) {
      const Result r =
          Hurtle(fmt::format("simulate --level 0 --vehicle {} --pushes 1 --charge {} --seed 7 --json", vehicle, charge));
      EXPECT_EQ(r.status, 0) << r.err;
      return r.status == 0 ? json::parse(r.out)["pushes"][0]["airtime"].get<double>() : -1.0;
    };
    EXPECT_GT(airtime("1..1"), airtime("0.1..0.1") + 0.5);
  }
  EXPECT_FALSE(WroteOutsideItsData());
}

}  // namespace
