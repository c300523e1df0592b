/*
 * Shows the rating prompt and opens the store page from it. TryToShow only activates the object;
 * OnEnable then resets the stars and question and plays a click on the last star itself, so the
 * prompt comes up already answered. The feedback and later buttons both end by deactivating it.
 */
#include "Scripts/Menu/RateMenu.h"

#include <algorithm>

#include "Scripts/Menu/MenuArt.h"
#include "Scripts/ProgressKeys.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/services/Services.h"
#include "platform/services/WebAddress.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace hurtle;

void RateMenu::OnCreate() {
  if (!_grayStarSprite) _grayStarSprite = MenuArt::Star(false);
  if (!_yellowStarSprite) _yellowStarSprite = MenuArt::Star(true);
}

void RateMenu::TryToShow() {
  const int bought = SettingsStore::Current().GetInt(ProgressKeys::BoughtContentAmount);
  // Opens at 8, 16, 24 purchases and so on. The test for a positive count is needed because 0 % 8
  // is also 0.
  if (bought > 0 && bought % SHOW_BUY_COUNT == 0) object().SetActive(true);
}

void RateMenu::OnEnable() {
  if (SceneObject* q = _questionWindow.get()) q->SetActive(false);
  for (auto& star : _starImages)
    if (Image* img = star.get()) img->sprite = _grayStarSprite;
  for (auto& button : _starButtons)
    if (Button* b = button.get()) b->SetInteractable(true);
  // Must come after the resets above, which would otherwise undo the lit stars, the frozen buttons
  // and the open question.
  StarClick(4);
}

void RateMenu::StarClick(int starNumber) {
  // Star numbers count from 0, so 4 lights five stars. The size is made signed before subtracting:
  // an empty list then gives -1 and the loop is skipped, where an unsigned size would wrap around.
  const int last = std::min(starNumber, static_cast<int>(_starImages.size()) - 1);
  for (int i = 0; i <= last; ++i)
    if (Image* img = _starImages[i].get()) img->sprite = _yellowStarSprite;
  for (auto& button : _starButtons)
    if (Button* b = button.get()) b->SetInteractable(false);
  if (starNumber > 2) {
    if (SceneObject* q = _questionWindow.get()) q->SetActive(true);
  } else {
    object().SetActive(false);
  }
}

// Listeners are told first, even if the address turns out unusable. A bad address or a missing
// service is only logged, and the prompt closes in every case.
void RateMenu::OnFeedbackPress() {
  OnGiveFeedbackPressed.Invoke();
  if (!WebAddress::IsHttp(_storePageAddress))
    Log::Error("RateMenu: the store page address {} is not an http or https address; nothing is opened",
               WebAddress::ForLog(_storePageAddress));
  else if (!Services::installed())
    Log::Error("RateMenu: no browser service is installed; the store page is not opened");
  else
    Services::Browser().Open(_storePageAddress);
  object().SetActive(false);
}

void RateMenu::OnLaterButton() { object().SetActive(false); }

void RateMenu::Register(TypeRegistry& r) {
  r.Register<RateMenu>("RateMenu")
      .Field("_grayStarSprite", &RateMenu::_grayStarSprite)
      .Field("_yellowStarSprite", &RateMenu::_yellowStarSprite)
      .Field("_questionWindow", &RateMenu::_questionWindow)
      .Field("_starImages", &RateMenu::_starImages)
      .Field("_starButtons", &RateMenu::_starButtons)
      .Field("_storePageAddress", &RateMenu::_storePageAddress)
      .Operation("TryToShow", &RateMenu::TryToShow)
      .Operation("StarClick", &RateMenu::StarClick)
      .Operation("OnFeedbackPress", &RateMenu::OnFeedbackPress)
      .Operation("OnLaterButton", &RateMenu::OnLaterButton);
}
