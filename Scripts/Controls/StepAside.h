#pragma once
/// On-screen controls that step aside once a push is under way: every graphic below this object
/// fades to `launchedAlpha` of its colour (the buttons still work, and the keys or the controller
/// drive on), and comes back at the restart.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class Graphic;
class TypeRegistry;
}  // namespace hurtle

class StepAside : public hurtle::Component {
 public:
  // Designer field.
  float launchedAlpha = 0.35f;

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fade(bool aside);
  struct Faded {
    hurtle::Ref<hurtle::Graphic> graphic;
    float alpha;
  };
  std::vector<Faded> _faded;
  int _launchListener = -1;
};
