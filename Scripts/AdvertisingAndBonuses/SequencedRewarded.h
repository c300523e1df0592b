#pragma once
/// The gift offer: "Hi! Do you want get N coins for watching video?", where N is 50 and doubles
/// with every second level or vehicle bought. Yes asks for the "sequenced" video.
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class SequencedRewarded : public hurtle::Component {
 public:
  /// Unset: GameManager::instance.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<hurtle::TextLabel> HeaderText;
  /// The prize computed when the window opened.
  int _offerAmount = 0;

  /// (offerAmount), raised first when the player accepts.
  hurtle::Callback<int> OnYesPressed;
  hurtle::Callback<> OnBackPressed;
  /// (agree, locationId), raised after OnYesPressed.
  hurtle::Callback<bool, std::string> OnAgreeToShowSequencedRewarded;

  /// 2^(bought / 2) × 100 × 0.5 in single precision, rounded half to even: 50, 50, 100, 100, 200 ...
  /// Capped at the largest int (a catalogue would need over sixty items to get there).
  static int OfferFor(int boughtContent);

  void OnYes();
  void OnBack();
  void CloseGiftOfferMenu();

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
};
