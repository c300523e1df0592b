// How blows look on the real figure: the "+N" labels of one moment stand apart, grow with the
// payment and carry a rim; a fracture leaves a mark that outlasts its white flash; strong blows
// and blasts shake the picture unless the player switched the shake off.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/Preferences.h"
#include "Scripts/Subjects/CoinLabelSpread.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/WorldText.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

class ImpactLook : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    PlaceSubject(0, 0, 0);
    FireButton::OnFireButtonChange.Invoke(true, 0.5f);  // fractures allowed, as after a launch
  }
  CameraShake& Shake() const { return *Camera::Main(scene())->GetComponent<CameraShake>(); }
};

TEST_F(ImpactLook, LabelsOfOneMomentNeverCoverEachOther) {
  // A blast catches the whole figure at once: every part pays in the same frame, the parts lie
  // within a body's length of each other, so their labels would pile up where they start.
  const std::vector<std::string> parts = {"Head", "UpperTorso", "LowerTorso", "UpperArmFront", "UpperArmBack",
                                          "LowerArmFront", "UpperLegFront", "UpperLegBack", "LowerLegFront"};
  float speed = 9.5f;
  for (const std::string& name : parts) {
    Part(name).OnCollisionBegin(Hit("Ground", speed));
    speed += 0.9f;  // 1 to 5 coins for the hits, then fractures from 13 on
  }
  for (int frame = 0; frame < 40; ++frame) {
    Frame();
    struct Box {
      std::string part;
      Vec2 at, half;
    };
    std::vector<Box> shown;
    for (const std::string& name : parts) {
      const WorldText* label = Part(name)._textCoins.get();
      ASSERT_NE(label, nullptr);
      if (!label->object().activeInHierarchy() || label->color.a <= 0.01f) continue;
      shown.push_back({name, label->transform().position().xy(),
                       CoinLabelSpread::HalfSize(static_cast<int>(label->text.size()), label->size) * 0.9f});
    }
    if (frame == 5) {
      EXPECT_EQ(shown.size(), parts.size()) << "every payment shows its label";
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const Box &a = shown[i], &b = shown[j];
        const bool apart = std::fabs(a.at.x - b.at.x) >= a.half.x + b.half.x || std::fabs(a.at.y - b.at.y) >= a.half.y + b.half.y;
        EXPECT_TRUE(apart) << fmt::format("frame {}: the labels of {} and {} overlap", frame, a.part, b.part);
      }
  }
}

TEST_F(ImpactLook, LabelsGrowWithThePaymentAndHaveARim) {
  PartStatistic& small = Part("UpperArmBack");
  PartStatistic& big = Part("Head");
  small.OnCollisionBegin(Hit("Ground", 9.2f));  // a strong hit, just over the line
  big.OnCollisionBegin(Hit("Ground", 30.f));    // a fracture: a hit and a broken bone
  Frame();
  // The amounts are the scene's designer prices; the look is what is checked here.
  const GameManager& gm = *GameManager::instance.get();
  EXPECT_EQ(small._textCoins->text, fmt::format("+{}", gm.PriceForStrongHit));
  ASSERT_EQ(big._textCoins->text.rfind('+', 0), 0u);
  EXPECT_GT(std::stoi(big._textCoins->text.substr(1)), gm.PriceForBoneBreaking);
  EXPECT_GT(big._textCoins->size, small._textCoins->size * 1.6f);
  EXPECT_GT(small._textCoins->outline.a, 0.5f);
  EXPECT_LT(small._textCoins->outline.r, 0.3f) << "a dark rim around the gold";
}

TEST_F(ImpactLook, AFractureLeavesAMarkThatOutlastsTheFlash) {
  PartStatistic& arm = Part("UpperArmFront");
  SceneObject& crack = Find("Subject/Ragdoll/UpperArmFront/Fracture");
  arm.OnCollisionBegin(Hit("Ground", 14.f));
  RunGameSeconds(6);  // the white flash has faded out
  EXPECT_LT(crack.GetComponent<SpriteRenderer>()->material().GetColor("_Color").a, 0.01f);
  SceneObject* mark = crack.Find("FractureMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->activeInHierarchy());
  const SpriteRenderer* r = mark->GetComponent<SpriteRenderer>();
  EXPECT_GT(r->color.a, 0.8f);
  EXPECT_GT(r->sortingOrder, Find("Subject/Ragdoll/UpperArmFront").GetComponent<SpriteRenderer>()->sortingOrder);
  // A second fracture of the part leaves no second mark.
  RunGameSeconds(2.5);
  arm.OnCollisionBegin(Hit("Ground", 14.f));
  Frame();
  int marks = 0;
  for (std::size_t i = 0; i < crack.childCount(); ++i) marks += crack.child(i)->name() == "FractureMark";
  EXPECT_EQ(marks, 1);
}

TEST_F(ImpactLook, StrongBlowsShakeByTheirSpeedAndTheSwitchStopsIt) {
  struct Case {
    float speed;
    bool shakes;
  };
  float last = 0;
  for (Case c : {Case{6.f, false}, Case{10.f, true}, Case{20.f, true}}) {
    SCOPED_TRACE(c.speed);
    Frames(120);  // the last shake has died down
    ASSERT_EQ(Shake().trauma(), 0);
    Part("LowerTorso").MakeHit(c.speed);
    EXPECT_EQ(Shake().trauma() > 0, c.shakes);
    if (c.shakes) {
      EXPECT_GT(Shake().trauma(), last) << "a harder blow shakes harder";
    }
    last = Shake().trauma();
  }
  Frames(120);
  Preferences::SetScreenShake(false);
  EXPECT_FALSE(Shake().enabled());
  Part("LowerTorso").MakeHit(20.f);
  EXPECT_EQ(Shake().trauma(), 0);
  Preferences::SetScreenShake(true);
  EXPECT_TRUE(Shake().enabled());
}

}  // namespace
