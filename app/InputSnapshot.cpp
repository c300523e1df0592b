#include "app/InputSnapshot.h"

#include <algorithm>
#include <functional>

#include "platform/input/Input.h"

using namespace hurtle;

namespace {
constexpr std::uint8_t kHeld = 1, kDown = 2, kUp = 4;
constexpr int kButtons = static_cast<int>(ControllerButton::Count);
constexpr int kAxes = static_cast<int>(ControllerAxis::Count);
static_assert(kAxes == 6);
static_assert(Input::kScancodeCount == 512);

InputEvent TouchEvent(int finger, TouchPhase phase, Vec2 p) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.id = finger;
  e.code = static_cast<int>(phase);
  e.position = p;
  return e;
}

InputEvent PadButton(int pad, int button, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::ControllerButton;
  e.id = pad;
  e.code = button;
  e.down = down;
  return e;
}

// The presses and releases that turn `wasHeld` into (nowHeld, went down, went up) within one frame.
template <class Emit>
void Transitions(bool wasHeld, bool nowHeld, bool wentDown, bool wentUp, Emit emit) {
  if (wasHeld) {
    if (wentUp || !nowHeld) emit(false);
    if (wentDown) emit(true);
    if (wentDown && !nowHeld) emit(false);
  } else {
    if (wentDown || nowHeld) emit(true);
    if (wentUp || (wentDown && !nowHeld)) emit(false);
    if (wentUp && nowHeld) emit(true);
  }
}

}  // namespace

InputSnapshot InputSnapshot::Capture(const Input& input) {
  InputSnapshot s;
  s.width_ = input.screenWidth();
  s.height_ = input.screenHeight();
  s.mouse_ = input.mousePosition();
  s.focused_ = input.focused();
  s.focusChanged_ = input.focusLost() || input.focusGained();
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch t = input.GetTouch(i);
    s.fingers_.push_back({t.fingerId, t.position, t.position - t.deltaPosition, t.pressedThisFrame,
                          t.phase == TouchPhase::Ended});
  }
  for (int code = 0; code < Input::kScancodeCount; ++code) {
    std::uint8_t bits = 0;
    if (input.GetKey(code)) bits |= kHeld;
    if (input.GetKeyDown(code)) bits |= kDown;
    if (input.GetKeyUp(code)) bits |= kUp;
    s.keys_[static_cast<std::size_t>(code)] = bits;
  }
  for (int c = 0; c < input.controllerCount(); ++c) {
    Pad pad;
    for (int b = 0; b < kButtons; ++b) {
      if (input.GetButton(c, static_cast<ControllerButton>(b))) pad.held |= 1u << b;
      if (input.GetButtonDown(c, static_cast<ControllerButton>(b))) pad.pressed |= 1u << b;
    }
    for (int a = 0; a < kAxes; ++a) pad.axes[static_cast<std::size_t>(a)] = input.GetAxis(c, static_cast<ControllerAxis>(a));
    s.pads_.push_back(pad);
  }
  return s;
}

InputSnapshot InputSnapshot::Settled() const {
  InputSnapshot s = *this;
  std::erase_if(s.fingers_, [](const Finger& f) { return f.ended; });
  for (Finger& f : s.fingers_) {
    f.began = false;
    f.start = f.position;
  }
  for (auto& k : s.keys_) k &= kHeld;
  for (Pad& p : s.pads_) p.pressed = 0;
  s.focusChanged_ = false;
  return s;
}

std::vector<int> InputSnapshot::MatchPads(const InputSnapshot& from) const {
  // A controller that stays keeps its place relative to the others and can only hold a button
  // without a fresh press if it held it before; one plugged in this frame comes after the others
  // and holds only what it pressed. Any assignment that obeys this gives the game the same view.
  auto keeps = [](const Pad& before, const Pad& now) { return (now.held & ~now.pressed & ~before.held) == 0; };
  auto isNew = [](const Pad& now) { return (now.held & ~now.pressed) == 0; };
  std::vector<int> match(pads_.size(), -1);
  std::function<bool(std::size_t, std::size_t)> assign = [&](std::size_t j, std::size_t i0) {
    if (j == pads_.size()) return true;
    for (std::size_t i = i0; i < from.pads_.size(); ++i) {
      if (!keeps(from.pads_[i], pads_[j])) continue;
      match[j] = static_cast<int>(i);
      if (assign(j + 1, i + 1)) return true;
    }
    for (std::size_t k = j; k < pads_.size(); ++k) {
      if (!isNew(pads_[k])) return false;
      match[k] = -1;
    }
    return true;
  };
  if (from.pads_.size() > 16 || !assign(0, 0)) std::fill(match.begin(), match.end(), -1);
  return match;
}

