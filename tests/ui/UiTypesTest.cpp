// Interface layouts written as JSON templates: every component and field loads, designer events
// wire a button to operations, and mistakes are reported with their place.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTypes.h"

namespace hurtle {
namespace {

// Paths start below the root, whichever component holds them: the toggle on Sound names its own
// child as Sound/Check:Image, and the button on Go reaches its sibling as Fill:Image, with the
// component type after the colon. Colours come both as a hex string and as an array, so both
// spellings are loaded.
constexpr const char* kWindow = R"({
  "name": "Window",
  "components": [{"type": "Canvas", "sortingOrder": 4}],
  "children": [
    {"name": "Fill", "components": [
      {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "position": [-20, 20], "size": [200, 200]},
      {"type": "Image", "color": "#ADEC61", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
       "fillAmount": 1, "fillClockwise": false}]},
    {"name": "Caption", "components": [
      {"type": "UiRect", "size": [600, 100]},
      {"type": "TextLabel", "text": "Пуск", "fontSize": 48, "alignment": "UpperLeft", "bold": true, "raycastTarget": false}]},
    {"name": "Go", "position": [0, -300], "components": [
      {"type": "UiRect", "position": [0, -300], "size": [300, 120]},
      {"type": "Image", "color": [0.44, 0.53, 0.49, 1]},
      {"type": "Button", "interactable": true, "pressedColor": "#C8C8C8",
       "onClick": [{"target": "Fill:Image", "op": "SetFillAmount", "arg": 0.25},
                   {"target": "Caption:TextLabel", "op": "SetText", "arg": "Готово"}]}]},
    {"name": "Sound", "components": [
      {"type": "UiRect", "position": [400, 0], "size": [80, 80]},
      {"type": "Image"},
      {"type": "Toggle", "isOn": false, "graphic": "Sound/Check:Image"}],
     "children": [{"name": "Check", "components": [{"type": "UiRect", "size": [50, 50]}, {"type": "Image", "raycastTarget": false}]}]}
  ]
})";

struct UiTypesTest : ::testing::Test {
  // Runs once, before the first test of the suite. The JSON names components by type, so
  // registration has to come before a template is parsed.
  static void SetUpTestSuite() {
    RegisterRenderTypes(TypeRegistry::Get());
    RegisterUiTypes(TypeRegistry::Get());
  }
};

TEST_F(UiTypesTest, WindowLayoutLoadsAndItsButtonCallsOperations) {
  std::string error;
  auto tpl = Template::FromText(kWindow, "test/Window", error);
  ASSERT_TRUE(tpl) << error;
  test::UiHarness h;
  // The window brings its own Canvas, so it is instantiated at the top of the scene and not under
  // the harness canvas.
  SceneObject* window = tpl->Instantiate(h.scene);
  ASSERT_NE(window, nullptr);
  auto* fill = window->Find("Fill")->GetComponent<Image>();
  auto* caption = window->Find("Caption")->GetComponent<TextLabel>();
  auto* toggle = window->Find("Sound")->GetComponent<Toggle>();
  ASSERT_TRUE(fill && caption && toggle);
  EXPECT_EQ(window->GetComponent<Canvas>()->sortingOrder, 4);
  EXPECT_EQ(fill->type, ImageType::Filled);
  EXPECT_FALSE(fill->fillClockwise);
  EXPECT_EQ(caption->alignment, TextAlignment::UpperLeft);
  EXPECT_EQ(caption->text, "Пуск");
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(window->Find("Sound/Check")->GetComponent<Image>()->enabled()) << "the check mark follows isOn";

  h.Frame();
  // Anchored to the bottom-right corner, 20 reference pixels in.
  const Vec2 corner = window->Find("Fill")->GetComponent<UiRect>()->ScreenCenter();
  // Anchor and pivot are both the bottom-right corner, so the rect spans x 1700 to 1900 and y 20
  // to 220, which puts its centre at (1800, 120).
  EXPECT_NEAR(corner.x, 1920 - 120, 0.05f);
  EXPECT_NEAR(corner.y, 120, 0.05f);

  // One click has to run both entries of onClick: the fill drops from 1 to 0.25 and the caption
  // changes its text.
  h.Click(window->Find("Go")->GetComponent<UiRect>()->ScreenCenter());
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
  EXPECT_EQ(caption->text, "Готово");
  // Check lies over the middle of Sound, where this click lands; its image has raycastTarget off
  // so that it does not take the click from the toggle.
  h.Click(window->Find("Sound")->GetComponent<UiRect>()->ScreenCenter());
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiTypesTest, LayoutMistakesNameTheirPlace) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Radial360 does not occur in its own JSON, so that case passes only if the message for the
  // unknown fillMethod names an accepted value.
  const Case cases[] = {
      {R"({"name": "W", "components": [{"type": "Image", "fillAmout": 1}]})", "fillAmout"},
      {R"({"name": "W", "components": [{"type": "Image", "fillMethod": "Spiral"}]})", "Radial360"},
      {R"({"name": "W", "components": [{"type": "TextLabel", "alignment": 3.5}]})", "alignment"},
      {R"({"name": "W", "components": [{"type": "Button", "onClick": [{"target": "Nowhere:Image", "op": "SetFillAmount", "arg": 1}]}]})",
       "Nowhere"},
      {R"({"name": "W", "components": [{"type": "UiRect", "anchorMin": [0]}]})", "anchorMin"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each mistake must be caught while the text is parsed, the onClick target that matches no
    // object included: there is no scene here and nothing is instantiated.
    EXPECT_FALSE(Template::FromText(c.json, "test/Bad", error)) << c.json;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace hurtle
