#pragma once
/// Thrust under joystick control (a rocket or a jetpack): while the stick is touched the engine
/// pushes its force points in the stick's direction each physics step, burns fuel, follows the
/// stick with its pitch and shows smoke. The first touch starts the push; the engine stops for
/// good when the fuel is gone, when the jetpack's joints break or when it explodes.
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class ParticleSystem;
class RigidBody;
class TypeRegistry;
}  // namespace hurtle
class FillBarCanvas;
class GameManager;
class JetpackConnectionTester;
class JetpackExplosion;
class JoystickCanvas;
class SubjectPusher;

class RocketEngine : public hurtle::Component {
 public:
  // Designer fields.
  std::vector<hurtle::Ref<hurtle::RigidBody>> _forcePoints;
  hurtle::Ref<JetpackConnectionTester> _jetpackConnectionTester;  // optional
  hurtle::Ref<JetpackExplosion> _jetpackExplosion;                // optional
  hurtle::Ref<hurtle::ParticleSystem> _particleEngineSmoke;       // optional
  float _forceMultilplier = 0;  // impulse per physics step at full stick
  float _timeFuel = 0;          // game seconds of touched stick
  bool _compensateGravity = false;
  float _compensateAmount = 2;  // divisor of the horizontal thrust
  std::string _engineSound;
  float _startVolume = 1;

  // Set by code.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<JoystickCanvas> _joystickCanvas;
  hurtle::Ref<FillBarCanvas> _fillBarCanvas;
  hurtle::Ref<SubjectPusher> _subjectPusher;
  hurtle::Vec2 _direction{};
  bool _joystickTouched = false;
  bool _startedMoving = false;
  bool _jetpackIsActive = true;
  float _flightTimer = 0;  // fuel left
  bool _stateParticlesSmoke = false;
  bool _particlesStateChanged = true;

  /// The joystick's report, every frame while its canvas is shown.
  void JoystickMoving(hurtle::Vec2 directionNormalized, bool joystickTouched);
  void StopEngine();
  void ChangeParticlesState(bool state);
  void ParticlesShow();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnStep() override;

 private:
  void PrepareNextPush();
  hurtle::Ref<JoystickCanvas> _listenedJoystick;
  hurtle::Ref<JetpackConnectionTester> _listenedTester;
  hurtle::Ref<JetpackExplosion> _listenedExplosion;
  hurtle::CallbackId _joystickListener = 0, _testerListener = 0, _explosionListener = 0;
};