std::vector<InputEvent> InputSnapshot::EventsFrom(const InputSnapshot& from) {
  std::vector<InputEvent> out;
  if (width_ != from.width_ || height_ != from.height_) out.push_back(InputEvent::Screen(width_, height_));
  // Fingers still down from before come first, in the same order; new ones are appended. A finger
  // that lifted and went down again this frame appears twice, the lifted one first. Where fingers
  // that stay moved to goes before the focus: losing it lifts them where they are, and what is
  // held after that was pressed again.
  std::vector<InputEvent> fingers;
  std::size_t carried = 0;
  for (const Finger& f : fingers_) {
    const Finger* before = carried < from.fingers_.size() && !f.began && from.fingers_[carried].id == f.id
                               ? &from.fingers_[carried]
                               : nullptr;
    if (before) {
      ++carried;
      if (f.position != before->position) out.push_back(TouchEvent(f.id, TouchPhase::Moved, f.position));
      if (f.ended) fingers.push_back(TouchEvent(f.id, TouchPhase::Ended, f.position));
      continue;
    }
    fingers.push_back(TouchEvent(f.id, TouchPhase::Began, f.start));
    if (f.ended) fingers.push_back(TouchEvent(f.id, TouchPhase::Ended, f.position));
    else if (f.position != f.start) fingers.push_back(TouchEvent(f.id, TouchPhase::Moved, f.position));
  }
  // Lost and regained within one frame shows as a change back to the same state.
  if (focused_ != from.focused_) {
    out.push_back(InputEvent::Focus(focused_));
  } else if (focusChanged_) {
    out.push_back(InputEvent::Focus(!focused_));
    out.push_back(InputEvent::Focus(focused_));
  }
  out.insert(out.end(), fingers.begin(), fingers.end());
  if (mouse_ != from.mouse_) out.push_back(InputEvent::MouseMove(mouse_));

  for (int code = 0; code < Input::kScancodeCount; ++code) {
    const std::uint8_t now = keys_[static_cast<std::size_t>(code)];
    const bool was = from.keys_[static_cast<std::size_t>(code)] & kHeld;
    Transitions(was, now & kHeld, now & kDown, now & kUp, [&](bool down) { out.push_back(InputEvent::Key(code, down)); });
  }

  const std::vector<int> match = MatchPads(from);
  nextPadId_ = from.nextPadId_;
  std::vector<bool> kept(from.pads_.size(), false);
  for (int m : match)
    if (m >= 0) kept[static_cast<std::size_t>(m)] = true;
  for (std::size_t i = 0; i < from.pads_.size(); ++i) {
    if (kept[i]) continue;
    InputEvent e;
    e.kind = InputEvent::Kind::ControllerRemoved;
    e.id = from.pads_[i].id;
    out.push_back(e);
  }
  for (std::size_t c = 0; c < pads_.size(); ++c) {
    Pad before;
    if (match[c] >= 0) {
      before = from.pads_[static_cast<std::size_t>(match[c])];
    } else {
      before.id = nextPadId_++;
      InputEvent e;
      e.kind = InputEvent::Kind::ControllerAdded;
      e.id = before.id;
      out.push_back(e);
    }
    const int id = before.id;
    pads_[c].id = id;
    const Pad& now = pads_[c];
    for (int b = 0; b < kButtons; ++b) {
      const std::uint32_t bit = 1u << b;
      // A controller button has no "went up" flag; a press of a button that was held means it was
      // released first.
      const bool was = before.held & bit, pressed = now.pressed & bit;
      Transitions(was, now.held & bit, pressed, was && pressed,
                  [&](bool down) { out.push_back(PadButton(id, b, down)); });
    }
    for (int a = 0; a < kAxes; ++a) {
      const auto i = static_cast<std::size_t>(a);
      if (now.axes[i] == before.axes[i]) continue;
      InputEvent e;
      e.kind = InputEvent::Kind::ControllerAxis;
      e.id = id;
      e.code = a;
      e.value = now.axes[i];
      out.push_back(e);
    }
  }
  return out;
}
