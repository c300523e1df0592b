/*
 * Listens to the tester's broken-joints event while enabled and answers it with a routine that
 * waits, then calls ExplodeSelf. The callback id and the tester it belongs to are stored together,
 * so OnDisable can undo exactly what OnEnable did.
 */
#include "Scripts/Items/JetpackExplosion.h"

#include "Scripts/Vehicle Additions/JetpackConnectionTester.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void JetpackExplosion::OnEnable() {
  Explosion::OnEnable();
  if (JetpackConnectionTester* tester = _jetpackConnectionTester.get()) {
    _jointsListener = tester->OnJointsDestroyed.Add([this] { TryExplode(); });
    _listenedTester = tester;
  }
}

void JetpackExplosion::OnDisable() {
  // The tester the handler went to, even if the field was changed meanwhile.
  if (JetpackConnectionTester* tester = _listenedTester.get()) tester->OnJointsDestroyed.Remove(_jointsListener);
  // Emptied so that a later enable without a tester, followed by a disable, does not try to remove
  // the old id again.
  _listenedTester.reset();
}

void JetpackExplosion::TryExplode() { StartRoutine(ExplodeAfterTime(_timeAfterDisconnectionToExplode)); }

Routine JetpackExplosion::ExplodeAfterTime(float time) {
  co_await WaitSeconds{time};
  ExplodeSelf();
}

void JetpackExplosion::Register(TypeRegistry& r) {
  r.Register<JetpackExplosion>("JetpackExplosion")
      .Base<Explosion>()
      .Field("_jetpackConnectionTester", &JetpackExplosion::_jetpackConnectionTester)
      .Field("_timeAfterDisconnectionToExplode", &JetpackExplosion::_timeAfterDisconnectionToExplode);
}
