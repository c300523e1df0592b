/*
 * Draws the level through an offscreen renderer, gathers the tiles in one RGB buffer and writes it
 * as a PNG. MakeScreenShot clears the last run's results, runs Render and then frees the tile
 * renderer and its target, whether or not Render succeeded. Render needs its steps in order:
 * ComputeBounds fills bounds, the picture's size comes from bounds, and CopyTile relies on that
 * size to place and cut each tile. The output path is settled after the last tile, and saved turns
 * true only once the file is written.
 */
#include "Scripts/Utils/ScreenShotMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/render/PngFile.h"
#include "Scripts/Utils/RendererBounds.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderable.h"
#include "platform/render/Renderer.h"

using namespace hurtle;

namespace {

// Renderers without a known area are passed over rather than ending the search, so a later one on
// the same object can still give the box.
std::optional<Bounds> FirstRendererBounds(const SceneObject& o) {
  for (Renderable* r : o.GetComponents<Renderable>())
    if (auto b = RendererBounds::Of(*r)) return b;
  return std::nullopt;
}

// An object's own area: its first renderer that covers one, else its first 2D collider.
std::optional<Bounds> OwnBounds(const SceneObject& o) {
  if (auto b = FirstRendererBounds(o)) return b;
  if (const Collider* c = o.GetComponent<Collider>()) return c->bounds();
  return std::nullopt;
}

// The same over the object and its active descendants: the first renderer anywhere wins over a
// collider on the object itself.
std::optional<Bounds> SubtreeBounds(const SceneObject& root) {
  std::optional<Bounds> found;
  root.Walk(false, [&](const SceneObject& o) {
    found = FirstRendererBounds(o);
    return !found;
  });
  if (found) return found;
  if (const Collider* c = root.GetComponentInChildren<Collider>()) return c->bounds();
  return std::nullopt;
}

}  // namespace

// Defined here, where Renderer and OffscreenTarget are complete types: the header only
// forward-declares them, and a unique_ptr cannot delete an incomplete type.
ScreenShotMaker::ScreenShotMaker() = default;
ScreenShotMaker::~ScreenShotMaker() = default;

std::string ScreenShotMaker::PicturesDir() {
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && xdg[0] == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Pictures";
  return Paths::StateDir() + "/pictures";
}

bool ScreenShotMaker::IsPlainFileName(std::string_view name) {
  // The NUL test is needed because a std::string can hold one, while C file calls stop at it and
  // would use a shorter name.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string ScreenShotMaker::OutputFile() const {
  // Taken as it stands: neither the name check nor the folder creation below applies to it.
  if (!outputPath.empty()) return outputPath;
  std::string name = fileName;
  if (!IsPlainFileName(name)) {
    Log::Warning("ScreenShotMaker on {}: \"{}\" is not a plain file name; the picture is saved as {}", object().Path(),
                 name, kDefaultFileName);
    name = kDefaultFileName;
  }
  const std::string dir = PicturesDir();
  if (!Paths::EnsureDir(dir)) return {};
  return dir + "/" + name;
}

void ScreenShotMaker::OnStart() { MakeScreenShot(); }

bool ScreenShotMaker::MakeScreenShot() {
  saved = false;
  savedPath.clear();
  pictureWidth = pictureHeight = 0;
  const bool ok = Render();
  // Set after a failed run too; only saved tells success.
  finished = true;
  // The renderer was built on the texture, so it is let go first.
  _tileRenderer.reset();
  _tileTexture.reset();
  return ok;
}

