/*
 * Checks how world poses follow from local ones through the parent chain, and what a change of
 * parent does to pose and active state. Each test builds its own small scene, so no state is
 * shared. World values are compared with a tolerance because they come out of floating-point
 * rotation.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"

using namespace hurtle;

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, WorldPoseComposesThroughParents) {
  Scene s;
  SceneObject* p = s.CreateObject("P");
  p->transform().SetLocalPosition({10, 0, 1});
  p->transform().SetLocalAngle(90);
  p->transform().SetLocalScale({2, 2, 1});
  SceneObject* c = s.CreateObject("C", p);
  c->transform().SetLocalPosition({1, 0, 0});
  c->transform().SetLocalAngle(30);
  // The parent scales (1, 0) to (2, 0), turns it by 90 degrees to (0, 2) and adds (10, 0), giving
  // (10, 2). The angles add up to 120, whose cosine is the -0.5 below.
  ExpectNear(c->transform().position(), {10, 2, 1});
  EXPECT_NEAR(c->transform().angle(), 120, 1e-4);
  EXPECT_NEAR(c->transform().right().x, -0.5f, 1e-4);
  Vec2 back = c->transform().InverseTransformPoint(c->transform().TransformPoint({0.3f, -0.7f}));
  EXPECT_NEAR(back.x, 0.3f, 1e-4);
  EXPECT_NEAR(back.y, -0.7f, 1e-4);

  c->transform().SetPosition(Vec3{4, 4, 1});
  c->transform().SetAngle(-45);
  ExpectNear(c->transform().position(), {4, 4, 1});
  EXPECT_NEAR(c->transform().angle(), -45, 1e-4);
}

TEST(TransformTest, ReparentKeepsWorldPoseOnlyWhenAsked) {
  Scene s;
  SceneObject* a = s.CreateObject("A");
  a->transform().SetLocalPosition({5, 5, 0});
  a->transform().SetLocalAngle(45);
  SceneObject* c = s.CreateObject("C");
  c->transform().SetLocalPosition({1, 2, 0});
  c->SetParent(a, true);
  ExpectNear(c->transform().position(), {1, 2, 0});
  EXPECT_NEAR(c->transform().angle(), 0, 1e-4);
  // Without keeping the world pose the local values stay as they are, and under the root, where a
  // null parent leads, they equal the world ones.
  c->SetParent(nullptr, false);
  EXPECT_EQ(c->parent(), &s.root());
  ExpectNear(c->transform().position(), c->transform().localPosition());
}

TEST(TransformTest, InactiveParentMakesChildInactive) {
  Scene s;
  SceneObject* a = s.CreateObject("A");
  SceneObject* c = s.CreateObject("C", a);
  a->SetActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  SceneObject* b = s.CreateObject("B");
  c->SetParent(b);
  EXPECT_TRUE(c->activeInHierarchy());
}
