/*
 * Fills a fixed set of row objects with one page of a list of kept pushes and passes button clicks
 * on to callbacks supplied from outside. Refresh copies the list from Source into _list, Show
 * draws page _page of it, and the click handlers turn a row number back into a list index with the
 * same page arithmetic, so a click acts on the list as it was last read. The callbacks are static
 * and shared by all instances, and an empty one turns its feature off.
 */
#include "Scripts/Menu/ReplaysMenu.h"

#include <fmt/format.h>

#include <algorithm>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/MenuArt.h"
#include "Scripts/Menu/MenuIcon.h"
#include "Scripts/Menu/ShopList.h"
#include "Scripts/Subjects/SubjectSettings.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/core/Scene.h"

using namespace hurtle;

std::function<std::vector<KeptPush>()> ReplaysMenu::Source;
std::function<void(const std::string&)> ReplaysMenu::WatchKept, ReplaysMenu::ExportKept, ReplaysMenu::DeleteKept;
std::function<int(const std::string&)> ReplaysMenu::ExportPercent;

namespace {
void Activate(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->SetActive(on);
}

// Null objects and objects without a UiRect are skipped, so callers can pass the result of Find
// unchecked.
void Place(SceneObject* o, Vec2 position, Vec2 size) {
  if (UiRect* r = o ? o->GetComponent<UiRect>() : nullptr) {
    r->sizeDelta = size;
    r->SetAnchoredPosition(position);
    r->LayoutNow();
  }
}

// A row of 1240 reference pixels: the text, then Watch, Export and Delete at its right end.
constexpr float kButtonWidth = 170, kButtonHeight = 84, kGap = 12, kRight = 10;
// Centre of a button relative to the row's right edge, counted from the right: ButtonX(0) = -(10 +
// 85) = -95, ButtonX(1) = -(95 + 182) = -277, ButtonX(2) = -459.
float ButtonX(int fromRight) { return -(kRight + kButtonWidth / 2 + fromRight * (kButtonWidth + kGap)); }
}  // namespace

// The "Export" child is itself the mark that a row is done, so the repeated calls from OnEnable
// add nothing.
void ReplaysMenu::AddExportButtons() {
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    SceneObject* row = rows[r].get();
    if (!row || row->Find("Export")) continue;
    Place(row->Find("Delete"), {ButtonX(0), 0}, {kButtonWidth, kButtonHeight});
    Place(row->Find("Watch"), {ButtonX(2), 0}, {kButtonWidth, kButtonHeight});
    // The text ends one gap before the left edge of Watch: 1240 - 459 - 85 - 12 = 684. Starting at
    // 20, it is 664 wide with its centre at 352.
    const float textRight = 1240 + ButtonX(2) - kButtonWidth / 2 - kGap;
    Place(row->Find("Text"), {(20 + textRight) / 2, 0}, {textRight - 20, 90});

    SceneObject* button = scene().CreateObject("Export", row);
    UiRect* rect = button->AddComponent<UiRect>();
    // Anchored to the middle of the row's right edge, which is what makes the negative offsets of
    // ButtonX land inside the row.
    rect->anchorMin = rect->anchorMax = {1, 0.5f};
    Place(button, {ButtonX(1), 0}, {kButtonWidth, kButtonHeight});
    Image* image = button->AddComponent<Image>();
    Color::FromHtml("#2E9C73", image->color);
    button->AddComponent<MenuIcon>()->icon = MenuIconShape::Rounded;
    // Captures the row number, not a list index, so the button stays right when the page changes.
    button->AddComponent<Button>()->clicked.Add([this, r] { Export(r); });
    SceneObject* caption = scene().CreateObject("Caption", button);
    UiRect* captionRect = caption->AddComponent<UiRect>();
    captionRect->anchorMin = {0, 0};
    captionRect->anchorMax = {1, 1};
    captionRect->sizeDelta = {0, 0};
    captionRect->LayoutNow();
    TextLabel* label = caption->AddComponent<TextLabel>();
    label->text = "Export";
    label->fontSize = 32;
    label->bold = true;
    // The caption stretches over the whole button, so it must not catch the pointer in the
    // button's place.
    label->raycastTarget = false;
  }
}

void ReplaysMenu::OnEnable() {
  AddExportButtons();
  _page = 0;
  Refresh();
}

