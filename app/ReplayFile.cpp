/*
 * Turns a recorded run into lines of JSON and back. Writing goes from ToText, which puts the
 * header first, then the events, the service answers and the end line, to Save, which moves the
 * finished file into place. Reading goes from Load, which checks the size and unpacks gzip, to the
 * stream form of Parse, which reads line by line and hands the header, events and service answers
 * to helpers of their own. Order carries meaning: the header comes first, the end line last, and
 * frames and pumps never go backwards in between. A failed step returns false with the reason in
 * `error`, and the replay passed in may then be half filled.
 */
#include "app/ReplayFile.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/JsonReader.h"
#include "platform/services/DateTime.h"

using nlohmann::json;
using hurtle::DateTime;

namespace {

constexpr std::size_t kMaxLine = 4096;        // a command line
constexpr std::size_t kMaxKey = 1024;         // a store key
constexpr std::size_t kMaxValue = 1u << 20;   // a stored string
constexpr std::size_t kMaxEntries = 100000;   // store entries
constexpr std::size_t kMaxServiceArgs = 8;  // an outcome's values
constexpr int kMaxDepth = 64;                 // nesting of one JSON line
constexpr std::int64_t kMaxClockMs = 1'000'000'000'000'000LL / 1000;  // ~30 000 years

// The -1 keeps the value on one line, which the format depends on; newlines inside strings come
// out escaped. Text that is not valid UTF-8 gets replacement characters, where the default handler
// would throw in the middle of a save.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Nesting deeper than any file we write is refused before parsing, so nothing recursive ever
// walks a hostile tree.
bool TooDeep(std::string_view line) {
  // Counts open brackets without building anything. 64 levels pass and the 65th opening bracket
  // refuses the line.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : line) {
    // Brackets inside a string are text and do not count. After a backslash one character is
    // skipped, so in "a\"[" the escaped quote does not end the string and the bracket stays
    // uncounted.
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      // May go below zero on an unmatched bracket; the parser then rejects the line at that same
      // bracket, so whatever follows it is never walked.
      --depth;
    }
  }
  return false;
}

// End means there was nothing left to read. A last line without a newline still comes back as
// Line, and the next call gives End.
enum class LineRead { Line, End, TooLong };

