// Bytes as driver input: each line is split by CommandLine and then run by the driver against one
// headless game on a scratch data directory, as `hurtle --drive` would.
//
// Checked beyond the sanitizers:
//   - the split is faithful: the words, written back as JSON strings, split into the same words, and
//     rest(i) is a trimmed piece of the line;
//   - every command answers one line of JSON, an object with a boolean "ok", a non-empty "error"
//     when refused, and never an "internal error" (an exception that escaped the game or the table).
//
// The game keeps its state from one input to the next (starting it costs far more than a command),
// and is started afresh on a new data directory every kInputsPerGame inputs and whenever a command
// ended it. So a finding may need the inputs before it: run the reported file alone first.
//
// HURTLE_FUZZ_ECHO=1 prints each line run and its answer to standard error (to follow a finding).
//
// Nothing is written outside the scratch directory: HOME, TMPDIR and the XDG folders point into it,
// and "screenshot" (which writes where it is told) and "quit" are not run. An input may move the
// game by at most kFramesPerInput frames: a command that could go past that is skipped, never changed.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/DriverSession.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kInputsPerGame = 256;
constexpr std::size_t kMaxLinesPerInput = 32;
constexpr std::int64_t kFramesPerInput = 4000;  // a little over a minute at the driver's 60 frames a second
constexpr double kFps = 60;

[[noreturn]] void Broken(const std::string& what, std::string_view line) {
  const std::string quoted = json(std::string(line)).dump(-1, ' ', false, json::error_handler_t::replace);
  std::fprintf(stderr, "command_fuzzer: %s\n  line: %s\n", what.c_str(), quoted.c_str());
  std::abort();
}

struct Game {
  fs::path base;  // the fuzzer's own scratch folder; each game gets a fresh data directory in it
  int started = 0;
  int inputs = 0;
  std::unique_ptr<DriverSession> session;
  std::unique_ptr<Driver> driver;

  void Start() {
    driver.reset();
    session.reset();
    std::error_code ec;
    if (started > 0) fs::remove_all(base / ("game" + std::to_string(started - 1)), ec);
    const fs::path data = base / ("game" + std::to_string(started++));
    fs::create_directories(data, ec);
    hurtle::Paths::SetDataRoot(data.string());
    SessionOptions options;
    options.seed = 1;
    std::string error;
    session = DriverSession::Start(options, error);
    if (!session) Broken("the game did not start: " + error, "");
    // Level 0 chosen as the menus do, the state the driver's own tests start from.
    if (!session->Choose(0, -1, -1, false, error)) Broken("level 0 cannot be chosen: " + error, "");
    driver = std::make_unique<Driver>(*session);
    inputs = 0;
  }
};

// Never destroyed by the static destructors: the game must end before the engine's own statics do,
// which RemoveScratch (registered after the first start) sees to.
Game& TheGame() {
  static Game* game = new Game;
  return *game;
}

void RemoveScratch() {
  std::error_code ec;
  TheGame().driver.reset();
  TheGame().session.reset();
  fs::remove_all(TheGame().base, ec);
}

bool Echo() {
  static const bool echo = std::getenv("HURTLE_FUZZ_ECHO") != nullptr;
  return echo;
}

bool IsNumber(const std::string& word, double& value) {
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && p == word.data() + word.size();
}

// Whether the line is one the fuzzer runs with `frames` left to move. A count that is not a number
// is left for the driver to refuse. Clicks run two frames.
bool Runnable(const CommandLine& c, std::int64_t frames) {
  const std::string& w = c.word(0);
  if (w == "screenshot" || w == "quit") return false;
  double v = 0;
  if (w == "frames") return !IsNumber(c.word(1), v) || v <= static_cast<double>(frames);
  if (w == "seconds" || w == "wait")
    return !IsNumber(c.word(c.count() - 1), v) || v * kFps <= static_cast<double>(frames - 1);
  return w != "click" || frames >= 2;
}

void CheckSplit(const CommandLine& c, std::string_view line) {
  if (!c.word(c.count()).empty()) Broken("a word past the end is not empty", line);
  if (!c.rest(c.count()).empty()) Broken("the rest past the end is not empty", line);
  std::string rewritten;
  for (std::size_t i = 0; i < c.count(); ++i) {
    const std::string_view rest = c.rest(i);
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.back() == ' ' || rest.back() == '\t'))
      Broken("rest(" + std::to_string(i) + ") is not trimmed", line);
    if (rest.data() < c.text().data() || rest.data() + rest.size() > c.text().data() + c.text().size())
      Broken("rest(" + std::to_string(i) + ") is not a piece of the line", line);
    try {
      rewritten += json(c.word(i)).dump() + " ";
    } catch (const json::exception&) {
      return;  // not UTF-8: it cannot be written as a quoted word, so there is nothing to compare
    }
  }
  CommandLine again;
  std::string error;
  if (!again.Parse(rewritten, error)) Broken("the words written back as quoted words are refused: " + error, line);
  if (again.count() != c.count()) Broken("the words written back split into another number of words", line);
  for (std::size_t i = 0; i < c.count(); ++i)
    if (again.word(i) != c.word(i)) Broken("word " + std::to_string(i) + " changed when written back", line);
}

void CheckAnswer(const std::string& answer, std::string_view line) {
  if (answer.find('\n') != std::string::npos) Broken("the answer is more than one line: " + answer, line);
  const json j = json::parse(answer, nullptr, false);
  if (!j.is_object() || !j.contains("ok") || !j["ok"].is_boolean()) Broken("the answer has no ok: " + answer, line);
  if (j["ok"]) return;
  if (!j.contains("error") || !j["error"].is_string() || j["error"].get<std::string>().empty())
    Broken("a refusal without a reason: " + answer, line);
  if (j["error"].get<std::string>().starts_with("internal error")) Broken("an exception escaped: " + answer, line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/hurtle-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("command_fuzzer: mkdtemp");
    std::abort();
  }
  Game& game = TheGame();
  game.base = pattern;
  for (const char* var : {"HOME", "TMPDIR", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                          "XDG_PICTURES_DIR", "XDG_RUNTIME_DIR"}) {
    const fs::path dir = game.base / "env" / var;
    fs::create_directories(dir);
    setenv(var, dir.c_str(), 1);
  }
  hurtle::Log::SetStderr(false);
  game.Start();
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game& game = TheGame();
  if (game.inputs++ >= kInputsPerGame) game.Start();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::int64_t framesLeft = kFramesPerInput;
  for (std::size_t lines = 0; !input.empty() && lines < kMaxLinesPerInput; ++lines) {
    const std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    // Trimmed as the driver trims it, so that the caps see the words it will run.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);

    CommandLine c;
    std::string error;
    if (c.Parse(line, error)) {
      CheckSplit(c, line);
      if (!Runnable(c, framesLeft)) continue;
    } else if (error.empty()) {
      Broken("a refused line gave no reason", line);
    }
    const std::int64_t before = game.session->frame();
    const std::string answer = game.driver->Execute(line);
    if (Echo()) std::fprintf(stderr, "> %.*s\n< %s\n", static_cast<int>(line.size()), line.data(), answer.c_str());
    CheckAnswer(answer, line);
    framesLeft -= game.session->frame() - before;
    if (game.driver->finished()) {
      game.Start();
      break;
    }
  }
  return 0;
}
