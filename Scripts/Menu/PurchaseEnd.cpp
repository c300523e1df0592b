/*
 * Guards a purchase before it is stored and rounds it off afterwards. The price is compared with
 * the balance at the moment of confirming, and a refusal closes the question.
 */
#include "Scripts/Menu/PurchaseEnd.h"

#include "Scripts/GameManager.h"
#include "Scripts/Menu/RateMenu.h"
#include "Scripts/Sounds/AudioManager.h"
#include "platform/core/Log.h"

using namespace hurtle;

bool PurchaseEnd::MayProceed(SceneObject& question, const GameManager* gm, bool listPresent, const char* what,
                             int index, bool sellable, int price) {
  // An unsellable entry was logged by its list already.
  bool ok = gm && listPresent && sellable;
  // Testing ok first keeps gm from being dereferenced when it is null. A balance equal to the
  // price passes.
  if (ok && gm->GetPlayerCoins() < price) {
    Log::Warning("{} {} costs {} but the balance is now {}: the purchase is dropped", what, index, price,
                 gm->GetPlayerCoins());
    ok = false;
  }
  if (!ok) question.SetActive(false);
  return ok;
}

// The purchase count must be stored before this call, because TryToShow reads it from the store.
void PurchaseEnd::PlaySoundAndAskRating(GameManager& gm) {
  if (AudioManager* audio = gm.audioManager.get()) audio->Play("buy_01");
  if (RateMenu* rate = gm.rateMenu.get()) rate->TryToShow();
}
