#pragma once
/// Lays its children out in a grid of `columns` × `rows` cells centred in its rectangle and shows
/// one page of them at a time, so a catalogue larger than the screen stays readable. The previous
/// and next buttons are shown only where there is a page to go to.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TextLabel;
class TypeRegistry;
}  // namespace hurtle

class PagedGrid : public hurtle::Component {
 public:
  // Designer fields.
  int columns = 4;
  int rows = 2;
  /// Cell size and the gap between cells, reference pixels.
  hurtle::Vec2 cellSize{400, 300};
  hurtle::Vec2 spacing{40, 40};
  hurtle::Ref<hurtle::SceneObject> previousButton, nextButton;
  /// Shows "page / pages"; optional.
  hurtle::Ref<hurtle::TextLabel> pageLabel;

  int page() const { return _page; }
  int pageCount() const;
  /// Shows page `page` (clamped to the pages there are).
  void ShowPage(int page);
  void NextPage();
  void PreviousPage();
  /// The page that holds child `index`.
  int PageOf(int index) const;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;

 private:
  int PerPage() const;
  int _page = 0;
};
