/*
 * Names the layers from a JSON file in the assets and fills a type registry, which is passed in
 * turn to the platform's register functions and then to those of the game and the desktop menus.
 */
#include "app/Registration.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Scripts/Menu/RegisterDesktopTypes.h"
#include "Scripts/RegisterGameTypes.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/Data.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace hurtle {

// The project's layer names (assets/project/layers.json: {"8": "PressZone", ...}).
void LoadProjectSettings() {
  std::string file = Paths::AssetsDir() + "/project/layers.json";
  std::ifstream in(file);
  // A missing file is not an error: nothing is logged and no name is set.
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  Data d;
  std::string error;
  if (!Data::Parse(ss.str(), d, error) || !d.isObject()) {
    // `error` is empty when the text parsed but was not an object.
    Log::Error("{}: {}", file, error.empty() ? "expected an object of layer numbers and names" : error);
    return;
  }
  for (auto& [key, value] : d.items()) {
    int layer = std::atoi(key.c_str());
    // Writing the number back must give the key again, so "08" and "8a", which atoi both reads as
    // 8, are refused. A bad entry is logged and the rest still count.
    if (value.isString() && layer > 0 && layer < Layers::kCount && std::to_string(layer) == key)
      Layers::SetName(layer, value.asString());
    else
      Log::Error("{}: /{}: expected a layer number 1..31 with a name", file, key);
  }
}


void RegisterAllTypes(TypeRegistry& registry) {
  RegisterPhysicsTypes(registry);
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterAnimTypes(registry);
  RegisterAudioTypes(registry);
  RegisterGameTypes(registry);
  RegisterDesktopTypes(registry);
}

}  // namespace hurtle
