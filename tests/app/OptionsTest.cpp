// The command line of the driver, replays and the simulator: what is accepted, and the message
// for what is not.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

using hurtle::Options;
using hurtle::ParseOptions;

namespace {

// Cuts written-out command lines into words and hands them to ParseOptions, then checks the fields
// it filled or the error text it left. The return value says whether a line was accepted. The
// first words a parse sees are options or "simulate", with no program name before them. Each parse
// gets a fresh Options, so a value found afterwards is a default or came from that line alone.
// Split knows spaces but no quotes, so no value in these lines can contain a space.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      // Several spaces in a row, or one at the start, add no empty word that the parser would take
      // for an argument.
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no space after it to push it out. An empty line gives an empty list, which
  // the window mode test uses as a start without options.
  if (!word.empty()) out.push_back(word);
  return out;
}

TEST(OptionsTest, DriverReplayAndSimulatorLinesAreRead) {
  Options o;
  std::string error;
  // The two literals join into one line. The space before the first closing quote keeps --window
  // and --record apart; without it they would become the single word "--window--record".
  ASSERT_TRUE(ParseOptions(Split("--drive --data-dir /tmp/d --seed 9 --fps 30 --clock 2027-03-01T08:30:00 --window "
                                 "--record r.replay --level 0"),
                           o, error))
      << error;
  EXPECT_TRUE(o.drive);
  EXPECT_TRUE(o.window);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.fps, 30.0);
  EXPECT_EQ(o.clock, "2027-03-01T08:30:00");
  EXPECT_EQ(o.recordFile, "r.replay");
  EXPECT_EQ(o.level, 0);

  // Back to the defaults, so that nothing read from the driver line can satisfy the simulator's
  // checks.
  o = Options();
  ASSERT_TRUE(ParseOptions(Split("simulate --level 1 --vehicle 1 --pose 0 --pushes 20 --charge 0.25..0.75 --seed 4 "
                                 "--csv --jobs 3"),
                           o, error))
      << error;
  EXPECT_TRUE(o.simulate);
  EXPECT_EQ(o.pushes, 20);
  // The range 0.25..0.75 is split at the two dots into a lower and an upper end.
  EXPECT_FLOAT_EQ(o.chargeMin, 0.25f);
  EXPECT_FLOAT_EQ(o.chargeMax, 0.75f);
  EXPECT_TRUE(o.csv);
  EXPECT_EQ(o.jobs, 3);

  o = Options();
  ASSERT_TRUE(ParseOptions(Split("simulate --level 0 --vehicle 0 --pushes 1 --charge 0.4"), o, error)) << error;
  // A single number is a range of no width: 0.4 becomes both ends. 0.4 has no exact binary form,
  // hence the comparison that tolerates rounding.
  EXPECT_FLOAT_EQ(o.chargeMin, 0.4f);
  EXPECT_FLOAT_EQ(o.chargeMax, 0.4f);

  o = Options();
  ASSERT_TRUE(ParseOptions(Split("--replay r.replay --window"), o, error)) << error;
  EXPECT_EQ(o.replayFile, "r.replay");

  o = Options();
  // --export-clip takes the two words after it, first the replay to read and then the clip to
  // write. --fps fills the same field here as it does for the driver.
  ASSERT_TRUE(ParseOptions(Split("--export-clip r.replay c.webm --size 640x360 --fps 30 --speed 0.5"), o, error)) << error;
  EXPECT_EQ(o.clipReplay, "r.replay");
  EXPECT_EQ(o.clipFile, "c.webm");
  EXPECT_EQ(o.clipSize, std::pair(640, 360));
  EXPECT_EQ(o.fps, 30.0);
  EXPECT_EQ(o.clipSpeed, 0.5);
}

TEST(OptionsTest, WindowModeAndTheStartUpReport) {
  struct Case {
    const char* line;
    // Three states: true and false for a mode that was asked for, and no value when the line names
    // neither.
    std::optional<bool> fullscreen;
    bool report;
  };
  // The last of --fullscreen and --windowed wins; neither leaves the stored preference alone.
  for (const Case& c : {Case{"", std::nullopt, false}, Case{"--fullscreen", true, false},
                        Case{"--fullscreen --windowed", false, false}, Case{"--windowed --startup-report", false, true},
                        Case{"--data-dir /tmp/h --startup-report", std::nullopt, true}}) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions(Split(c.line), o, error)) << c.line << ": " << error;
    // Compares the optionals themselves, so an unset mode does not pass for false: "--fullscreen
    // --windowed" must give false, and the empty line must give no value.
    EXPECT_EQ(o.fullscreen, c.fullscreen) << c.line;
    EXPECT_EQ(o.startupReport, c.report) << c.line;
  }
  // The window's size, for the game and the driver's window.
  for (const char* line : {"--window-size 800x600", "--drive --window --window-size 800x600"}) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions(Split(line), o, error)) << line << ": " << error;
    // With --drive the size is accepted only because --window is there too; the same line without
    // --window is among the refused ones below.
    EXPECT_EQ(o.windowSize, std::pair(800, 600)) << line;
  }
}

TEST(OptionsTest, ALevelPictureTakesAScale) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions(Split("--level-screenshot 3 out.png --scale 0.25"), o, error)) << error;
  EXPECT_EQ(o.screenshotLevel, 3);
  EXPECT_EQ(o.screenshotFile, "out.png");
  // 0.25 is exact in binary, so plain equality holds.
  EXPECT_EQ(o.screenshotScale, 0.25);
  Options full;
  ASSERT_TRUE(ParseOptions(Split("--level-screenshot 3 out.png"), full, error)) << error;
  // Without --scale the field tests false, which cannot be mistaken for a given scale, since 0 is
  // refused as one.
  EXPECT_FALSE(full.screenshotScale);
}

