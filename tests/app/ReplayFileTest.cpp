// Replay files come from outside: a well-formed one reads back as written, and anything else is
// refused with a message that says where and why, before a frame is played.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "app/ReplayFile.h"
#include "app/ScratchDir.h"

namespace {

// Checks the replay format from both sides: replays built in memory are written out and read back,
// and texts with a flaw in them must be refused with a fitting message. A replay is lines of JSON:
// a header, then events and service answers, then an end line. File puts such a text together from
// these two valid lines, so a case needs to spell out only the part it gets wrong. The last two
// tests go through the disk, where Load adds the file's name to the error and also reads
// compressed files.
const char* kHeader =
    R"({"hurtleReplay":2,"version":"0.1.0","seed":3,"fps":60,"clock":"2027-01-05T10:00:00","developer":false,"watchFrom":0,"store":[]})";
// The run ends at frame 100, which the cases with an event at frame 500 and a service answer at
// pump 300 overstep.
const char* kEnd = R"({"type":"end","frames":100,"state":{"coins":1}})";

std::string File(const std::string& events, const std::string& header = kHeader, const std::string& end = kEnd) {
  // Without events no newline is added for them; otherwise a blank line would stand between the
  // header and the end.
  return header + "\n" + events + (events.empty() ? "" : "\n") + end + "\n";
}

TEST(ReplayFileTest, ReadsBackWhatItWrites) {
  ReplayFile f;
  f.version = "0.1.0";
  // The largest 64-bit unsigned value. A reader that went through a double would round it.
  f.seed = 18446744073709551615ull;
  f.fps = 30;
  f.clock = "2027-02-28T23:59:59.250";
  f.developer = true;
  f.watchFrom = 12;
  // The flag says which value counts: true goes with the whole number 250, false with the date
  // string in the next entry.
  f.store.push_back({"PlayerCoins", true, 250, ""});
  f.store.push_back({"LastRewardDate", false, 0, "2027-02-27T10:00:00"});
  ReplayFile::Event choose;
  choose.kind = ReplayFile::Event::Kind::Choose;
  choose.level = 1;
  choose.vehicle = 2;
  choose.pose = 0;
  f.events.push_back(choose);
  // Half a pixel shows that positions keep their fraction, and 960.5 is exact as a float.
  f.events.push_back(ReplayFile::Event::FromInput(4, InputEvent::MouseButton(true, {960.5f, 540})));
  ReplayFile::Event command;
  command.frame = 4;
  command.kind = ReplayFile::Event::Kind::Command;
  // The quotes inside the command must be escaped in the JSON and come back as they were. It is a
  // set command because Parse turns away commands such as quit and screenshot.
  command.command = "set \"Main Camera\" Camera.orthographicSize 6.5";
  f.events.push_back(command);
  ReplayFile::Event time;
  time.frame = 9;
  time.kind = ReplayFile::Event::Kind::Time;
  // Close to 1/61, with enough digits to name one exact double; writing fewer would change the
  // frame's length on reading.
  time.seconds = 0.016393442622950821;
  time.clockMs = 150;
  f.events.push_back(time);
  f.services.push_back({0, "network", "value", {"2"}});
  // A newline, quotes and a control character in one argument: written raw, the newline would
  // split the record over two lines. The empty last argument must survive as well.
  f.services.push_back({7, "http", "done", {"1", "200", "line one\nline \"two\"\u0001", ""}});
  // Must not lie before the last event, at frame 9, or the last service answer, at pump 7, or
  // Parse refuses the file.
  f.frames = 40;
  // The JSON library turns a list of pairs that each start with a string into an object, which the
  // end line's state has to be.
  f.endState = {{"coins", 250}, {"records", {{"airtime", 1.25}}}};

  ReplayFile back;
  std::string error;
  ASSERT_TRUE(ReplayFile::Parse(f.ToText(), back, error)) << error;
  // Equal texts cover whatever ToText writes. A value it dropped or rounded would be wrong in both
  // texts alike, so the checks below compare some fields with the originals.
  EXPECT_EQ(back.ToText(), f.ToText());
  EXPECT_EQ(back.seed, f.seed);
  EXPECT_EQ(back.services, f.services);
  // Exact equality on purpose: a frame length off by its last bit is a different one.
  EXPECT_EQ(back.events[3].seconds, time.seconds);
  EXPECT_EQ(back.store[1].stringValue, "2027-02-27T10:00:00");
}

TEST(ReplayFileTest, RefusesWhatItDoesNotKnow) {
  struct Case {
    // A string of its own, since File builds most of these texts at run time.
    std::string text;
    const char* message;
  };
  // Brackets that match, 200 deep: valid JSON, refused only for its depth, as the limit is 64.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // Most header cases change one field of the valid header. In the set command the \n stays two
  // characters in the raw string, and the JSON reader turns it into a line break, so a second
  // command would ride along. The "\n" between two raw strings is a real line end and starts
  // another record. Frames and pumps must each not go backwards: 4 after 5 and 2 after 3 are
  // refused.
  const Case cases[] = {
      {"", "the file is empty"},
      {"not json\n", "line 1: not valid JSON"},
      {"{\"a\":1}\n", "this is not a hurtle replay"},
      {File("", R"({"hurtleReplay":1,"version":"0.1.0","seed":3,"fps":60,"clock":"2027-01-05T10:00:00","developer":false,"watchFrom":0,"store":[]})"),
       "replay format 1 is not the format 2"},
      {File("", R"({"hurtleReplay":2,"version":"0.1.0","seed":-3,"fps":60,"clock":"2027-01-05T10:00:00","developer":false,"watchFrom":0,"store":[]})"),
       "\"seed\" must be a whole number of 0 or more"},
      {File("", R"({"hurtleReplay":2,"version":"0.1.0","seed":3,"fps":1e9,"clock":"2027-01-05T10:00:00","developer":false,"watchFrom":0,"store":[]})"),
       "\"fps\" must be a number from 1"},
      {File("", R"({"hurtleReplay":2,"version":"0.1.0","seed":3,"fps":60,"clock":"yesterday","developer":false,"watchFrom":0,"store":[]})"),
       "\"clock\" is not a local date and time"},
      {File("", R"({"hurtleReplay":2,"version":"0.1.0","seed":3,"fps":60,"clock":"2027-01-05T10:00:00","developer":false,"watchFrom":0,"store":[{"key":"","int":1}]})"),
       "store entry 0: the key is empty"},
      {File("", R"({"hurtleReplay":2,"version":"0.1.0","seed":3,"fps":60,"clock":"2027-01-05T10:00:00","developer":false,"watchFrom":0,"store":[{"key":"PlayerCoins","int":9999999999}]})"),
       "\"int\" must be from"},
      {File(R"({"frame":-1,"type":"mouseMove","x":1,"y":2})"), "line 2: \"frame\" must be from 0"},
      {File(R"({"frame":5,"type":"mouseMove","x":1,"y":2})" "\n" R"({"frame":4,"type":"mouseMove","x":1,"y":2})"),
       "line 3: frame 4 comes after frame 5"},
      {File(R"({"frame":5,"type":"teleport"})"), "unknown input event type \"teleport\""},
      {File(R"({"frame":5,"type":"key","scancode":4000,"down":true})"), "\"scancode\" must be from 0 to 511"},
      {File(R"({"frame":5,"type":"mouseMove","x":1e30,"y":2})"), "\"x\" must be a number from"},
      {File(R"({"frame":5,"type":"touch","finger":1,"phase":"hover","x":1,"y":2})"), "a touch phase is began, moved or ended"},
      {File(R"({"frame":5,"type":"screen","width":0,"height":2})"), "\"width\" must be from 1"},
      {File(R"({"frame":5,"type":"command","line":"screenshot /etc/hurtle.png"})"), "is not a command a replay may carry"},
      {File(R"({"frame":5,"type":"command","line":"quit"})"), "is not a command a replay may carry"},
      {File(R"({"frame":5,"type":"command","line":"store get PlayerCoins"})"), "is not a command a replay may carry"},
      {File(R"({"frame":5,"type":"command","line":"set A B.c 1\nscreenshot x"})"), "no control characters"},
      {File(R"({"frame":5,"type":"time","seconds":0,"clockMs":0})"), "\"seconds\" must be more than 0"},
      {File(R"({"frame":5,"type":"choose","level":-4,"vehicle":0,"pose":0,"anyLevel":true})"), "\"level\" must be from 0"},
      {File("{\"frame\":5,\"type\":\"mouseMove\",\"x\":" + deep + "}"), "nested more than 64 levels deep"},
      {File(R"({"frame":500,"type":"mouseMove","x":1,"y":2})"), "the run ends at frame 100 before its last event"},
      {std::string(kHeader) + "\n" + R"({"frame":5,"type":"mouseMove","x":1,"y":2})" + "\n", "no end line"},
      {File("") + R"({"frame":5,"type":"mouseMove","x":1,"y":2})" + "\n", "nothing may follow the end line"},
      {File("", kHeader, R"({"type":"end","frames":100,"state":[1]})"), "\"state\" must be an object"},
      {File(R"({"type":"service","pump":3,"service":"payments","what":"done","args":[]})"), "\"payments\" is not a service"},
      {File(R"({"type":"service","pump":3,"service":"ads","what":"loaded","args":[1]})"), "\"args\" must be strings"},
      {File(R"({"type":"service","pump":3,"service":"ads","what":"loaded","args":["1","2","3","4","5","6","7","8","9"]})"),
       "\"args\" must be a list of at most 8"},
      {File(R"({"type":"service","pump":3,"service":"ads","what":"loaded","args":[]})" "\n"
            R"({"type":"service","pump":2,"service":"ads","what":"loaded","args":[]})"),
       "line 3: pump 2 comes after pump 3"},
      {File(R"({"type":"service","pump":300,"service":"network","what":"value","args":["0"]})"),
       "before its last service answer"},
  };
  for (const Case& c : cases) {
    ReplayFile f;
    std::string error;
    EXPECT_FALSE(ReplayFile::Parse(c.text, f, error)) << c.text;
    // Looks for the fragment anywhere in the error, so a row may leave out the line number that
    // stands in front.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  said: " << error;
  }
}

TEST(ReplayFileTest, LoadNamesTheFileAndRefusesWhatIsNoFile) {
  ReplayFile f;
  std::string error;
  EXPECT_FALSE(ReplayFile::Load("/nonexistent/replay", f, error));
  // The whole message this time: the path as given, a colon, then the reason.
  EXPECT_EQ(error, "/nonexistent/replay: no such file");
  // A directory exists but is no file to read, and gets the same answer as a missing one.
  EXPECT_FALSE(ReplayFile::Load("/tmp", f, error));
  EXPECT_NE(error.find("no such file"), std::string::npos);
}

// A compressed file reads as its text does; its text may not grow past a replay's size either, and
// a cut one is refused.
TEST(ReplayFileTest, ACompressedFileReadsAsItsText) {
  std::string error;
  ScratchDir dir(error);
  // The constructor cannot return a failure, so an empty path stands for it and error holds the
  // reason.
  ASSERT_FALSE(dir.path().empty()) << error;
  ReplayFile f;
  f.version = "0.1.0";
  f.frames = 3;
  // An empty object rather than a default JSON value, which is null: Parse accepts only an object
  // as the state.
  f.endState = nlohmann::json::object();
  f.events.push_back(ReplayFile::Event::FromInput(1, InputEvent::Screen(800, 600)));
  const std::string path = dir.path() + "/push.replay";
  ASSERT_TRUE(f.Save(path, error, /*compressed=*/true)) << error;
  ReplayFile back;
  ASSERT_TRUE(ReplayFile::Load(path, back, error)) << error;
  EXPECT_EQ(back.ToText(), f.ToText());

  const std::string huge = dir.path() + "/huge.replay", cut = dir.path() + "/cut.replay";
  {
    // Level 1 is zlib's fastest, enough for text that repeats one line.
    gzFile gz = gzopen(huge.c_str(), "wb1");
    ASSERT_TRUE(gz);
    // The header line with its newline, so the big file starts out like a real replay.
    const std::string line = f.ToText().substr(0, f.ToText().find('\n') + 1);
    std::string block;
    while (block.size() < (1u << 20)) block += line;
    // Counts bytes before compression and writes one more block when the count equals the limit,
    // so the text always ends up larger than allowed. With a limit of exactly ten blocks, eleven
    // are written.
    for (std::uintmax_t written = 0; written <= ReplayFile::kMaxBytes; written += block.size())
      ASSERT_EQ(gzwrite(gz, block.data(), static_cast<unsigned>(block.size())), static_cast<int>(block.size()));
    // Closing writes out what zlib still holds and the gzip trailer; the size check and Load below
    // need the finished file.
    gzclose(gz);
  }
  // On disk the file is under a fiftieth of the limit, so its own size cannot be why Load refuses
  // it; the unpacked text is.
  EXPECT_LT(std::filesystem::file_size(huge), ReplayFile::kMaxBytes / 50);
  EXPECT_FALSE(ReplayFile::Load(huge, back, error));
  EXPECT_NE(error.find("larger than a replay can be"), std::string::npos) << error;

  std::filesystem::copy_file(path, cut);
  // A gzip file ends in 8 bytes of checksum and length. Taking off 12 removes these and the last 4
  // bytes before them.
  std::filesystem::resize_file(cut, std::filesystem::file_size(path) - 12);
  // Only the refusal is checked, not its wording.
  EXPECT_FALSE(ReplayFile::Load(cut, back, error));
}

}  // namespace
