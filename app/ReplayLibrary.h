#pragma once
/// The pushes the window game keeps as replays, in the data directory's replays/ folder: the last
/// kRecent pushes, and the best push of each level by coins for good. What a push was is in its
/// file's name, so the list needs no index that could go out of step with the files:
///   push-2027-01-05T10-00-00-L3-V1-C310-best.replay
/// (the local time it ended, level, vehicle, coins, and "-best" for a level's best). The files are
/// gzip-compressed, and the window game writes them on a thread of their own (KeepLater).
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ReplayFile;
struct KeptPush;

struct KeptReplay {
  std::string path;
  std::string date;  ///< "2027-01-05T10-00-00" (with "-2" and so on after pushes of the same second)
  int level = 0, vehicle = 0, coins = 0;
  bool best = false;  ///< the best push of its level, kept for good

  /// The parts of a kept file's name; nullopt for any other file.
  static std::optional<KeptReplay> FromName(const std::string& fileName);
  std::string Name() const;
};

class ReplayLibrary {
 public:
  static constexpr std::size_t kRecent = 20;

  explicit ReplayLibrary(std::string folder) : folder_(std::move(folder)) {}
  /// Waits for the pushes still being written.
  ~ReplayLibrary() { Wait(); }
  ReplayLibrary(const ReplayLibrary&) = delete;
  ReplayLibrary& operator=(const ReplayLibrary&) = delete;

  /// Saves a finished push. `best`: it beat its level's coin record, so it replaces the level's
  /// earlier best (which becomes one of the recent ones). Then the recent ones beyond kRecent go,
  /// oldest first. The new file's path, or empty with `error`.
  std::string Keep(const ReplayFile& replay, KeptReplay about, std::string& error);
  /// Keep on a thread of its own, after the pushes still being kept, the replay that `make` makes
  /// there; the path when it is written (empty when it was not: the log says why).
  std::shared_future<std::string> KeepLater(std::function<ReplayFile()> make, KeptReplay about);
  /// Waits until every push given to KeepLater is written.
  void Wait() const;
  /// Newest first.
  std::vector<KeptReplay> List() const;
  /// The same as the Replays window shows them ("2027-01-05 10:00"), once the pushes being kept
  /// are written.
  std::vector<KeptPush> Rows() const;
  bool Delete(const std::string& path);

 private:
  void Prune();
  static bool Remove(const std::string& path);
  std::string folder_;
  mutable std::mutex mutex_;
  std::shared_future<std::string> last_;  // the last KeepLater
};
