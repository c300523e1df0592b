#pragma once
/// The jetpack's self-destruct: goes off a set time after the joints that hold the jetpack broke.
#include "Scripts/Items/Explosion.h"

class JetpackConnectionTester;

class JetpackExplosion : public Explosion {
 public:
  /// Designer: the tester on the same vehicle that reports the broken joints.
  hurtle::Ref<JetpackConnectionTester> _jetpackConnectionTester;
  /// Designer: seconds between the break and the explosion.
  float _timeAfterDisconnectionToExplode = 0;

  using Explosion::ExplodeAfterTime;
  /// Waits `time` game seconds, then goes off. Runs on this component, so disabling or
  /// destroying the jetpack before then cancels it.
  hurtle::Routine ExplodeAfterTime(float time);

  static void Register(hurtle::TypeRegistry& r);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void TryExplode();
  hurtle::CallbackId _jointsListener = 0;
  hurtle::Ref<JetpackConnectionTester> _listenedTester;
};
