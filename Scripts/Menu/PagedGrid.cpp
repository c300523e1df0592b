/*
 * Pages the object's direct children by their order: the child index alone decides page, column
 * and row. Every page change goes through ShowPage, which clamps the number, activates and places
 * that page's children, deactivates the rest and then updates the buttons and label. Children
 * added or removed later are taken into account at the next ShowPage.
 */
#include "Scripts/Menu/PagedGrid.h"

#include <algorithm>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

using namespace hurtle;

// Each factor is at least 1, so divisions by the page size stay valid even with columns or rows
// set to 0.
int PagedGrid::PerPage() const { return std::max(1, columns) * std::max(1, rows); }

int PagedGrid::pageCount() const {
  const int n = static_cast<int>(object().childCount());
  // Rounds up: 9 children at 8 per page give (9 + 7) / 8 = 2 pages. An empty grid still counts as
  // one page, which keeps the clamp range in ShowPage valid.
  return std::max(1, (n + PerPage() - 1) / PerPage());
}

int PagedGrid::PageOf(int index) const { return index / PerPage(); }

void PagedGrid::OnCreate() { ShowPage(0); }

void PagedGrid::ShowPage(int page) {
  _page = math::Clamp(page, 0, pageCount() - 1);
  const int cols = std::max(1, columns), perPage = PerPage();
  const int n = static_cast<int>(object().childCount());
  for (int i = 0; i < n; ++i) {
    SceneObject* item = object().child(i);
    const int slot = i % perPage;
    const bool shown = PageOf(i) == _page;
    item->SetActive(shown);
    if (!shown) continue;
    const int col = slot % cols, row = slot / cols;
    // With the default fields the pitch is 440 by 340 and the origin (-660, 170). Child 13 has
    // slot 5, so column 1 and row 1, and lands at (-220, -170); y falls as rows go down.
    const Vec2 pitch = cellSize + spacing;
    // A short last page keeps its cells where a full page has them, so the pages line up.
    const Vec2 origin{-(cols - 1) * pitch.x / 2, (std::max(1, rows) - 1) * pitch.y / 2};
    if (UiRect* rect = item->GetComponent<UiRect>()) {
      rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
      rect->sizeDelta = cellSize;
      rect->SetAnchoredPosition({origin.x + col * pitch.x, origin.y - row * pitch.y});
    }
  }
  if (SceneObject* prev = previousButton.get()) prev->SetActive(_page > 0);
  if (SceneObject* next = nextButton.get()) next->SetActive(_page < pageCount() - 1);
  if (TextLabel* label = pageLabel.get())
    label->SetText(std::to_string(_page + 1) + " / " + std::to_string(pageCount()));
}

void PagedGrid::NextPage() { ShowPage(_page + 1); }
void PagedGrid::PreviousPage() { ShowPage(_page - 1); }

void PagedGrid::Register(TypeRegistry& r) {
  r.Register<PagedGrid>("PagedGrid")
      .Field("columns", &PagedGrid::columns)
      .Field("rows", &PagedGrid::rows)
      .Field("cellSize", &PagedGrid::cellSize)
      .Field("spacing", &PagedGrid::spacing)
      .Field("previousButton", &PagedGrid::previousButton)
      .Field("nextButton", &PagedGrid::nextButton)
      .Field("pageLabel", &PagedGrid::pageLabel)
      .Operation("NextPage", &PagedGrid::NextPage)
      .Operation("PreviousPage", &PagedGrid::PreviousPage)
      .Operation("ShowPage", &PagedGrid::ShowPage);
}