// Each line must be refused, and with the message meant for its mistake. A refusal for some other
// reason fails the test as well.
TEST(OptionsTest, BadLinesSayWhatIsWrong) {
  struct Case {
    const char* line;
    // A part of the expected error, found anywhere in it. Where several rows lead to the same
    // message, some give only its opening words.
    const char* message;
  };
  // Many rows sit just past one edge of a rule. For --shard K/N, 0/4 has K below 1, 5/4 has K
  // above N, and 2 has no N. For --charge, 0.9..0.2 runs backwards and 0.2..1.5 ends above 1. For
  // a clip's --size, 641x360 has an odd width, while 8x8 is even but still refused. The month 13
  // has the right form but is no date. Other rows pair options that exclude each other, or leave
  // out one that is required.
  const Case cases[] = {
      {"--drive --fps 0", "--fps takes a number of frames per second from 1 to 1000"},
      {"--drive --fps nan", "--fps takes"},
      {"--drive --clock 2027-13-01T00:00:00", "--clock takes a local date and time"},
      {"--drive --clock tomorrow", "--clock takes"},
      {"--drive --headless", "--drive cannot be combined with --headless"},
      {"--window", "--window goes with --drive or --replay"},
      {"--clock 2027-01-05T10:00:00", "--clock goes with --drive"},
      {"--headless --record x", "--record works with the window game or with --drive"},
      {"--replay r --seed 3 --fps 30", "--fps cannot be used with --replay"},
      {"--replay r --record s", "--record cannot be used with --replay"},
      {"--record", "--record needs a value"},
      {"--export-clip r.replay", "--export-clip needs a value"},
      {"--export-clip r.replay c.mp4 --size 641x360", "--size takes an even WIDTHxHEIGHT"},
      {"--export-clip r.replay c.mp4 --size 8x8", "--size takes an even WIDTHxHEIGHT"},
      {"--export-clip r.replay c.mp4 --speed 0", "--speed takes a number from 0.1 to 10"},
      {"--export-clip r.replay c.mp4 --window", "--window cannot be used with --export-clip"},
      {"--drive --speed 2", "--size and --speed go with --export-clip"},
      {"simulate --vehicle 1 --pushes 3", "hurtle simulate needs --level L"},
      {"simulate --level 1 --pushes 3", "needs --vehicle V"},
      {"simulate --level 1 --vehicle 1", "needs --pushes N"},
      {"simulate --level 1 --vehicle 1 --pushes 0", "--pushes takes a whole number from 1 to 1000000"},
      {"simulate --level 1 --vehicle 1 --pushes 3 --charge 0.9..0.2", "--charge takes A..B with 0 <= A <= B <= 1"},
      {"simulate --level 1 --vehicle 1 --pushes 3 --charge 0.2..1.5", "--charge takes A..B"},
      {"simulate --level 1 --vehicle 1 --pushes 3 --json --csv", "--json and --csv cannot be used together"},
      {"simulate --level 1 --vehicle 1 --pushes 3 --drive", "--drive is not an option of hurtle simulate"},
      {"simulate --level -1 --vehicle 1 --pushes 3", "--level takes a whole number from 0"},
      {"--pushes 3", "--pushes, --jobs, --json, --csv and --campaign belong to hurtle simulate"},
      {"--campaign", "--campaign belong to hurtle simulate"},
      {"simulate --campaign --level 2", "--campaign plays every level, vehicle and pose itself"},
      {"simulate --campaign --shard 0/4", "--shard needs K/N with 1 <= K <= N"},
      {"simulate --campaign --shard 5/4", "--shard needs K/N"},
      {"simulate --campaign --shard 2", "--shard needs K/N"},
      {"simulate --level 1 --vehicle 1 --pushes 3 --shard 1/2", "--shard shares out a sweep: it goes with --campaign"},
      {"simulate --campaign --shard 1/2 --csv", "a shard is written as JSON"},
      {"simulate --merge", "--merge needs the shards' files"},
      {"simulate --merge a.json --pushes 3", "--pushes cannot be used with --merge"},
      {"--shard 1/2", "--shard and --merge belong to hurtle simulate"},
      {"--drive --bogus", "unknown option \"--bogus\""},
      {"--window-size 800", "--window-size takes WIDTHxHEIGHT in pixels"},
      {"--window-size 800x", "--window-size takes WIDTHxHEIGHT"},
      {"--window-size 100x100", "--window-size takes WIDTHxHEIGHT"},
      {"--window-size -800x600", "--window-size takes WIDTHxHEIGHT"},
      {"--drive --window-size 800x600", "--window-size goes with the window game or with --drive --window"},
      {"--headless --window-size 800x600", "--window-size goes with"},
      {"--startup-report --headless", "--startup-report measures the window game"},
      {"--startup-report --drive", "--startup-report measures the window game"},
      {"--startup-report --check-assets", "--startup-report measures the window game"},
      {"--level-screenshot 0 out.png --scale 0", "--scale takes a number from 0.01 to 1"},
      {"--level-screenshot 0 out.png --scale 2", "--scale takes a number from 0.01 to 1"},
      {"--level-screenshot 0 out.png --scale half", "--scale takes"},
      {"--scale 0.5", "--scale goes with --level-screenshot"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error;
    // EXPECT rather than ASSERT, so one wrong row does not hide the results of those after it.
    EXPECT_FALSE(ParseOptions(Split(c.line), o, error)) << c.line;
    // An error left empty fails here too, since no expected message is empty. The output shows
    // what was said instead.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.line << "\n  said: " << error;
  }
}

}  // namespace
