/*
 * Keeps a countdown for the zone on the same object and shows it on a label. Reset takes the limit
 * from the zone and fills the counter; DecrementAmount lowers it, redraws the label and raises the
 * event at zero.
 */
#include "Scripts/Items/PinBall.h"

#include <algorithm>
#include <string>

#include "Scripts/Items/ActionZone.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/WorldText.h"

using namespace hurtle;

void PinBall::OnCreate() {
  _actionZone = GetComponent<ActionZone>();
  Reset();
}

void PinBall::Reset() {
  _isInfinity = false;
  if (ActionZone* zone = _actionZone.get()) {
    _pinsAmount = zone->MaxActionsAmount();
    // A limit of 0 or less means no limit; RefreshLabel then returns before it would divide by
    // _pinsAmount.
    if (_pinsAmount <= 0) _isInfinity = true;
  }
  _currentPinsAmount = _pinsAmount;
  RefreshLabel();
}

void PinBall::RefreshLabel() {
  WorldText* label = _amountText.get();
  if (!label) return;
  if (_isInfinity) {
    label->SetText("-");
    label->color = _amountGradient.Evaluate(1);
    return;
  }
  label->SetText(std::to_string(_currentPinsAmount));
  // With 2 of 5 left the gradient is read at 0.4; the clamp holds it at 0 when the counter drops
  // below zero.
  label->color = _amountGradient.Evaluate(static_cast<float>(std::max(_currentPinsAmount, 0)) / _pinsAmount);
}

void PinBall::DecrementAmount() {
  _currentPinsAmount -= 1;
  RefreshLabel();
  // Once, on the decrement that empties a limited counter.
  if (!_isInfinity && _currentPinsAmount == 0) OnZeroAmount.Invoke();
}

void PinBall::Register(TypeRegistry& r) {
  r.Register<PinBall>("PinBall")
      .Field("_amountText", &PinBall::_amountText)
      .Field("_amountGradient", &PinBall::_amountGradient)
      .Field("OnZeroAmount", &PinBall::OnZeroAmount)
      .Operation("DecrementAmount", &PinBall::DecrementAmount)
      .Operation("Reset", &PinBall::Reset);
}
