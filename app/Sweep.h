#pragma once
/// The campaign's sweep (every level, vehicle and pose) shared out over machines: a shard plays
/// every N-th pair of the sweep from the K-th on and writes the pairs' median pay with what the
/// sweep was (pushes, charges, seed, the catalogue's prices and poses) as JSON; merging the N
/// shards' files gives the campaign's table exactly as one run of the whole sweep does. GNU
/// parallel, a Slurm job array or a Kubernetes indexed job can run the shards.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "app/Campaign.h"

class Sweep {
 public:
  /// Plays shard `k` (1..n) of `n`; `progress` hears (pairs done, pairs of this shard).
  static bool Shard(const SimulationRequest& base, int k, int n, nlohmann::ordered_json& out, std::string& error,
                    const std::function<void(int, int)>& progress = {});
  /// Joins shard files into the table; false with `error` when a file is unreadable, the shards
  /// come from different sweeps or catalogues, or a pair is missing or played twice.
  static bool Merge(const std::vector<std::string>& files, CampaignTable& table, std::string& error);
};
