// World drawing components written in templates: every designer field and operation loads.
#include <gtest/gtest.h>

#include "OffscreenHarness.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"

namespace hurtle {
namespace {

// One template is parsed and instantiated, and its fields are read back from the live components
// before a frame has run, so the values checked come from loading and not from an update.
TEST(RenderTypesTest, TemplateFieldsReachTheComponents) {
  // The template names its components by type string, so the types are registered before the text
  // is parsed.
  RegisterRenderTypes(TypeRegistry::Get());
  std::string error;
  // Colours appear both as hex strings and as number arrays, and points with two or three numbers,
  // so the loader has to take each form.
  auto tpl = Template::FromText(R"({
    "name": "Level",
    "children": [
      {"name": "Head", "position": [3, 1], "components": [
        {"type": "SpriteRenderer", "shape": "Capsule", "size": [1, 2], "color": "#FF000080", "sortingOrder": 3,
         "extColor": [0.5, -0.2, 0, 1]}]},
      {"name": "Bow string", "components": [
        {"type": "LineRenderer", "points": [[0, 0, 0], [1, 2, 0]], "startWidth": 1, "endWidth": 0.1,
         "startColor": [1, 0, 0, 1], "endColor": [0, 1, 0, 1], "useWorldSpace": false}]},
      {"name": "Smoke", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 30, "coneAngle": 15, "gravityModifier": -0.1,
         "colorOverLifetime": {"colors": [["#FFFFFF", 0], ["#444444", 1]], "alphas": [[1, 0], [0, 1]]},
         "sizeOverLifetime": [[0, 0.5], [1, 2]]}]},
      {"name": "Follow", "components": [
        {"type": "FollowCamera", "target": "Head", "xDamping": 0.3, "yDamping": 0.6, "orthographicSize": 7,
         "confinerObject": "", "confinerPoints": [[-20, -10], [20, -10], [20, 10], [-20, 10]]}]}
    ]})", "test/Level", error);
  ASSERT_TRUE(tpl) << error;
  test::OffscreenHarness h;
  SceneObject* level = tpl->Instantiate(h.scene);
  auto* sprite = level->Find("Head")->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->shape, SpriteShape::Capsule);
  EXPECT_EQ(sprite->sortingOrder, 3);
  // extColor is read back through the material. Its green of -0.2 must survive, so the value may
  // not be clamped to 0..1.
  EXPECT_EQ(sprite->material().GetColor("_ExtColor"), Color(0.5f, -0.2f, 0, 1));
  // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, about 0.502 of 255.
  EXPECT_NEAR(sprite->color.a, 128 / 255.f, 1e-3f);
  auto* line = level->Find("Bow string")->GetComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_FALSE(line->useWorldSpace);
  auto* smoke = level->Find("Smoke")->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(smoke->emissionRate, 30);
  EXPECT_EQ(smoke->colorOverLifetime.colorKeys.size(), 2u);
  // Keys are time and value pairs, so time 1 gives the last key's 2.
  EXPECT_FLOAT_EQ(smoke->sizeOverLifetime.Evaluate(1), 2);
  auto* follow = level->Find("Follow")->GetComponent<FollowCamera>();
  // The target is written as a name and must already be resolved to the instantiated object.
  EXPECT_EQ(follow->target.get(), level->Find("Head"));
  EXPECT_EQ(follow->confinerPoints.size(), 4u);

  // Designer events reach the operations by name.
  const TypeInfo* ps = TypeRegistry::Get().Find("ParticleSystem");
  ASSERT_TRUE(ps && ps->FindOperation("Play") && ps->FindOperation("Emit") && ps->FindOperation("StopEmitting"));
  // With playOnAwake off and no frame run yet, the count is exactly the 12 emitted here.
  ps->FindOperation("Emit")->invoke(*smoke, Data(12), nullptr);
  EXPECT_EQ(smoke->particleCount(), 12);

  h.Frame();  // the follow camera drives the main camera
  EXPECT_FLOAT_EQ(h.camera->orthographicSize, 7);
  // One frame lands exactly on Head despite the damping, so the first update snaps. At size 7 the
  // 20-high confiner leaves y free from -3 to 3, which includes 1.
  EXPECT_EQ(h.camera->transform().position().xy(), Vec2(3, 1));
}

}  // namespace
}  // namespace hurtle
