/*
 * Registers the four parts of a day button by name; the class adds no behaviour of its own, and
 * DailyRewardMenu reads and changes the parts directly.
 */
#include "Scripts/AdvertisingAndBonuses/ButtonDailyRewardData.h"

#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

void ButtonDailyRewardData::Register(TypeRegistry& r) {
  r.Register<ButtonDailyRewardData>("ButtonDailyRewardData")
      .Field("DailyButton", &ButtonDailyRewardData::DailyButton)
      .Field("ButtonImage", &ButtonDailyRewardData::ButtonImage)
      .Field("IconLock", &ButtonDailyRewardData::IconLock)
      .Field("PriceText", &ButtonDailyRewardData::PriceText);
}
