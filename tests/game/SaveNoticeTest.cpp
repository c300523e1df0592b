// The banner that tells the player progress is not being saved: shown with the reason while the
// progress file cannot be written, gone once writes reach it, and never shown when all is well.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "Scripts/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/GameFixture.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {

class SaveNoticeTest : public GameFixture {
 protected:
  std::string Banner() {
    SceneObject& banner = Find("Canvases/SaveNotice/Banner");
    if (!banner.activeSelf()) return "(hidden)";
    return Find("Canvases/SaveNotice/Banner/Text").GetComponent<TextLabel>()->text;
  }
};

TEST_F(SaveNoticeTest, ShowsWhyProgressIsNotSavedUntilItIs) {
  char tmpl[] = "/tmp/hurtle-notice-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root = tmpl;
  fs::create_directories(root / "data");
  const fs::path file = root / "data" / "settings.sqlite";
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);  // something other than a file where the progress goes

  StartGame({}, root.string());
  Frame();
  EXPECT_NE(Banner().find("Progress is not being saved"), std::string::npos) << Banner();
  EXPECT_NE(Banner().find("not a regular file"), std::string::npos) << Banner();
  gm().AddPlayerCoins(40);
  EXPECT_TRUE(store().lastWriteFailed());
  Frame();
  EXPECT_NE(Banner().find("not being saved"), std::string::npos) << Banner();

  // The FIFO goes: the next write lands with the held ones, and the banner goes with it.
  fs::remove(file);
  gm().AddPlayerCoins(2);
  EXPECT_FALSE(store().lastWriteFailed());
  Frame();
  EXPECT_EQ(Banner(), "(hidden)");
  StopGame();
  EXPECT_EQ(SettingsStore::Open(file.string())->GetInt("PlayerCoins"), 42);
  fs::remove_all(root);
}

TEST_F(SaveNoticeTest, HiddenWhileProgressIsSaved) {
  StartGame();
  Frames(3);
  EXPECT_EQ(Banner(), "(hidden)");
}

}  // namespace
