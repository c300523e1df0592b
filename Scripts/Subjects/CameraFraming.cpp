#include "Scripts/Subjects/CameraFraming.h"

#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/Preferences.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/FollowCamera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRect.h"

using namespace hurtle;

float CameraFraming::ResultsAnchor() const {
  const SceneObject* panel = _resultsPanel.get();
  const UiRect* rect = panel ? panel->GetComponent<UiRect>() : nullptr;
  const Input* input = scene().GetService<Input>();
  if (!rect || !input || !panel->activeInHierarchy()) return 0;
  const float width = static_cast<float>(input->screenWidth());
  const Vec2 centre = rect->ScreenCenter();
  if (!rect->ContainsScreenPoint(centre)) return 0;
  // The panel's left edge along its middle row, found where it is drawn.
  float inside = centre.x, outside = 0;
  if (rect->ContainsScreenPoint({outside, centre.y})) return 0;
  for (int i = 0; i < 20; ++i) {
    const float mid = (inside + outside) * 0.5f;
    (rect->ContainsScreenPoint({mid, centre.y}) ? inside : outside) = mid;
  }
  const float freeLeft = outside / width;
  // A strip narrower than a sixth of the screen cannot show the figure; leave it centred then.
  if (freeLeft < 1.f / 6.f) return 0;
  return freeLeft - 1.f;  // the middle of the free strip
}

float CameraFraming::FigureAnchor(float anchor) const {
  // The camera follows the head; the figure's middle is what should sit in the free strip.
  GameManager* gm = GameManager::instance.get();
  const SubjectPusher* pusher = gm ? gm->subjectPusher.get() : nullptr;
  const Camera* main = Camera::Main(scene());
  if (anchor == 0 || !pusher || !pusher->_headTransform || !main) return anchor;
  Vec2 sum;
  int n = 0;
  for (const auto& part : pusher->ragdollParts)
    if (const RigidBody* body = part.get()) {
      sum += body->transform().position().xy();
      ++n;
    }
  if (n == 0) return anchor;
  const float headToMiddle = sum.x / static_cast<float>(n) - pusher->_headTransform->transform().position().x;
  return anchor - headToMiddle / main->halfExtents().x;
}

void CameraFraming::OnEnable() {
  FollowShakePreference();
  _preferencesListener = Preferences::OnChanged.Add([this] { FollowShakePreference(); });
}

void CameraFraming::OnDisable() { Preferences::OnChanged.Remove(_preferencesListener); }

void CameraFraming::FollowShakePreference() {
  if (Camera* main = Camera::Main(scene()))
    if (auto* shake = main->GetComponent<CameraShake>()) shake->SetEnabled(Preferences::screenShake());
}

void CameraFraming::OnFrame() {
  FollowCamera* camera = GetComponent<FollowCamera>();
  GameManager* gm = GameManager::instance.get();
  if (!camera || !gm) return;
  const SceneObject* results = gm->_canvasStatisticMenu.get();
  const bool atRest = results && results->activeInHierarchy();
  const bool waiting = gm->subject && !gm->_subjectPushed;
  const bool allowed = waiting || atRest;
  if (allowed != lookAllowed_) {
    // A launch takes the camera back; so does the next figure after the results.
    camera->ResetLookAround();
    lookAllowed_ = allowed;
    dragging_ = false;
  }
  camera->screenAnchor = {atRest ? FigureAnchor(ResultsAnchor()) : 0.f, 0.f};
  if (!allowed) return;

  Input* input = scene().GetService<Input>();
  EventSystem* events = scene().GetService<EventSystem>();
  const Camera* main = Camera::Main(scene());
  if (!input || !main || (events && events->inputBlocked())) return;
  float zoom = 1;
  if (input->wheel() != 0) zoom = std::pow(wheelStep, -input->wheel());  // away from the player zooms in
  Vec2 pan;
  // A drag on the world (not on a button) pans; with the fire button only, since the slingshot,
  // the dynamite and the joystick are played by dragging on the world.
  // At rest the results window's backdrop covers the world: a drag beside its panel pans.
  const bool dragPans = atRest || gm->currentControl == ActiveControl::fireButton;
  const SceneObject* panel = _resultsPanel.get();
  const UiRect* panelRect = panel ? panel->GetComponent<UiRect>() : nullptr;
  const bool onWorld = atRest ? !(panelRect && panelRect->ContainsScreenPoint(input->pointerPosition()))
                              : !(events && events->IsPointerOverInterface(scene()));
  if (input->pointerDown() && dragPans && onWorld) {
    dragging_ = true;
    dragFrom_ = input->pointerPosition();
  }
  if (dragging_) {
    if (!input->pointerHeld() && !input->pointerDown()) {
      dragging_ = false;
    } else {
      const Vec2 now = input->pointerPosition();
      pan = (dragFrom_ - now) / main->pixelsPerUnit();
      dragFrom_ = now;
    }
  }
  for (int c = 0; c < input->controllerCount(); ++c) {
    Vec2 stick{input->GetAxis(c, ControllerAxis::RightX), -input->GetAxis(c, ControllerAxis::RightY)};
    if (stick.Length() < 0.2f) continue;
    pan += stick * (stickPanSpeed * main->orthographicSize * time().unscaledDeltaTime());
  }
  if (zoom != 1 || pan.x != 0 || pan.y != 0) camera->LookAround(zoom, pan);
}

void CameraFraming::Register(TypeRegistry& r) {
  r.Register<CameraFraming>("CameraFraming")
      .Field("_resultsPanel", &CameraFraming::_resultsPanel)
      .Field("wheelStep", &CameraFraming::wheelStep)
      .Field("stickPanSpeed", &CameraFraming::stickPanSpeed);
}
