#include "Scripts/Items/BonusCoin.h"

#include <cmath>
#include <string>

#include "Scripts/GameManager.h"
#include "Scripts/Items/ItemSound.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/ProgressKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerContact.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/WorldText.h"

using namespace hurtle;

namespace {
// The topmost object of `o`'s hierarchy: the level root for anything placed in a level.
const SceneObject& TopOf(const SceneObject& o) {
  const SceneObject* top = &o;
  const SceneObject* sceneRoot = &o.scene().root();
  while (top->parent() && top->parent() != sceneRoot) top = top->parent();
  return *top;
}
}  // namespace

void BonusCoin::OnCreate() {
  _gameManager = GameManager::instance;
  _coinTransform = _coin;
  if (SceneObject* coin = _coin.get()) _coinWidth = coin->transform().localScale().x;
}

void BonusCoin::OnStart() {
  if (WorldText* label = _textMoney.get()) label->SetText("+" + std::to_string(_bonusAmount));
  // Neighbouring coins must not spin in step.
  TurnCoin(Random::Range(-35.f, 35.f));
  const LevelSettings* level = TopOf(object()).GetComponent<LevelSettings>();
  _levelIndex = level ? level->levelIndex : 0;
  if (SettingsStore::Current().GetInt(ProgressKeys::BonusCoin(_levelIndex, _coinNumber)) == 1) {
    _bonusCoinTaken = true;
    object().SetActive(false);
  }
}

void BonusCoin::OnStep() { TurnCoin(4); }

void BonusCoin::TurnCoin(float degrees) {
  _spinAngle = std::fmod(_spinAngle + degrees, 360.f);
  SceneObject* coin = _coinTransform.get();
  if (!coin) return;
  // A 2D picture turned about its vertical axis: its width shrinks with the cosine and flips.
  Vec3 s = coin->transform().localScale();
  coin->transform().SetLocalScale({_coinWidth * std::cos(_spinAngle / kDegPerRad), s.y, s.z});
}

void BonusCoin::OnTriggerEnter(const TriggerContact& contact) {
  if (contact.collider && !contact.collider->isTrigger()) return;
  if (_bonusCoinTaken || !contact.CompareTag("Ragdoll")) return;
  {
    // The coin's flag and its pay reach the file together: a killed game never keeps one without the other.
    SettingsStore::Batch take(SettingsStore::Current());
    SettingsStore::Current().SetInt(ProgressKeys::BonusCoin(_levelIndex, _coinNumber), 1);
    _bonusCoinTaken = true;
    OnBonusCoinTaken.Invoke();
    if (GameManager* gm = _gameManager.get()) gm->AddPlayerCoins(_bonusAmount);
  }
  ItemSound::Play(_gameManager, "coin_01");
  if (Animator* a = _animator.get()) a->SetTrigger("CoinCollected");
}

void BonusCoin::Register(TypeRegistry& r) {
  r.Register<BonusCoin>("BonusCoin")
      .Field("_coinNumber", &BonusCoin::_coinNumber)
      .Field("_bonusAmount", &BonusCoin::_bonusAmount)
      .Field("_coin", &BonusCoin::_coin)
      .Field("_textMoney", &BonusCoin::_textMoney)
      .Field("_animator", &BonusCoin::_animator)
      .Field("OnBonusCoinTaken", &BonusCoin::OnBonusCoinTaken);
}
