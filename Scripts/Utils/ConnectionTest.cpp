/*
 * Reaches the ads manager through the game manager at start and has it initialise; if either is
 * absent, nothing happens.
 */
#include "Scripts/Utils/ConnectionTest.h"

#include "Scripts/AdvertisingAndBonuses/AdsManager.h"
#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void ConnectionTest::OnStart() {
  // The designer's reference wins; the global instance serves only when it is empty.
  GameManager* gm = _gameManager ? _gameManager.get() : GameManager::instance.get();
  if (!gm) return;
  if (AdsManager* ads = gm->adsManager.get()) ads->InitializeAds();
}

void ConnectionTest::Register(TypeRegistry& r) {
  r.Register<ConnectionTest>("ConnectionTest")
      .Field("_gameManager", &ConnectionTest::_gameManager)
      .Field("_fireButton", &ConnectionTest::_fireButton)
      .Field("_testPause", &ConnectionTest::_testPause);
}
