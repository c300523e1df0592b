// The hurtle program: the game in a window, or headless, plus the tool commands.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"

#ifndef HURTLE_VERSION
#define HURTLE_VERSION "0.0.0"
#endif

using namespace hurtle;

namespace {

int CheckAssets() {
  std::string error;
  int n = Resources::CheckAll(error);
  if (n < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("assets OK: %d files checked in %s\n", n, Paths::AssetsDir().c_str());
  return 0;
}

int RunHeadless() {
  std::string error;
  std::string file = Paths::AssetsDir() + "/scenes/Game.json";
  auto scene_template = Template::FromFile(file, error);
  if (!scene_template) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Scene scene;
  scene_template->InstantiateAsScene(scene);
  scene.RunFrame(1.0 / 60.0);
  std::printf("Hurtle %s: scene %s loaded headless with %zu top-level objects\n", HURTLE_VERSION, file.c_str(),
              scene.root().childCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
    std::fprintf(stderr, "hurtle: %s\n", error.c_str());
    return 2;
  }
  if (opt.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("hurtle %s\n", HURTLE_VERSION);
    return 0;
  }
  if (!opt.dataDir.empty()) Paths::SetDataRoot(opt.dataDir);
  if (!opt.assetsDir.empty()) Paths::SetAssetsDir(opt.assetsDir);
  Random::Seed(opt.seed.value_or(0));
  if (Paths::EnsureDir(Paths::StateDir())) Log::OpenFile(Paths::StateDir() + "/hurtle.log");

  RegisterAllTypes(TypeRegistry::Get());
  if (opt.checkAssets) return CheckAssets();
  return RunHeadless();
}
