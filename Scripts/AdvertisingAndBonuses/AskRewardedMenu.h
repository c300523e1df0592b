#pragma once
/// The ads question of the top bar's offer button: "Do you want to earn N coins for watching ads?".
/// Yes asks for the "menu" video and hides the offer button; No keeps the button for later.
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class AskRewardedMenu : public hurtle::Component {
 public:
  /// (agree, locationId): the rewarded wrapper plays on agree, the analytics reporter notes a refusal.
  static hurtle::Callback<bool, std::string> OnAgreeToShowRewarded;

  /// Unset: GameManager::instance.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<hurtle::TextLabel> watchingAdsQuestionText;

  void OnYesButtonPressed();
  void OnNoButtonPressed();

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
};
