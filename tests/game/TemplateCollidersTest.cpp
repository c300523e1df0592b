// What collides in the vehicles and the items is fixed by the recorded listing beside this test:
// pictures may change freely, bodies, colliders and joints may not change by accident.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/data/Data.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {

// Tells by type name whether a component belongs in the listing: "PolygonCollider" and
// "HingeJoint" match by their endings, "SubjectPusher" does not. The length is compared first
// because the subtraction would wrap round for a name shorter than the ending.
bool Physical(const std::string& type) {
  auto ends = [&](std::string_view s) { return type.size() >= s.size() && type.compare(type.size() - s.size(), s.size(), s) == 0; };
  return type == "RigidBody" || ends("Collider") || ends("Joint") || type == "Effector" || ends("Effector");
}

// The keys are read in a fixed order, so reordering them in a template changes nothing. A key that
// is absent leaves no text, so writing out a value that was left to its default does show up as a
// change.
std::string Transform(const Data& o) {
  std::string t;
  for (const char* key : {"position", "angle", "scale", "layer", "tag", "active"})
    if (const Data* v = o.find(key)) t += std::string(key) + "=" + v->ToJson() + " ";
  return t;
}

// One line per body, collider or joint: template, path, the transforms of the object and each
// parent, and the component as written.
void Walk(const Data& o, const std::string& file, const std::string& path, const std::string& chain,
          std::vector<std::string>& out) {
  // The chain is handed down to the children, so moving or scaling a parent changes the line of
  // every body and collider beneath it.
  const std::string here = chain + "[" + Transform(o) + "]";
  if (const Data* comps = o.find("components"))
    for (const Data& c : comps->elements())
      if (const Data* type = c.find("type"); type && type->isString() && Physical(type->asString()))
        out.push_back(file + " " + path + " " + here + " " + c.ToJson());
  if (const Data* children = o.find("children"))
    for (const Data& child : children->elements()) {
      const Data* name = child.find("name");
      Walk(child, file, path + "/" + (name ? name->asString() : "?"), here, out);
    }
}

std::vector<std::string> CurrentListing() {
  std::vector<std::string> lines;
  const fs::path root = fs::path(Paths::AssetsDir()) / "Resources";
  for (const char* folder : {"Subjects", "Items"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      Data d;
      std::string error;
      // A file that fails to parse fails the test, but the walk goes on, so one run reports all
      // the broken files.
      EXPECT_TRUE(Data::Parse(text.str(), d, error)) << entry.path() << ": " << error;
      // Relative paths with forward slashes keep the listing the same on every machine and
      // platform.
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const Data* name = d.find("name");
      Walk(d, file, name ? name->asString() : "?", "", lines);
    }
  // Directories are read in no particular order, and set_difference needs both of its ranges
  // sorted.
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(TemplateColliders, MatchTheRecordedListing) {
  const std::vector<std::string> now = CurrentListing();
  ASSERT_GT(now.size(), 100u) << "the vehicles and items were not found";
  const fs::path recorded = fs::path(HURTLE_TEST_SOURCE_DIR) / "TemplateColliders.txt";
  // Only the presence of the variable counts, so even the value 0 rewrites the listing.
  if (const char* out = std::getenv("HURTLE_WRITE_COLLIDERS")) {
    // A deliberate change to what collides: HURTLE_WRITE_COLLIDERS=1 writes the new listing.
    (void)out;
    std::ofstream o(recorded);
    for (const auto& l : now) o << l << "\n";
    GTEST_SKIP() << "wrote " << recorded;
  }
  std::ifstream in(recorded);
  ASSERT_TRUE(in) << recorded;
  std::vector<std::string> before;
  for (std::string l; std::getline(in, l);) before.push_back(l);
  std::vector<std::string> gone, added;
  // A changed line appears twice, once as gone in its old form and once as added in its new one.
  // Repeated lines are matched one for one, so losing one of two equal colliders is noticed too.
  std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(gone));
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
  for (const auto& l : gone) ADD_FAILURE() << "no longer in the templates: " << l;
  for (const auto& l : added) ADD_FAILURE() << "new in the templates: " << l;
}

}  // namespace