// One line without its newline, never more than kMaxLineBytes of it in memory.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  // Reads from the buffer directly, so the stream's own state flags do not change at the end of
  // the file; callers must go by the returned value.
  std::streambuf* buf = in.rdbuf();
  int c = buf->sbumpc();
  if (c == std::char_traits<char>::eof()) return LineRead::End;
  for (; c != std::char_traits<char>::eof() && c != '\n'; c = buf->sbumpc()) {
    // Tested only when one more character has arrived, so a line of exactly kMaxLineBytes passes.
    // On TooLong the rest of the line is still unread, and a caller that went on would take it for
    // a new line; Parse stops instead.
    if (line.size() >= ReplayFile::kMaxLineBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  return LineRead::Line;
}

// The bytes are taken as unsigned so that UTF-8 text passes: as signed chars, bytes from 0x80 up
// would be negative and count as control characters. Tabs are refused too.
bool PlainLine(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

// Looks at the first word only, and for "store" at the second as well: "store set volume 3"
// passes, "store get volume" does not. The other arguments are left to the driver. An empty line
// gives an empty word and is refused.
bool ReplayFile::IsReplayableCommand(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::string word, second;
  in >> word >> second;
  if (word == "store") return second == "set" || second == "delete";
  return word == "click" || word == "press" || word == "release" || word == "set" || word == "call" ||
         word == "clock" || word == "ads" || word == "net" || word == "restart";
}

std::string ReplayFile::EventLine(const Event& e) {
  json j;
  switch (e.kind) {
    // The input's own JSON must bring a "type" that is none of "command", "choose", "time",
    // "service" and "end", because reading tests those first and takes what remains for input.
    case Event::Kind::Input: j = e.input.ToJson(); break;
    case Event::Kind::Command: j = {{"type", "command"}, {"line", e.command}}; break;
    case Event::Kind::Choose:
      j = {{"type", "choose"}, {"level", e.level}, {"vehicle", e.vehicle}, {"pose", e.pose}, {"anyLevel", e.anyLevel}};
      break;
    case Event::Kind::Time: j = {{"type", "time"}, {"seconds", e.seconds}, {"clockMs", e.clockMs}}; break;
  }
  // Added last because each case above assigns the whole object and would wipe out a frame set
  // earlier.
  j["frame"] = e.frame;
  return Dump(j);
}

std::string ReplayFile::ToText() const {
  std::string out;
  json storeEntries = json::array();
  // An entry is written with either "int" or "string", and ParseHeader tells the two kinds apart
  // by which member is there.
  for (const auto& e : store) {
    if (e.isInt) storeEntries.push_back({{"key", e.key}, {"int", e.intValue}});
    else storeEntries.push_back({{"key", e.key}, {"string", e.stringValue}});
  }
  json header = {{"hurtleReplay", kFormat}, {"version", version},     {"seed", seed},
                 {"fps", fps},              {"clock", clock},         {"developer", developer},
                 {"watchFrom", watchFrom},  {"store", storeEntries}};
  out += Dump(header) + "\n";
  // Events and service answers are written as two blocks. Parse checks the order of each list by
  // itself, so the pumps may start again from a low number after the last event.
  for (const Event& e : events) out += EventLine(e) + "\n";
  for (const hurtle::TapeEntry& t : services)
    out += Dump(json{{"type", "service"}, {"pump", t.pump}, {"service", t.service}, {"what", t.what}, {"args", t.args}}) + "\n";
  out += Dump(json{{"type", "end"}, {"frames", frames}, {"state", endState}}) + "\n";
  return out;
}

bool ReplayFile::Save(const std::string& path, std::string& error, bool compressed) const {
  // Lies beside the target, so the rename at the end stays within one folder.
  const std::string temporary = path + ".partial";
  const std::string text = ToText();
  if (compressed) {
    // The fastest level: the lines repeat so much that it already keeps about a tenth.
    gzFile file = gzopen(temporary.c_str(), "wb1");
    if (!file) {
      error = "cannot write " + temporary;
      return false;
    }
    bool ok = true;
    for (std::size_t at = 0; ok && at < text.size();) {
      // gzwrite takes an unsigned length and reports an int, so the text goes in pieces of at most
      // 1 MiB: 2.5 MiB makes pieces of 1, 1 and 0.5.
      const unsigned n = static_cast<unsigned>(std::min<std::size_t>(text.size() - at, 1u << 20));
      ok = gzwrite(file, text.data() + at, n) == static_cast<int>(n);
      at += n;
    }
    // gzclose stands first in the condition so that it also runs after a failed write. It writes
    // out what zlib still holds, so its own failure means the file is incomplete.
    if (gzclose(file) != Z_OK || !ok) {
      error = "writing " + temporary + " failed";
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  } else {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) {
      error = "cannot write " + temporary;
      return false;
    }
    file << text;
    // Without the flush, a full disk might show only when the stream closes, after the check
    // below. The stream is closed at the end of this block, before the rename, which some systems
    // refuse for an open file.
    file.flush();
    if (!file) {
      error = "writing " + temporary + " failed";
      return false;
    }
  }
  std::error_code ec;
  // Replaces a file already at `path`. The message below is built before the clean-up, which
  // reuses `ec`.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    error = "cannot move " + temporary + " to " + path + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

namespace {

// Appends to out.store, so `out` must come in fresh, as Parse makes it.
bool ParseHeader(const json& j, ReplayFile& out, std::string& error) {
  JsonReader r(j, "line 1 (the header)", error);
  if (!r.IsObject()) return false;
  int format = 0;
  if (!r.Has("hurtleReplay")) return r.Fail("this is not a hurtle replay (no \"hurtleReplay\" member)");
  if (!r.Int("hurtleReplay", 1, 1000000, format)) return false;
  // Checked before the other members, so a file of another format is refused by its number and not
  // for some member it lacks.
  if (format != ReplayFile::kFormat)
    return r.Fail("replay format " + std::to_string(format) + " is not the format " +
                  std::to_string(ReplayFile::kFormat) + " this build reads");
  if (!r.String("version", 64, out.version) || !r.Uint64("seed", out.seed) || !r.Number("fps", 1, 1000, out.fps) ||
      !r.String("clock", 64, out.clock) || !r.Bool("developer", out.developer) ||
      !r.Int64("watchFrom", 0, ReplayFile::kMaxFrames, out.watchFrom))
    return false;
  // ReplayRun counts the clock of Time events from this value, so text that is no date is refused
  // here.
  if (!DateTime::Parse(out.clock)) return r.Fail("\"clock\" is not a local date and time like 2027-01-05T10:00:00");
  auto found = j.find("store");
  if (found == j.end() || !found->is_array()) return r.Fail("\"store\" must be a list of entries");
  const json& entries = *found;
  if (entries.size() > kMaxEntries) return r.Fail("\"store\" has more than " + std::to_string(kMaxEntries) + " entries");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    JsonReader e(entries[i], "store entry " + std::to_string(i), error);
    hurtle::SettingsStore::Entry entry;
    if (!e.IsObject() || !e.String("key", kMaxKey, entry.key)) return false;
    if (entry.key.empty()) return e.Fail("the key is empty");
    // "int" wins if an entry has both members. Entries keep the file's order, and repeated keys
    // are not looked for.
    if (e.Has("int")) {
      int v = 0;
      // The full range of a 32-bit int. The lowest value is written as a subtraction because
      // 2147483648 alone does not fit an int.
      if (!e.Int("int", -2147483647 - 1, 2147483647, v)) return false;
      entry.isInt = true;
      entry.intValue = v;
    } else if (!e.String("string", kMaxValue, entry.stringValue)) {
      return false;
    }
    out.store.push_back(std::move(entry));
  }
  return true;
}

// The frame and type are read first, since all kinds have them. Only the fields of the kind found
// are filled; the others keep their defaults.
bool ParseEvent(const json& j, std::size_t lineNumber, ReplayFile::Event& e, std::string& error) {
  const std::string where = "line " + std::to_string(lineNumber);
  JsonReader r(j, where, error);
  std::string type;
  if (!r.IsObject() || !r.Int64("frame", 0, ReplayFile::kMaxFrames, e.frame) || !r.String("type", 64, type))
    return false;
  using Kind = ReplayFile::Event::Kind;
  if (type == "command") {
    e.kind = Kind::Command;
    if (!r.String("line", kMaxLine, e.command)) return false;
    if (!PlainLine(e.command)) return r.Fail("a command line has no control characters");
    // Checked on reading too, so a file edited by hand cannot bring in a command that a recording
    // would not hold.
    if (!ReplayFile::IsReplayableCommand(e.command))
      return r.Fail("\"" + e.command + "\" is not a command a replay may carry");
    return true;
  }
  if (type == "choose") {
    e.kind = Kind::Choose;
    // -1 is allowed for the vehicle and pose, where it means the stored choice, but not for the
    // level.
    return r.Int("level", 0, 1000000, e.level) && r.Int("vehicle", -1, 1000000, e.vehicle) &&
           r.Int("pose", -1, 1000000, e.pose) && r.Bool("anyLevel", e.anyLevel);
  }
  if (type == "time") {
    e.kind = Kind::Time;
    if (!r.Number("seconds", 0, 1, e.seconds) || !r.Int64("clockMs", -kMaxClockMs, kMaxClockMs, e.clockMs)) return false;
    // The range check above lets 0 through, and a frame must have some length.
    if (e.seconds <= 0) return r.Fail("\"seconds\" must be more than 0");
    return true;
  }
  // A type not handled above is tried as input, so InputEvent::FromJson is what refuses an unknown
  // one.
  e.kind = Kind::Input;
  if (!InputEvent::FromJson(j, e.input, error)) {
    error = where + ": " + error;
    return false;
  }
  return true;
}

bool ParseService(const json& j, const std::string& where, hurtle::TapeEntry& t, std::string& error) {
  JsonReader r(j, where, error);
  // A pump runs once a frame, and the end line's check bounds the frames.
  if (!r.Int64("pump", 0, ReplayFile::kMaxFrames + 1, t.pump) || !r.String("service", 64, t.service) ||
      !r.String("what", 64, t.what))
    return false;
  if (!hurtle::ServiceTape::KnownService(t.service)) return r.Fail("\"" + t.service + "\" is not a service a replay knows");
  auto args = j.find("args");
  // The list must be there even when an answer has no values; an empty one passes.
  if (args == j.end() || !args->is_array() || args->size() > kMaxServiceArgs)
    return r.Fail("\"args\" must be a list of at most " + std::to_string(kMaxServiceArgs) + " strings");
  for (const json& a : *args) {
    // Measured through a reference, so an oversized string is not copied before it is refused.
    if (!a.is_string() || a.get_ref<const std::string&>().size() > kMaxValue)
      return r.Fail("\"args\" must be strings of at most " + std::to_string(kMaxValue) + " bytes");
    t.args.push_back(a.get<std::string>());
  }
  return true;
}

}  // namespace

bool ReplayFile::Parse(std::string_view text, ReplayFile& out, std::string& error) {
  std::istringstream in{std::string(text)};
  return Parse(in, out, error);
}

bool ReplayFile::Parse(std::istream& in, ReplayFile& out, std::string& error) {
  // Clears what an earlier load left behind, also when this one fails.
  out = ReplayFile();
  std::size_t lineNumber = 0;
  bool haveHeader = false, ended = false;
  std::string line;
  for (;;) {
    const LineRead read = ReadLine(in, line);
    if (read == LineRead::End) break;
    // Blank lines are counted too, so the numbers in messages match what an editor shows.
    ++lineNumber;
    if (read == LineRead::TooLong) {
      error = "line " + std::to_string(lineNumber) + ": longer than " + std::to_string(kMaxLineBytes) + " bytes";
      return false;
    }
    // The "\r" makes the blank lines of a file with Windows line ends count as blank. Blank lines
    // are allowed after the end line as well.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    const std::string where = "line " + std::to_string(lineNumber);
    if (ended) {
      error = where + ": nothing may follow the end line";
      return false;
    }
    // Must come before json::parse, which would otherwise build the deep tree first.
    if (TooDeep(line)) {
      error = where + ": nested more than " + std::to_string(kMaxDepth) + " levels deep";
      return false;
    }
    json j = json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
      error = where + ": not valid JSON";
      return false;
    }
    if (!haveHeader) {
      if (!ParseHeader(j, out, error)) return false;
      haveHeader = true;
      continue;
    }
    // The two tests before j["type"] matter: on an object without that member the lookup would
    // insert a null, and on an array or a number it would throw.
    if (j.is_object() && j.contains("type") && j["type"] == "end") {
      JsonReader r(j, where + " (the end)", error);
      if (!r.Int64("frames", 0, kMaxFrames, out.frames)) return false;
      if (!j.contains("state") || !j["state"].is_object()) return r.Fail("\"state\" must be an object");
      out.endState = j["state"];
      // Looking at the last event is enough because frames never decrease. With 100 frames an
      // event at frame 100 is accepted, since ReplayRun applies it before it compares the end, and
      // pump 101 is the last one allowed.
      if (!out.events.empty() && out.events.back().frame > out.frames)
        return r.Fail("the run ends at frame " + std::to_string(out.frames) + " before its last event");
      if (!out.services.empty() && out.services.back().pump > out.frames + 1)
        return r.Fail("the run ends at frame " + std::to_string(out.frames) + " before its last service answer");
      ended = true;
      continue;
    }
    if (j.is_object() && j.contains("type") && j["type"] == "service") {
      // Both lists share one limit. It is tested before adding, so the millionth item is taken and
      // the next one refused.
      if (out.events.size() + out.services.size() >= kMaxEvents) {
        error = where + ": more than " + std::to_string(kMaxEvents) + " events";
        return false;
      }
      hurtle::TapeEntry t;
      if (!ParseService(j, where, t, error)) return false;
      // Equal pumps are fine, as one pump may bring several answers. The order within a pump is
      // the order of the lines.
      if (!out.services.empty() && t.pump < out.services.back().pump) {
        error = where + ": pump " + std::to_string(t.pump) + " comes after pump " + std::to_string(out.services.back().pump);
        return false;
      }
      out.services.push_back(std::move(t));
      continue;
    }
    Event e;
    if (!ParseEvent(j, lineNumber, e, error)) return false;
    if (!out.events.empty() && e.frame < out.events.back().frame) {
      error = where + ": frame " + std::to_string(e.frame) + " comes after frame " +
              std::to_string(out.events.back().frame);
      return false;
    }
    if (out.events.size() + out.services.size() >= kMaxEvents) {
      error = where + ": more than " + std::to_string(kMaxEvents) + " events";
      return false;
    }
    out.events.push_back(std::move(e));
  }
  if (!haveHeader) {
    error = "the file is empty";
    return false;
  }
  // The end line is written last, so its absence shows a recording that was cut short.
  if (!ended) {
    error = "the file has no end line (the recording did not finish)";
    return false;
  }
  // Clamped only now because the header comes before the frame count is known. A start beyond the
  // end becomes the last frame.
  if (out.watchFrom > out.frames) out.watchFrom = out.frames;
  return true;
}

bool ReplayFile::Load(const std::string& path, ReplayFile& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": no such file";
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxBytes) {
    error = path + (ec ? ": cannot read its size" : ": larger than a replay can be");
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be opened";
    return false;
  }
  // 0x1f is the first byte of a gzip file, and no JSON line can begin with it. Peeking does not
  // consume the byte, so a plain file is still parsed from its start.
  if (file.peek() == 0x1f) {
    // gzip: its text, read no further than a replay's text may go, then parsed as any other.
    file.close();
    gzFile gz = gzopen(path.c_str(), "rb");
    if (!gz) {
      error = path + ": cannot be opened";
      return false;
    }
    // The size check above saw only the packed size, and a small file can unpack to a huge one.
    // The loop stops once the text has passed kMaxBytes, so it holds at most one 64 KiB buffer
    // more than the limit.
    std::string text;
    char buffer[1 << 16];
    int n = 0;
    while (text.size() <= kMaxBytes && (n = gzread(gz, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    int code = Z_OK;
    const char* message = n < 0 ? gzerror(gz, &code) : nullptr;
    gzclose(gz);
    if (n < 0) {
      error = path + ": not a readable compressed file (" + (message ? message : "") + ")";
      return false;
    }
    if (text.size() > kMaxBytes) {
      error = path + ": larger than a replay can be";
      return false;
    }
    if (!Parse(std::string_view(text), out, error)) {
      error = path + ": " + error;
      return false;
    }
    return true;
  }
  if (!Parse(file, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
