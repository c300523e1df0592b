/*
 * Swaps the follow camera's size as subjects come and go. OnCreate has to take the normal size
 * before OnEnable overwrites the manager's value with the close-up. All instances share s_holder,
 * which names the one enabled last, so an older one that is disabled later leaves the size alone.
 */
#include "Scripts/Vehicle Additions/CameraDistance.h"

#include "Scripts/GameManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/FollowCamera.h"

using namespace hurtle;

Ref<CameraDistance> CameraDistance::s_holder;

void CameraDistance::OnCreate() {
  _gameManager = GameManager::instance;
  // While the previous subject still holds the camera, the game manager's size is that subject's
  // close-up; the normal size is what the holder took.
  if (CameraDistance* previous = s_holder.get()) _endOrthographicSize = previous->_endOrthographicSize;
  else if (GameManager* gm = _gameManager.get()) _endOrthographicSize = gm->cameraStartOrthoSize;
}

void CameraDistance::SetSize(float size) const {
  GameManager* gm = _gameManager.get();
  if (!gm) return;
  if (FollowCamera* cam = gm->followCamera.get()) cam->orthographicSize = size;
  gm->cameraStartOrthoSize = size;
}

void CameraDistance::OnEnable() {
  s_holder = this;
  SetSize(_startOrthographicSize);
}

void CameraDistance::OnFrame() {
  // While the push flag is set, the normal size is written to the manager's value alone; SetSize
  // is what also touches the camera directly.
  if (GameManager* gm = _gameManager.get(); gm && gm->_subjectPushed) gm->cameraStartOrthoSize = _endOrthographicSize;
}

void CameraDistance::OnDisable() {
  if (s_holder.get() != this) return;
  s_holder.reset();
  SetSize(_endOrthographicSize);
}

void CameraDistance::Register(TypeRegistry& r) {
  r.Register<CameraDistance>("CameraDistance").Field("_startOrthographicSize", &CameraDistance::_startOrthographicSize);
}
