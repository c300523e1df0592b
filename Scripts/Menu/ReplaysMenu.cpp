#include "Scripts/Menu/ReplaysMenu.h"

#include <fmt/format.h>

#include <algorithm>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/ShopList.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

std::function<std::vector<KeptPush>()> ReplaysMenu::Source;
std::function<void(const std::string&)> ReplaysMenu::WatchKept, ReplaysMenu::DeleteKept;

namespace {
void Activate(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->SetActive(on);
}
}  // namespace

void ReplaysMenu::OnEnable() {
  _page = 0;
  Refresh();
}

void ReplaysMenu::Refresh() {
  _list = Source ? Source() : std::vector<KeptPush>{};
  Show();
}

void ReplaysMenu::Show() {
  const int pages = std::max(1, (static_cast<int>(_list.size()) + kRowsPerPage - 1) / kRowsPerPage);
  _page = std::clamp(_page, 0, pages - 1);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    SceneObject* row = rows[r].get();
    if (!row) continue;
    const int i = _page * kRowsPerPage + r;
    const bool shown = r < kRowsPerPage && i < static_cast<int>(_list.size());
    row->SetActive(shown);
    if (!shown) continue;
    if (SceneObject* text = row->Find("Text"))
      if (TextLabel* label = text->GetComponent<TextLabel>()) label->SetText(RowText(_list[i]));
  }
  if (TextLabel* l = pageLabel.get()) l->SetText(fmt::format("{} / {}", _page + 1, pages));
  Activate(previousButton, _page > 0);
  Activate(nextButton, _page + 1 < pages);
  if (TextLabel* e = emptyText.get()) e->object().SetActive(_list.empty());
}

std::string ReplaysMenu::RowText(const KeptPush& p) const {
  std::string level = fmt::format("Level {}", p.level + 1);
  if (GameManager* gm = GameManager::instance.get(); gm && p.level >= 0 && p.level < gm->LevelsAmount())
    if (std::string name = ShopList::RootStringField(*gm->allLevelList[p.level], "LevelSettings", "levelName"); !name.empty())
      level = name;
  return fmt::format("{} · Vehicle {} · {} coins · {}{}", level, p.vehicle + 1, p.coins, p.date, p.best ? " · best" : "");
}

void ReplaysMenu::NextPage() {
  ++_page;
  Show();
}

void ReplaysMenu::PreviousPage() {
  --_page;
  Show();
}

void ReplaysMenu::Watch(int i) {
  const int at = _page * kRowsPerPage + i;
  if (i < 0 || at >= static_cast<int>(_list.size()) || !WatchKept) return;
  WatchKept(_list[at].id);
}

void ReplaysMenu::Delete(int i) {
  const int at = _page * kRowsPerPage + i;
  if (i < 0 || at >= static_cast<int>(_list.size()) || !DeleteKept) return;
  DeleteKept(_list[at].id);
  Refresh();
}

void ReplaysMenu::Open() { object().SetActive(true); }

void ReplaysMenu::Close() { object().SetActive(false); }

void ReplaysOpener::Open() {
  ReplaysMenu* menu = nullptr;
  scene().ForEachComponent([&menu](Component& c) {
    if (!menu) menu = dynamic_cast<ReplaysMenu*>(&c);
  });
  if (menu) menu->Open();
}

void ReplaysOpener::Register(TypeRegistry& r) {
  r.Register<ReplaysOpener>("ReplaysOpener").Operation("Open", &ReplaysOpener::Open);
}

void ReplaysMenu::Register(TypeRegistry& r) {
  r.Register<ReplaysMenu>("ReplaysMenu")
      .Field("rows", &ReplaysMenu::rows)
      .Field("pageLabel", &ReplaysMenu::pageLabel)
      .Field("emptyText", &ReplaysMenu::emptyText)
      .Field("previousButton", &ReplaysMenu::previousButton)
      .Field("nextButton", &ReplaysMenu::nextButton)
      .Operation("Watch", &ReplaysMenu::Watch)
      .Operation("Delete", &ReplaysMenu::Delete)
      .Operation("NextPage", &ReplaysMenu::NextPage)
      .Operation("PreviousPage", &ReplaysMenu::PreviousPage)
      .Operation("Open", &ReplaysMenu::Open)
      .Operation("Close", &ReplaysMenu::Close);
}
