#pragma once
/// On the root of every subject template: the pose's names, where a level places it and its
/// control scheme.
#include <string>

#include "Scripts/ActiveControl.h"
#include "platform/core/Component.h"

namespace hurtle {
class Template;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

/// Where a level places a pose.
enum class SubjectPosition { RagdollPosition = 0, TransportPosition = 1 };

class SubjectSettings : public hurtle::Component {
 public:
  std::string vehicleName;
  std::string poseName;
  SubjectPosition subjectPositionType = SubjectPosition::RagdollPosition;
  ActiveControl vehicleControl = ActiveControl::empty;
  hurtle::Ref<GameManager> _gameManager;

  /// The settings' fields as a template holds them, without making a copy.
  static SubjectPosition PositionTypeOf(const hurtle::Template& subjectTemplate);
  static std::string StringFieldOf(const hurtle::Template& subjectTemplate, const char* field);

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
};
