// The pictures of the vehicles, the items and the levels: every picture a template names can be
// drawn, and drawing them changes nothing of what collides (the recorded listing beside this test
// fixes the bodies, colliders and joints of the vehicles and the items).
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
#include "platform/render/Sprite.h"
#include "platform/render/SvgPicture.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {

bool Physical(const std::string& type) {
  auto ends = [&](std::string_view s) { return type.size() >= s.size() && type.compare(type.size() - s.size(), s.size(), s) == 0; };
  return type == "RigidBody" || ends("Collider") || ends("Joint") || type == "Effector" || ends("Effector");
}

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

Data ReadTemplate(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  Data d;
  std::string error;
  EXPECT_TRUE(Data::Parse(text.str(), d, error)) << file << ": " << error;
  return d;
}

// Every picture named in a renderer's "art", or in a face's three moods.
void PicturesOf(const Data& d, std::set<std::string>& out) {
  if (d.isObject())
    for (const auto& [key, value] : d.items()) {
      if ((key == "art" || key == "_calm" || key == "_alarmed" || key == "_dazed") && value.isString())
        out.insert(value.asString());
      PicturesOf(value, out);
    }
  else if (d.isArray())
    for (const Data& e : d.elements()) PicturesOf(e, out);
}

std::vector<std::string> CurrentListing() {
  std::vector<std::string> lines;
  const fs::path root = fs::path(Paths::AssetsDir()) / "Resources";
  for (const char* folder : {"Subjects", "Items"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      const Data d = ReadTemplate(entry.path());
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const Data* name = d.find("name");
      Walk(d, file, name ? name->asString() : "?", "", lines);
    }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(TemplateColliders, MatchTheRecordedListing) {
  const std::vector<std::string> now = CurrentListing();
  ASSERT_GT(now.size(), 100u) << "the vehicles and items were not found";
  const fs::path recorded = fs::path(HURTLE_TEST_SOURCE_DIR) / "TemplateColliders.txt";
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
  std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(gone));
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
  for (const auto& l : gone) ADD_FAILURE() << "no longer in the templates: " << l;
  for (const auto& l : added) ADD_FAILURE() << "new in the templates: " << l;
}

TEST(TemplatePictures, EveryNamedPictureLoadsAndRasterizes) {
  std::set<std::string> names;
  const fs::path root = fs::path(Paths::AssetsDir()) / "Resources";
  for (const char* folder : {"Subjects", "Items", "Levels"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
      if (entry.path().extension() == ".json") PicturesOf(ReadTemplate(entry.path()), names);
  ASSERT_GT(names.size(), 40u) << "the templates name hardly any pictures";
  for (const std::string& name : names) {
    std::string error;
    auto picture = SvgPicture::Load(name, error);
    ASSERT_TRUE(picture) << error;
    auto sprite = picture->At(64, 64);
    ASSERT_TRUE(sprite) << name;
    // Not an empty picture: some pixel is drawn.
    bool drawn = false;
    for (std::size_t i = 3; i < sprite->pixels().size() && !drawn; i += 4) drawn = sprite->pixels()[i] > 0;
    EXPECT_TRUE(drawn) << name << " draws nothing";
  }
}

}  // namespace
