/*
 * Compares the settings store's notice with the last one shown and touches the widgets only on a
 * difference.
 */
#include "Scripts/Menu/SaveNotice.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

void SaveNotice::OnFrame() {
  const std::string notice = SettingsStore::Current().notice();
  SceneObject* banner = _banner.get();
  // The banner's own state counts too: an empty notice must still hide a banner that the layout
  // left visible.
  if (notice == _shown && (!banner || banner->activeSelf() == !notice.empty())) return;
  _shown = notice;
  if (TextLabel* text = _text.get()) text->SetText(notice);
  if (banner) banner->SetActive(!notice.empty());
}

void SaveNotice::Register(TypeRegistry& r) {
  r.Register<SaveNotice>("SaveNotice").Field("_banner", &SaveNotice::_banner).Field("_text", &SaveNotice::_text);
}
