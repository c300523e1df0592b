#pragma once
/// On the statistic window: a key (R) or a controller's A or Y does what the window's "Again"
/// button does. Not while a window above it has stopped time (pause, cheat) or a full-screen
/// advertisement shows.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class StatisticMenu;

class QuickRestart : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<StatisticMenu> _statisticMenu;
  std::vector<std::string> keys{"R"};

  static void Register(hurtle::TypeRegistry& r);
  void OnFrame() override;
};
