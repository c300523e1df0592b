/*
 * Splits the campaign's pairs into shards and joins the shards' files again. Both sides build the
 * pair list with Campaign::Pairs from the same prices and poses: Shard takes them from the
 * catalogue and stores them in its output, and Merge reads them back from the files, so it needs
 * no catalogue of its own. Merge first checks each file by itself and against the first one, then
 * the set as a whole, and only then fills the pay table.
 */
#include "app/Sweep.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using json = nlohmann::ordered_json;

namespace {

constexpr const char* kKind = "hurtle campaign shard";
constexpr std::uintmax_t kMaxFile = 64u << 20;  // far above any catalogue's shard

// What makes two shards parts of the same sweep.
json SweepOf(const SimulationRequest& base, const CampaignTable& table, const std::vector<int>& poses, int shards) {
  // The worker count is left out, so shards played with different numbers of jobs still join. A
  // new request setting that changes the pays belongs in here, or shards that differ in it would
  // be merged.
  return json{{"pushes", base.pushes},           {"chargeMin", base.chargeMin},
              {"chargeMax", base.chargeMax},     {"seed", base.seed},
              {"fps", base.fps},                 {"maxGameSeconds", base.maxGameSeconds},
              {"shards", shards},                {"levelPrices", table.levelPrices},
              {"vehiclePrices", table.vehiclePrices}, {"poses", poses}};
}

}  // namespace

bool Sweep::Shard(const SimulationRequest& base, int k, int n, json& out, std::string& error,
                  const std::function<void(int, int)>& progress) {
  if (n < 1 || k < 1 || k > n) {
    error = fmt::format("there is no shard {} of {}", k, n);
    return false;
  }
  CampaignTable table;
  std::vector<int> poses;
  if (!Campaign::Catalogue(table, poses, error)) return false;
  const std::vector<CampaignPair> pairs = Campaign::Pairs(table, poses);
  std::vector<CampaignPair> mine;
  // Shards count from 1 and the list from 0: shard 2 of 3 plays pairs 1, 4, 7 and so on. With more
  // shards than pairs the last ones have no pairs, yet Merge still wants their files.
  for (std::size_t i = static_cast<std::size_t>(k - 1); i < pairs.size(); i += static_cast<std::size_t>(n))
    mine.push_back(pairs[i]);
  std::vector<double> medians;
  if (!Campaign::MedianPays(base, mine, medians, error, progress)) return false;
  json played = json::array();
  // The medians stand in the order of this shard's pairs, so one index serves both.
  for (std::size_t i = 0; i < mine.size(); ++i)
    played.push_back(json::array({mine[i].level, mine[i].vehicle, mine[i].pose, medians[i]}));
  out = json{{"kind", kKind}, {"shard", k}, {"sweep", SweepOf(base, table, poses, n)}, {"pairs", played}};
  return true;
}

bool Sweep::Merge(const std::vector<std::string>& files, CampaignTable& table, std::string& error) {
  json sweep;
  std::map<int, std::string> shardFiles;
  std::map<std::tuple<int, int, int>, double> medians;
  for (const std::string& file : files) {
    // The size is checked before the file is read, so an oversized one never gets into memory.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFile) {
      error = ec ? file + ": " + ec.message() : file + ": too large for a shard";
      return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Text that does not parse gives a discarded value, which is not an object and so fails the
    // check below.
    const json shard = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!shard.is_object() || shard.value("kind", "") != kKind || !shard.contains("sweep") ||
        !shard["sweep"].is_object() || !shard.contains("pairs") || !shard["pairs"].is_array() ||
        !shard.contains("shard") || !shard["shard"].is_number_integer()) {
      error = file + ": not a campaign shard (hurtle simulate --campaign --shard K/N writes them)";
      return false;
    }
    // The first file sets the sweep that the others must equal.
    if (sweep.is_null()) sweep = shard["sweep"];
    if (shard["sweep"] != sweep) {
      error = file + ": a shard of another sweep (other pushes, charges, seed, shard count or catalogue) than " +
              files.front();
      return false;
    }
    const int k = shard["shard"].get<int>();
    // A failed insertion leaves the earlier file in the map, so the message can name both.
    if (!shardFiles.emplace(k, file).second) {
      error = fmt::format("{} and {} are both shard {}", shardFiles[k], file, k);
      return false;
    }
    for (const json& p : shard["pairs"]) {
      if (!p.is_array() || p.size() != 4 || !p[0].is_number_integer() || !p[1].is_number_integer() ||
          !p[2].is_number_integer() || !p[3].is_number()) {
        error = file + ": a pair is not [level, vehicle, pose, median]";
        return false;
      }
      medians[{p[0].get<int>(), p[1].get<int>(), p[2].get<int>()}] = p[3].get<double>();
    }
  }
  if (sweep.is_null()) {
    error = "no shard files";
    return false;
  }
  const int shards = sweep.value("shards", 0);
  if (static_cast<int>(shardFiles.size()) != shards) {
    std::string missing;
    // With files for shards 1 and 3 of 3 this lists 2.
    for (int k = 1; k <= shards; ++k)
      if (!shardFiles.count(k)) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
    error = fmt::format("the sweep has {} shards; missing: {}", shards, missing.empty() ? "none" : missing);
    return false;
  }
  std::vector<int> poses;
  // A missing key or a wrong type throws here, and the catch turns it into an ordinary error.
  try {
    table.levelPrices = sweep.at("levelPrices").get<std::vector<int>>();
    table.vehiclePrices = sweep.at("vehiclePrices").get<std::vector<int>>();
    poses = sweep.at("poses").get<std::vector<int>>();
  } catch (const json::exception&) {
    error = files.front() + ": the sweep's catalogue is unreadable";
    return false;
  }
  // Poses are listed per vehicle, and the rows below are sized by the number of poses, so the two
  // must agree.
  if (poses.size() != table.vehiclePrices.size()) {
    error = files.front() + ": the sweep's poses do not match its vehicles";
    return false;
  }
  table.pay.assign(table.levelPrices.size(), std::vector<double>(poses.size(), 0));
  table.pose.assign(table.levelPrices.size(), std::vector<int>(poses.size(), 0));
  const std::vector<CampaignPair> pairs = Campaign::Pairs(table, poses);
  // The counts being equal and each expected pair being found below together mean that the files
  // hold exactly the sweep's pairs.
  if (medians.size() != pairs.size()) {
    error = fmt::format("the shards hold {} pairs; the sweep has {}", medians.size(), pairs.size());
    return false;
  }
  for (const CampaignPair& pair : pairs) {
    auto it = medians.find({pair.level, pair.vehicle, pair.pose});
    if (it == medians.end()) {
      error = fmt::format("no shard played level {}, vehicle {}, pose {}", pair.level, pair.vehicle, pair.pose);
      return false;
    }
    Campaign::Note(table, pair, it->second);
  }
  return true;
}
