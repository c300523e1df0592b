/*
 * Places the asked level through the game manager, then runs two frames of zero length around the
 * creation of a temporary ScreenShotMaker. The first lets the level settle before the maker
 * exists; the second makes the maker render. Its `saved` flag then decides the result.
 */
#include "Scripts/Utils/LevelScreenshot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Utils/ScreenShotMaker.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

using namespace hurtle;

int LevelScreenshot::ResolutionFor(double scale) {
  // Rounds to the nearest pixel; a scale of 0 still gives 1.
  return std::max(1, static_cast<int>(std::lround(ScreenShotMaker::kDefaultResolution * scale)));
}

bool LevelScreenshot::Take(Scene& scene, int levelIndex, const std::string& file, std::string& error, int resolution,
                           std::function<void(int done, int total)> onTile) {
  GameManager* gm = GameManager::instance.get();
  // The instance is global and may belong to another scene, where loading a level would not change
  // this one.
  if (!gm || &gm->scene() != &scene) {
    error = "the scene has no GameManager";
    return false;
  }
  if (levelIndex < 0 || levelIndex >= gm->LevelsAmount()) {
    error = fmt::format("there is no level {}: the catalogue has {} levels (0 to {})", levelIndex, gm->LevelsAmount(),
                        gm->LevelsAmount() - 1);
    return false;
  }
  if (SceneObject* placed = gm->currentLevel.get()) placed->Destroy();
  gm->LoadLevel(levelIndex);
  // A frame of no time: the level's first-frame reactions run (its backdrop colour, its meshes),
  // and nothing moves away from where the designer put it.
  scene.RunFrame(0);

  SceneObject* holder = scene.CreateObject("LevelScreenShot");
  auto* maker = holder->AddComponent<ScreenShotMaker>();
  maker->outputPath = file;
  maker->_resolution = resolution;
  maker->onTile = std::move(onTile);
  // Read after the first frame, in which the level may have set its backdrop colour.
  if (const Camera* main = Camera::Main(scene)) maker->BackgroundColor = main->backgroundColor;
  scene.RunFrame(0);
  // Read before the holder is destroyed, since the maker goes with it.
  const bool saved = maker->saved;
  holder->Destroy();
  scene.FlushDestroyed();
  if (!saved) error = fmt::format("level {} could not be rendered to {}", levelIndex, file);
  return saved;
}
