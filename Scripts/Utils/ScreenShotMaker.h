#pragma once
/// Renders the level into one large PNG before its first frame, tile by tile: a square camera of
/// 10 × 10 world units steps over the area column by column, and each tile's pixels are copied
/// into the picture. The area is the target's (its first renderer, else its first 2D collider) or,
/// with no target, that of every active object of the scene together with the world origin.
/// World renderers only: the interface is not drawn. It renders in its own first-frame reaction,
/// so add it to a scene that already runs (a polygon mesh is built in the mesh's first-frame
/// reaction; one that starts in the same frame after the maker would be missing).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class Camera;
class OffscreenTarget;
class Renderer;
class TypeRegistry;
}  // namespace hurtle

class ScreenShotMaker : public hurtle::Component {
 public:
  /// The area to render in world units, in this order.
  struct Area {
    float maxX = 0, minY = 0, maxY = 0, minX = 0;
  };

  static constexpr const char* kDefaultFileName = "ScreenShotTaken.png";
  /// World units on each side of one tile.
  static constexpr float kTileUnits = 10;
  /// Larger pictures are refused: an object far out in the scene would otherwise ask for gigabytes.
  static constexpr double kMaxPixels = 134217728;  // 2^27, 384 MiB of RGB

  // Designer fields.
  /// Optional: the object whose area is rendered.
  hurtle::Ref<hurtle::SceneObject> target;
  hurtle::Color BackgroundColor = hurtle::Color::Bytes(49, 77, 121);
  static constexpr int kDefaultResolution = 700;
  /// Pixels per side of one tile.
  int _resolution = kDefaultResolution;
  /// Name of the picture in the user's pictures folder; a name with a folder part is refused.
  std::string fileName = kDefaultFileName;

  // Set by code.
  /// Where to write instead of the pictures folder (the --level-screenshot command's file).
  std::string outputPath;
  /// Called after each tile with the tiles done and the tiles in all (a progress display).
  std::function<void(int done, int total)> onTile;
  hurtle::Ref<hurtle::Camera> renderCamera;
  Area bounds;
  /// z of the camera.
  float cameraDistance = -2;

  // What the last run did.
  bool finished = false;
  bool saved = false;
  std::string savedPath;
  int pictureWidth = 0, pictureHeight = 0;

  ScreenShotMaker();
  ~ScreenShotMaker() override;

  /// $XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures.
  static std::string PicturesDir();
  /// A name that stays inside the folder it is joined to: no '/', not "." or "..", not empty.
  static bool IsPlainFileName(std::string_view name);
  /// outputPath, else fileName inside PicturesDir() (the folder is created when missing); empty
  /// when that folder cannot be made.
  std::string OutputFile() const;

  /// The whole job; OnStart runs it. True when the picture was written. Every step is logged.
  bool MakeScreenShot();

  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;

 private:
  bool Render();
  bool ComputeBounds();
  /// Puts a tile's RGBA pixels into the RGB picture with the tile's lower-left corner at picture
  /// pixel (left, bottom), counted from the picture's lower-left corner.
  void CopyTile(const std::vector<std::uint8_t>& rgba, int tileWidth, int tileHeight, int left, int bottom,
                std::vector<std::uint8_t>& picture) const;

  std::unique_ptr<hurtle::OffscreenTarget> _tileTexture;
  std::unique_ptr<hurtle::Renderer> _tileRenderer;
};
