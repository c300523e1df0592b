/*
 * Asks the player whether to watch a video for coins. Both buttons note the offer "menu" in the
 * game manager, raise OnAgreeToShowRewarded with the answer and switch the window off. AdsRewarded
 * reacts to a yes by playing the video, while AnalyticsStats reports a no.
 */
#include "Scripts/AdvertisingAndBonuses/AskRewardedMenu.h"

#include <fmt/format.h>

#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/MenuLinks.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

// Static, so listeners can subscribe without having the window at hand.
Callback<bool, std::string> AskRewardedMenu::OnAgreeToShowRewarded;

void AskRewardedMenu::OnEnable() {
  // The question is rewritten at each enabling, so it shows the manager's current amount.
  GameManager* gm = MenuLinks::Manager(_gameManager);
  if (TextLabel* q = watchingAdsQuestionText.get(); q && gm)
    q->SetText(fmt::format("Do you want to earn {} coins for watching ads?", gm->_coinsAmountForAdsRewardedMenu));
}

void AskRewardedMenu::OnYesButtonPressed() {
  GameManager* gm = MenuLinks::Manager(_gameManager);
  // Set before the event is raised, so that listeners reading the manager already find this offer
  // there.
  if (gm) gm->locationIdRewarded = "menu";
  OnAgreeToShowRewarded.Invoke(true, "menu");
  if (gm) {
    // A yes uses up the offer, so its button is hidden and the ready flag lowered, whether or not
    // a video was loaded. A no leaves both as they are.
    if (TopControls* top = gm->_topControls.get()) MenuLinks::SetActive(top->adsButton, false);
    gm->isRewardedAdsMenuButtonReady = false;
  }
  object().SetActive(false);
}

void AskRewardedMenu::OnNoButtonPressed() {
  if (GameManager* gm = MenuLinks::Manager(_gameManager)) gm->locationIdRewarded = "menu";
  OnAgreeToShowRewarded.Invoke(false, "menu");
  object().SetActive(false);
}

void AskRewardedMenu::Register(TypeRegistry& r) {
  r.Register<AskRewardedMenu>("AskRewardedMenu")
      .Field("_gameManager", &AskRewardedMenu::_gameManager)
      .Field("watchingAdsQuestionText", &AskRewardedMenu::watchingAdsQuestionText)
      .Operation("OnYesButtonPressed", &AskRewardedMenu::OnYesButtonPressed)
      .Operation("OnNoButtonPressed", &AskRewardedMenu::OnNoButtonPressed);
}
