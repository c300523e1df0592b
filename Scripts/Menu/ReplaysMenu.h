#pragma once
/// The Replays window: the pushes the game keeps (the last ones, and each level's best), a page of
/// rows at a time with the level, the vehicle, the coins and the date, each to watch, export as a
/// clip or delete.
/// The window game (and a driven one) fills in where the list comes from and what watching,
/// exporting and deleting do (the files are its business); without it the window says there is
/// nothing kept.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class TypeRegistry;
}  // namespace hurtle

struct KeptPush {
  std::string id;  ///< what Watch and Delete are given (the file)
  int level = 0, vehicle = 0, coins = 0;
  std::string date;  ///< "2027-01-05 10:00"
  bool best = false;
};

/// On a button of another window (levels, pause): opens the scene's Replays window.
class ReplaysOpener : public hurtle::Component {
 public:
  void Open();
  static void Register(hurtle::TypeRegistry& r);
};

class ReplaysMenu : public hurtle::Component {
 public:
  static constexpr int kRowsPerPage = 5;

  /// Set by the window game; empty elsewhere.
  static std::function<std::vector<KeptPush>()> Source;
  static std::function<void(const std::string& id)> WatchKept, ExportKept, DeleteKept;
  /// How far the clip of `id` got while it is being made (its Export button shows it); -1 else.
  static std::function<int(const std::string& id)> ExportPercent;

  /// The rows, top to bottom; each has a "Text" label and "Watch" and "Delete" buttons, and gets
  /// an "Export" button between them.
  std::vector<hurtle::Ref<hurtle::SceneObject>> rows;
  hurtle::Ref<hurtle::TextLabel> pageLabel, emptyText;
  hurtle::Ref<hurtle::SceneObject> previousButton, nextButton;

  /// Reads the list again and shows the current page.
  void Refresh();
  void NextPage();
  void PreviousPage();
  /// Bound to row `i`'s buttons.
  void Watch(int i);
  void Export(int i);
  void Delete(int i);
  void Open();
  void Close();

  /// A row's text: "Stairs · Cart · 310 coins · 2027-01-05 10:00 · best".
  std::string RowText(const KeptPush& push) const;
  const std::vector<KeptPush>& list() const { return _list; }
  int page() const { return _page; }

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnFrame() override;

 private:
  void Show();
  /// Each row's Export button, made once, with the row's text and buttons moved to make room.
  void AddExportButtons();
  std::vector<KeptPush> _list;
  int _page = 0;
};