// Polls the progress each frame, since this window subscribes to no event for it. A negative
// percentage or an empty ExportPercent gives the plain caption.
void ReplaysMenu::OnFrame() {
  for (int r = 0; r < static_cast<int>(rows.size()) && r < kRowsPerPage; ++r) {
    const int i = _page * kRowsPerPage + r;
    SceneObject* row = rows[r].get();
    SceneObject* caption = row ? row->Find("Export/Caption") : nullptr;
    TextLabel* label = caption ? caption->GetComponent<TextLabel>() : nullptr;
    if (!label || i >= static_cast<int>(_list.size())) continue;
    const int percent = ExportPercent ? ExportPercent(_list[i].id) : -1;
    label->SetText(percent >= 0 ? fmt::format("{}%", percent) : std::string("Export"));
  }
}

void ReplaysMenu::Refresh() {
  _list = Source ? Source() : std::vector<KeptPush>{};
  Show();
}

void ReplaysMenu::Show() {
  // Division rounded up, with at least one page: 0 entries give 1, 5 give 9 / 5 = 1 and 6 give 10
  // / 5 = 2. The clamp below brings _page back after a step past either end, or when the last page
  // has lost its only entry.
  const int pages = std::max(1, (static_cast<int>(_list.size()) + kRowsPerPage - 1) / kRowsPerPage);
  _page = std::clamp(_page, 0, pages - 1);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    SceneObject* row = rows[r].get();
    if (!row) continue;
    const int i = _page * kRowsPerPage + r;
    // Rows past kRowsPerPage stay hidden even if the layout has more, because their index would
    // belong to the next page.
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

// Indices count from zero and are shown from one, so level 2 without a known name reads "Level 3".
std::string ReplaysMenu::RowText(const KeptPush& p) const {
  // The names the levels and vehicles menus show; a number only for what the catalogue lacks.
  std::string level = fmt::format("Level {}", p.level + 1), vehicle = fmt::format("Vehicle {}", p.vehicle + 1);
  if (GameManager* gm = GameManager::instance.get()) {
    if (p.level >= 0 && p.level < gm->LevelsAmount())
      if (std::string name = ShopList::RootStringField(*gm->allLevelList[p.level], "LevelSettings", "levelName"); !name.empty())
        level = name;
    if (p.vehicle >= 0 && p.vehicle < static_cast<int>(gm->allPosesList.size()) && !gm->allPosesList[p.vehicle].empty())
      if (std::string name = SubjectSettings::StringFieldOf(*gm->allPosesList[p.vehicle][0], "vehicleName"); !name.empty())
        vehicle = name;
  }
  return fmt::format("{} · {} · {} coins · {}{}", level, vehicle, p.coins, p.date, p.best ? " · best" : "");
}

// Steps without a range check; Show clamps the page before using it.
void ReplaysMenu::NextPage() {
  ++_page;
  Show();
}

void ReplaysMenu::PreviousPage() {
  --_page;
  Show();
}

// `i` is the row on the current page: row 2 on page 1 is entry 1 * 5 + 2 = 7. A click on a place
// without an entry does nothing.
void ReplaysMenu::Watch(int i) {
  const int at = _page * kRowsPerPage + i;
  if (i < 0 || at >= static_cast<int>(_list.size()) || !WatchKept) return;
  WatchKept(_list[at].id);
}

void ReplaysMenu::Export(int i) {
  const int at = _page * kRowsPerPage + i;
  if (i < 0 || at >= static_cast<int>(_list.size()) || !ExportKept) return;
  ExportKept(_list[at].id);
}

// Unlike Watch and Export it reads the list again afterwards, so the rows and the page count
// follow what Source now returns.
void ReplaysMenu::Delete(int i) {
  const int at = _page * kRowsPerPage + i;
  if (i < 0 || at >= static_cast<int>(_list.size()) || !DeleteKept) return;
  DeleteKept(_list[at].id);
  Refresh();
}

void ReplaysMenu::Open() { object().SetActive(true); }

void ReplaysMenu::Close() { object().SetActive(false); }

// Takes the first ReplaysMenu the walk meets; the walk itself runs on, so the null check is what
// ignores later ones.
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
      .Operation("Export", &ReplaysMenu::Export)
      .Operation("Delete", &ReplaysMenu::Delete)
      .Operation("NextPage", &ReplaysMenu::NextPage)
      .Operation("PreviousPage", &ReplaysMenu::PreviousPage)
      .Operation("Open", &ReplaysMenu::Open)
      .Operation("Close", &ReplaysMenu::Close);
}