bool ScreenShotMaker::Render() {
  Log::Info("Initializing camera and stuff...");
  if (_resolution <= 0) {
    Log::Error("ScreenShotMaker on {}: _resolution must be positive, not {}", object().Path(), _resolution);
    return false;
  }
  Camera* camera = renderCamera.get();
  if (!camera) camera = object().AddComponent<Camera>();
  renderCamera = camera;
  camera->orthographicSize = kTileUnits / 2;
  camera->backgroundColor = BackgroundColor;
  // Kept disabled so that it never becomes the scene's main camera; the tile renderer draws with it
  // by name, into its own picture, the way a camera on a second display would.
  camera->SetEnabled(false);
  std::string error;
  _tileTexture = OffscreenTarget::Create(_resolution, _resolution, error);
  if (!_tileTexture) {
    Log::Error("ScreenShotMaker: no tile picture of {} pixels: {}", _resolution, error);
    return false;
  }
  _tileRenderer = std::make_unique<Renderer>(*_tileTexture);
  _tileRenderer->SetCamera(camera);
  // Back to zero, so that a second run does not start from the area of the first.
  bounds = Area{};
  Log::Info("Initialized successfully!");
  Log::Info("Computing level boundaries...");

  if (!ComputeBounds()) {
    Log::Info("Unfortunately no boundaries could be found :/");
    return false;
  }
  Log::Info("Boundaries computed successfuly! The computed boundaries are ({:.2f}, {:.2f}, {:.2f}, {:.2f})", bounds.maxX,
            bounds.minY, bounds.maxY, bounds.minX);
  Log::Info("Computing target image resolution and final setup...");

  // Halves go to the even neighbour.
  const float res = static_cast<float>(_resolution);
  // An area 25 units wide at 700 pixels per tile gives 25 / 10 * 700 = 1750 pixels: two full tiles
  // and half of a third.
  const double w = std::nearbyint((bounds.maxX - bounds.minX) / kTileUnits * res);
  const double h = std::nearbyint((bounds.maxY - bounds.minY) / kTileUnits * res);
  // Tested in double before the casts, so the product cannot overflow an int; the negated form
  // also refuses NaN. At 700 pixels per tile the limit admits 273 full tiles and refuses 274.
  if (!(w >= 1 && h >= 1) || w * h > kMaxPixels) {
    Log::Error("ScreenShotMaker: a picture of {} × {} pixels cannot be made (at most {} pixels)", w, h, kMaxPixels);
    return false;
  }
  pictureWidth = static_cast<int>(w);
  pictureHeight = static_cast<int>(h);
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight) * 3);
  Log::Info("Success! Everything seems ready to render!");

  std::vector<std::uint8_t> tile;
  // Counted with the same expressions the drawing loops test, so that done reaches the total on
  // the last tile whatever the float rounding.
  int columns = 0, rows = 0;
  while (bounds.minX + kTileUnits * static_cast<float>(columns) < bounds.maxX) ++columns;
  while (bounds.minY + kTileUnits * static_cast<float>(rows) < bounds.maxY) ++rows;
  int done = 0;
  for (int c = 0; bounds.minX + kTileUnits * static_cast<float>(c) < bounds.maxX; ++c) {
    const float x = bounds.minX + kTileUnits * static_cast<float>(c);
    for (int r = 0; bounds.minY + kTileUnits * static_cast<float>(r) < bounds.maxY; ++r) {
      const float y = bounds.minY + kTileUnits * static_cast<float>(r);
      // Moves this object, and with it a camera added to it above, to the tile's centre: with minX
      // at -3 the first column is centred on x = 2.
      transform().SetPosition(Vec3(x + kTileUnits / 2, y + kTileUnits / 2, cameraDistance));
      _tileRenderer->DrawFrame(scene());
      int tw = 0, th = 0;
      if (!_tileTexture->ReadPixels(tile, tw, th)) {
        Log::Error("ScreenShotMaker: chunk {}:{} could not be read back", c + 1, r + 1);
        return false;
      }
      CopyTile(tile, tw, th, c * _resolution, r * _resolution, picture);
      Log::Info("Rendered and copied chunk {}:{}", c + 1, r + 1);
      if (onTile) onTile(++done, columns * rows);
    }
  }

  Log::Info("All chunks rendered! Some final adjustments and picture should be saved!");
  const std::string path = OutputFile();
  if (path.empty()) {
    Log::Error("ScreenShotMaker: there is no folder to save the picture in");
    return false;
  }
  if (!PngFile::Write(path, pictureWidth, pictureHeight, 3, picture, error)) {
    Log::Error("ScreenShotMaker: {}", error);
    return false;
  }
  saved = true;
  savedPath = path;
  Log::Info("Picture saved to {}", path);
  Log::Info("All done! Always happy to help you :)");
  return true;
}

void ScreenShotMaker::CopyTile(const std::vector<std::uint8_t>& rgba, int tileWidth, int tileHeight, int left,
                               int bottom, std::vector<std::uint8_t>& picture) const {
  // The tile's rows come from the top; the picture's row 0 is its top too, but tiles count from
  // the bottom. The last column and row of tiles reach past the picture and are cut.
  for (int ty = 0; ty < tileHeight; ++ty) {
    // Turns the row round: in a picture 1750 high, the third row of 700-pixel tiles has bottom
    // 1400, so ty 0 to 349 gives 2099 down to 1750 and is skipped, while ty 350 gives 1749, the
    // picture's row 0.
    const int fromBottom = bottom + (tileHeight - 1 - ty);
    if (fromBottom >= pictureHeight) continue;
    const std::size_t row = static_cast<std::size_t>(pictureHeight - 1 - fromBottom);
    // Can be zero, and then nothing is copied: an area from 0 to 10.0004 rounds to 700 pixels yet
    // still gets a second column, whose left is 700.
    const int columns = std::min(tileWidth, pictureWidth - left);
    for (int tx = 0; tx < columns; ++tx) {
      const std::uint8_t* from = &rgba[(static_cast<std::size_t>(ty) * tileWidth + tx) * 4];
      std::uint8_t* to = &picture[(row * pictureWidth + static_cast<std::size_t>(left + tx)) * 3];
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
}

bool ScreenShotMaker::ComputeBounds() {
  // A target that was set but is gone, or that covers nothing, fails the run instead of falling
  // back to the whole scene.
  if (target.wasSet()) {
    const SceneObject* t = target.get();
    const std::optional<Bounds> b = t ? SubtreeBounds(*t) : std::nullopt;
    if (!b) return false;
    bounds = {b->max.x, b->min.y, b->max.y, b->min.x};
    return true;
  }
  // Starting from zero keeps the world origin inside the area.
  bool any = false;
  const SceneObject& root = scene().root();
  root.Walk(false, [&](const SceneObject& o) {
    if (&o == &root) return true;
    if (const auto b = OwnBounds(o)) {
      // With the start at 0, objects between x 20 and 30 give an area from 0 to 30.
      bounds.maxX = std::max(bounds.maxX, b->max.x);
      bounds.minY = std::min(bounds.minY, b->min.y);
      bounds.maxY = std::max(bounds.maxY, b->max.y);
      bounds.minX = std::min(bounds.minX, b->min.x);
      any = true;
    }
    return true;
  });
  return any;
}

void ScreenShotMaker::Register(TypeRegistry& r) {
  r.Register<ScreenShotMaker>("ScreenShotMaker")
      .Field("target", &ScreenShotMaker::target)
      .Field("BackgroundColor", &ScreenShotMaker::BackgroundColor)
      .Field("_resolution", &ScreenShotMaker::_resolution)
      .Field("fileName", &ScreenShotMaker::fileName);
}
