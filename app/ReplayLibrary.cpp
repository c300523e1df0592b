/*
 * Keeps finished pushes as compressed replay files in one folder, with the file names as the only
 * index. KeepLater queues a push on a thread of its own, where Keep picks a free date, turns the
 * level's earlier best into a plain push, saves the file and prunes the old ones. Each queued push
 * waits for the one before it, so the folder is changed by one at a time. Rows and Delete wait for
 * the queue first; List, Remove and Prune must not, because the queued work itself calls them.
 */
#include "app/ReplayLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "Scripts/Menu/ReplaysMenu.h"
#include "app/ReplayFile.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

// The whole text must be a number: "12x", an empty text, a value too large for an int and "-3" all
// fail. `out` may have been changed even then.
bool Number(std::string_view s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

}  // namespace

// Leaves `path` empty for the caller to fill. The date need only be non-empty; its shape is not
// checked.
std::optional<KeptReplay> KeptReplay::FromName(const std::string& name) {
  constexpr std::string_view kStart = "push-", kEnd = ".replay", kBest = "-best";
  if (name.size() <= kStart.size() + kEnd.size() || name.rfind(kStart, 0) != 0 ||
      name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
    return std::nullopt;
  std::string_view rest(name);
  rest.remove_prefix(kStart.size());
  rest.remove_suffix(kEnd.size());
  KeptReplay k;
  if (rest.size() > kBest.size() && rest.substr(rest.size() - kBest.size()) == kBest) {
    k.best = true;
    rest.remove_suffix(kBest.size());
  }
  // From the end: -C<coins>, -V<vehicle>, -L<level>; what is left is the date.
  int* fields[] = {&k.coins, &k.vehicle, &k.level};
  const char letters[] = {'C', 'V', 'L'};
  for (int i = 0; i < 3; ++i) {
    const std::size_t dash = rest.rfind('-');
    // The size test comes first, so a dash at the very end is refused before the letter after it
    // is read.
    if (dash == std::string_view::npos || dash + 2 > rest.size() || rest[dash + 1] != letters[i] ||
        !Number(rest.substr(dash + 2), *fields[i]))
      return std::nullopt;
    rest = rest.substr(0, dash);
  }
  if (rest.empty()) return std::nullopt;
  k.date = std::string(rest);
  return k;
}

// Must stay the inverse of FromName. Level, vehicle and coins must not be negative: FromName
// refuses such a name, so the file would never be listed or pruned.
std::string KeptReplay::Name() const {
  return fmt::format("push-{}-L{}-V{}-C{}{}.replay", date, level, vehicle, coins, best ? "-best" : "");
}

std::vector<KeptReplay> ReplayLibrary::List() const {
  std::vector<KeptReplay> out;
  std::error_code ec;
  // A folder that does not exist yet sets `ec` and gives an empty list.
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (auto k = KeptReplay::FromName(entry.path().filename().string())) {
      k->path = entry.path().string();
      out.push_back(std::move(*k));
    }
  }
  // Dates sort as text, and a later push of the same second carries "-2" after it.
  std::sort(out.begin(), out.end(), [](const KeptReplay& a, const KeptReplay& b) { return a.date > b.date; });
  return out;
}

std::vector<KeptPush> ReplayLibrary::Rows() const {
  Wait();
  std::vector<KeptPush> out;
  for (const KeptReplay& k : List()) {
    std::string date = k.date.substr(0, 10) + " " + k.date.substr(11, 5);
    // "2027-01-05T10-00-00" has become "2027-01-05 10-00" here, and index 13 is the dash between
    // hour and minute.
    if (date.size() > 13) date[13] = ':';
    out.push_back({k.path, k.level, k.vehicle, k.coins, date, k.best});
  }
  return out;
}

bool ReplayLibrary::Delete(const std::string& path) {
  Wait();  // not while a keep runs: it may be renaming this very file
  return Remove(path);
}

bool ReplayLibrary::Remove(const std::string& path) {
  std::error_code ec;
  // Only names that Name could have written are deleted; other files stay.
  if (!KeptReplay::FromName(fs::path(path).filename().string())) return false;
  return fs::remove(path, ec);
}

std::string ReplayLibrary::Keep(const ReplayFile& replay, KeptReplay about, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // A date names one push: a second push in the same second gets "-2", and so on.
  const std::vector<KeptReplay> kept = List();
  const std::string base = about.date;
  auto taken = [&kept](const std::string& date) {
    return std::any_of(kept.begin(), kept.end(), [&date](const KeptReplay& k) { return k.date == date; });
  };
  // With "T10-00-00" and "T10-00-00-2" already kept, the new push gets "-3". The number is added
  // to `base`, so suffixes do not pile up.
  for (int n = 2; taken(about.date); ++n) about.date = fmt::format("{}-{}", base, n);
  if (about.best)
    for (const KeptReplay& k : kept)
      if (k.best && k.level == about.level) {
        // Only the "-best" part of the name goes. The old best keeps its date, so Prune ranks it
        // by its age among the recent pushes and may remove it at once.
        KeptReplay plain = k;
        plain.best = false;
        fs::rename(k.path, fs::path(folder_) / plain.Name(), ec);
      }
  const std::string path = (fs::path(folder_) / about.Name()).string();
  if (!replay.Save(path, error, /*compressed=*/true)) return {};
  Prune();
  return path;
}

std::shared_future<std::string> ReplayLibrary::KeepLater(std::function<ReplayFile()> make, KeptReplay about) {
  std::lock_guard lock(mutex_);
  std::shared_future<std::string> before = last_;
  // Waits with wait() and not get(), so an exception in the earlier push does not stop this one.
  // `make` runs on the new thread, so what it captured must still be alive then. `this` stays
  // valid because the destructor waits.
  last_ = std::async(std::launch::async, [this, before, make = std::move(make), about = std::move(about)] {
            if (before.valid()) before.wait();
            std::string error;
            std::string path = Keep(make(), about, error);
            if (path.empty()) hurtle::Log::Warning("the push was not kept as a replay: {}", error);
            return path;
          }).share();
  return last_;
}

void ReplayLibrary::Wait() const {
  std::shared_future<std::string> last;
  {
    // The lock covers only the copy, so KeepLater is not held up while this waits. The last push
    // is enough, as it waited for those before it.
    std::lock_guard lock(mutex_);
    last = last_;
  }
  if (last.valid()) last.wait();
}

void ReplayLibrary::Prune() {
  std::size_t recent = 0;
  // List gives the newest first, so the count passes kRecent at the oldest ones. Best pushes are
  // neither counted nor removed: 22 plain and 3 best leave 20 and 3.
  for (const KeptReplay& k : List())
    if (!k.best && ++recent > kRecent) Remove(k.path);
}
