/*
 * Gives a subject's settings to the game in two ways. The static readers look up single fields in
 * a template's raw data, so no subject has to be created, while a live component hands its control
 * scheme to the game manager on start.
 */
#include "Scripts/Subjects/SubjectSettings.h"

#include "Scripts/GameManager.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

namespace {
// Searches the component list for the first SubjectSettings entry. Returns null if the list is
// absent or not an array, or if the entry or field is missing, so callers need their own default.
const Data* SettingsField(const Template& t, const char* field) {
  const Data* comps = t.data().find("components");
  if (!comps || !comps->isArray()) return nullptr;
  for (const Data& c : comps->elements()) {
    const Data* type = c.find("type");
    if (type && type->isString() && type->asString() == "SubjectSettings") return c.find(field);
  }
  return nullptr;
}
}  // namespace

SubjectPosition SubjectSettings::PositionTypeOf(const Template& t) {
  // Stays the result when the template does not set the field, matching the member's default.
  SubjectPosition p = SubjectPosition::RagdollPosition;
  if (const Data* d = SettingsField(t, "subjectPositionType")) {
    DecodeContext ctx(t.file(), nullptr);
    FieldCodec<SubjectPosition>::Decode(*d, p, ctx);
  }
  return p;
}

std::string SubjectSettings::StringFieldOf(const Template& t, const char* field) {
  const Data* d = SettingsField(t, field);
  // A missing field and one that is not a string both give an empty string.
  return d && d->isString() ? d->asString() : std::string();
}

void SubjectSettings::OnCreate() { _gameManager = GameManager::instance; }

void SubjectSettings::OnStart() {
  if (GameManager* gm = _gameManager.get()) gm->EnableSubjectControl(vehicleControl, 0);
}

void SubjectSettings::Register(TypeRegistry& r) {
  r.RegisterEnum<SubjectPosition>("SubjectPosition", {{"RagdollPosition", SubjectPosition::RagdollPosition},
                                                      {"TransportPosition", SubjectPosition::TransportPosition}});
  r.RegisterEnum<ActiveControl>("ActiveControl", {{"empty", ActiveControl::empty},
                                                  {"fireButton", ActiveControl::fireButton},
                                                  {"controllableVehicle", ActiveControl::controllableVehicle},
                                                  {"joystick", ActiveControl::joystick}});
  // The type name and "subjectPositionType" are also spelled out in the template readers above;
  // rename them together.
  r.Register<SubjectSettings>("SubjectSettings")
      .Field("vehicleName", &SubjectSettings::vehicleName)
      .Field("poseName", &SubjectSettings::poseName)
      .Field("subjectPositionType", &SubjectSettings::subjectPositionType)
      .Field("vehicleControl", &SubjectSettings::vehicleControl);
}
