// The level reset protocol: the children resetter and the three component searches it and the
// game rely on, each with what it includes and leaves out.
#include <fmt/format.h>

#include "Scripts/GameManager.h"
#include "Scripts/Interfaces/IResetable.h"
#include "Scripts/Levels/ChildrenResetter.h"
#include "Scripts/Levels/ComponentSearch.h"
#include "platform/core/Scene.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// A resettable level object that writes its name into a shared journal when it is reset.
class JournalResetable : public Component, public Interfaces::IResetable {
 public:
  std::string name;
  std::vector<std::string>* journal = nullptr;
  void Reset() override { journal->push_back(name); }
};

class LevelResetTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    Frame();
  }
  JournalResetable* Add(SceneObject& o, const std::string& name) {
    auto* r = o.AddComponent<JournalResetable>();
    r->name = name;
    r->journal = &journal;
    return r;
  }
  static std::vector<std::string> Names(const std::vector<JournalResetable*>& found) {
    std::vector<std::string> out;
    for (auto* r : found) out.push_back(r->name);
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Interfaces::IResetable*>& found) {
    std::vector<std::string> out;
    for (auto* r : found) out.push_back(static_cast<JournalResetable*>(r)->name);
    return out;
  }

  // Holder (own) ─ A (a1, a2) ─ Grand (g)
  //              ├ B, inactive (b) ─ BGrand (bg)
  //              └ C (c)
  SceneObject& BuildTree() {
    SceneObject& holder = *scene().CreateObject("Holder");
    SceneObject& a = *scene().CreateObject("A", &holder);
    SceneObject& grand = *scene().CreateObject("Grand", &a);
    SceneObject& b = *scene().CreateObject("B", &holder);
    SceneObject& bGrand = *scene().CreateObject("BGrand", &b);
    SceneObject& c = *scene().CreateObject("C", &holder);
    Add(holder, "own");
    Add(a, "a1");
    Add(a, "a2");
    Add(grand, "g");
    Add(b, "b");
    Add(bGrand, "bg");
    Add(c, "c");
    b.SetActive(false);
    return holder;
  }

  std::vector<std::string> journal;
};

TEST_F(LevelResetTest, TheResetterTakesDirectChildrenOrTheActiveSubtree) {
  struct Case {
    bool childrenOfChildren;
    std::vector<std::string> reset;
  };
  const Case cases[] = {
      {false, {"a1", "a2", "b", "c"}},          // direct children, inactive ones too, not itself
      {true, {"own", "a1", "a2", "g", "c"}},    // itself and the active subtree
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.childrenOfChildren ? "children of children" : "children");
    SceneObject& holder = BuildTree();
    auto* resetter = holder.AddComponent<ChildrenResetter>();
    resetter->FindChildrenOfChildren = c.childrenOfChildren;
    Frame();  // the list is built before the resetter's first frame
    journal.clear();
    resetter->ResetAllChildren();
    EXPECT_EQ(journal, c.reset);

    // The list is never rebuilt: a subtree switched on later stays out.
    holder.Find("B")->SetActive(true);
    journal.clear();
    resetter->ResetAllChildren();
    EXPECT_EQ(journal, c.reset);

    // A destroyed entry is skipped.
    holder.Find("A")->Destroy();
    Frame();
    journal.clear();
    resetter->ResetAllChildren();
    std::vector<std::string> left;
    for (const std::string& n : c.reset)
      if (n != "a1" && n != "a2" && n != "g") left.push_back(n);
    EXPECT_EQ(journal, left);
    holder.Destroy();
    Frame();
  }
}

TEST_F(LevelResetTest, TheThreeSearchesDifferInWhatTheyInclude) {
  SceneObject& holder = BuildTree();
  EXPECT_EQ(Names(GameManager::GetAllChildren<JournalResetable>(holder, false)),
            (std::vector<std::string>{"own", "a1", "a2", "g", "c"}));
  EXPECT_EQ(Names(GameManager::GetAllChildren<JournalResetable>(holder, true)),
            (std::vector<std::string>{"own", "a1", "a2", "g", "b", "bg", "c"}));
  EXPECT_EQ(Names(ChildrenResetter::GetAllChildren<Interfaces::IResetable>(holder)),
            (std::vector<std::string>{"own", "a1", "a2", "g", "c"}));
  // The recursive search: every descendant, inactive ones too, the first component of each.
  EXPECT_EQ(Names(ComponentSearch::GetComponentsRecurs<JournalResetable>(holder)),
            (std::vector<std::string>{"a1", "g", "b", "bg", "c"}));
  // Given a list, it appends; on an object without children it leaves the list as it was.
  std::vector<JournalResetable*> list{static_cast<JournalResetable*>(holder.GetComponent<JournalResetable>())};
  ComponentSearch::GetComponentsRecurs(*holder.Find("A"), list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"own", "g"}));
  ComponentSearch::GetComponentsRecurs(*holder.Find("C"), list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"own", "g"}));
  // Destroyed components are left out by the searches of live components.
  holder.Find("A")->GetComponents<JournalResetable>()[0]->Destroy();
  EXPECT_EQ(Names(GameManager::GetAllChildren<JournalResetable>(holder, false)),
            (std::vector<std::string>{"own", "a2", "g", "c"}));
}

}  // namespace
