#pragma once
/// The checks and the closing steps both purchase questions share.
class GameManager;
namespace hurtle {
class SceneObject;
}

class PurchaseEnd {
 public:
  /// Whether the purchase may go ahead: there is a game manager and a list, the entry can be sold
  /// and the balance still covers the price (it may have changed while the question was open).
  /// Otherwise the question closes, with a log line, and nothing is stored.
  static bool MayProceed(hurtle::SceneObject& question, const GameManager* gm, bool listPresent, const char* what,
                         int index, bool sellable, int price);
  /// The last two steps of a purchase: the "buy_01" sound, then the rating prompt on every
  /// eighth purchase.
  static void PlaySoundAndAskRating(GameManager& gm);
};
