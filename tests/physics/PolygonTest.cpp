// Polygon outlines: splitting into convex pieces, colliding along the real outline, and the
// outlines that are refused, in code and at load.
#include <cmath>

#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PolygonCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace hurtle::test {
namespace {

using Path = std::vector<Vec2>;

// A U: 6 wide, 3 high, with a notch 2 wide and 2 deep in the middle of its top.
const Path kU = {{-3, 0}, {3, 0}, {3, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-3, 3}};

// A base with `teeth` teeth 1 wide and 2 high on top, 1 apart.
Path Comb(int teeth) {
  // Counter-clockwise from the lower left corner: the bottom edge first, then the teeth from right
  // to left. Comb(2) gives (0,0), (3,0), (3,3), (2,3), (2,1), (1,1), (1,3), (0,3), so n teeth make
  // 4n points.
  Path p = {{0, 0}, {static_cast<float>(2 * teeth - 1), 0}};
  for (int i = teeth - 1; i >= 0; --i) {
    float x = static_cast<float>(2 * i);
    p.push_back({x + 1, 3});
    p.push_back({x, 3});
    // Floor of the gap to the next tooth, at height 1. The leftmost tooth has none: the outline
    // closes from (0,3) straight down to (0,0).
    if (i > 0) {
      p.push_back({x, 1});
      p.push_back({x - 1, 1});
    }
  }
  return p;
}

// Corners alternate between radius 3 and radius 1, counter-clockwise. Star(5) has ten corners 36
// degrees apart, and the five at radius 1 are the concave ones.
Path Star(int points) {
  Path p;
  for (int i = 0; i < 2 * points; ++i) {
    float a = kPi * static_cast<float>(i) / static_cast<float>(points);
    float r = i % 2 ? 1.f : 3.f;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

// Even-odd rule: counts the edges crossed by a ray from p towards +x, and an odd count means
// inside. In kU the point (0,2) has the edges at x = 1 and x = 3 to its right, so it is outside;
// (2,2) has only x = 3, so it is inside.
bool Inside(Vec2 p, const Path& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // An edge counts only if its ends lie on different sides of p.y. That skips horizontal edges,
    // so the division below never has a zero divisor, and a corner exactly at p.y is not counted
    // twice where the outline passes through it.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

struct Outline {
  const char* name;
  Path path;
};

class DecompositionTest : public ::testing::TestWithParam<Outline> {};

TEST_P(DecompositionTest, PiecesAreSmallConvexAndCoverTheOutlineExactly) {
  const Path& path = GetParam().path;
  ASSERT_EQ(ConvexDecomposition::WhyNotSimple(path), "");
  std::vector<Path> pieces;
  std::string why;
  ASSERT_TRUE(ConvexDecomposition::Decompose(path, pieces, &why)) << why;
  float total = 0;
  for (const Path& piece : pieces) {
    ASSERT_GE(piece.size(), 3u);
    // Box2D polygons hold at most 8 vertices by default, so a larger piece could not become one
    // shape.
    ASSERT_LE(piece.size(), 8u);
    for (std::size_t i = 0; i < piece.size(); ++i) {
      // The indices wrap round, so the corners where the list closes are checked too: in a
      // triangle, i = 2 takes points 2, 0 and 1.
      Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
      EXPECT_GE(Vec2::Cross(b - a, c - b), -1e-5f) << "piece not convex counter-clockwise";
    }
    // Added with its sign, so a clockwise piece would lower the sum instead of passing unnoticed.
    // Only the outline's own area is made positive, since UClockwise comes in negative. For both U
    // outlines the sum must be 6 * 3 - 2 * 2 = 14.
    total += ConvexDecomposition::SignedArea(piece);
  }
  EXPECT_NEAR(total, std::fabs(ConvexDecomposition::SignedArea(path)), 1e-3f);
  // Equal areas could still hide overlaps with gaps elsewhere: every piece's centre lies inside.
  for (const Path& piece : pieces) {
    Vec2 centre;
    for (Vec2 v : piece) centre += v;
    EXPECT_TRUE(Inside(centre / static_cast<float>(piece.size()), path));
  }
}

// Works on its own copy, so kU stays as it is. The result is the same shape with the opposite
// winding.
Path Reversed(Path p) {
  std::reverse(p.begin(), p.end());
  return p;
}

// The last outline is a 2 by 2 square with extra points along three sides and (2,0) given twice,
// so it has edges of no length and corners that do not turn. The generated names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outlines, DecompositionTest,
                         ::testing::Values(Outline{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                                           Outline{"Decagon", Star(5)},
                                           Outline{"U", kU},
                                           Outline{"UClockwise", Reversed(kU)},
                                           Outline{"CombOfSevenTeeth", Comb(7)},
                                           Outline{"WithStraightRunsAndDuplicates",
                                                   {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Edges are numbered by their first point, so in the bow ties edge 0 and edge 2 are the two
// diagonals. The even bow tie has a signed area of 0 and the lopsided one -6, so a check for zero
// area alone would miss the second. In "touching itself" the point (2,0) lies on edge 0, and "a
// line" has three points but none that turns.
TEST(DecompositionRefusal, OutlinesThatAreNotSimpleAreRefusedWithAReason) {
  struct Case {
    const char* name;
    Path path;
    const char* reason;
  };
  const Case cases[] = {
      {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "edges 0 and 2 cross"},
      {"lopsided bow tie", {{0, 0}, {4, 4}, {4, 0}, {0, 1}}, "edges 0 and 2 cross"},
      {"touching itself", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, "cross or touch"},
      {"two points", {{0, 0}, {1, 1}}, "needs at least 3"},
      {"a line", {{0, 0}, {1, 0}, {2, 0}}, "at least 3"},
      {"not a number", {{0, 0}, {1, std::nanf("")}, {0, 1}}, "point 1 is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Path> pieces;
    std::string why;
    EXPECT_FALSE(ConvexDecomposition::Decompose(c.path, pieces, &why));
    // Only a part of the message is compared, so the wording around the reason may change without
    // breaking the test.
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_TRUE(pieces.empty());
  }
}

class PolygonTest : public PhysicsTest {};

TEST_F(PolygonTest, ConcavePolygonCollidesAlongItsRealOutline) {
  // No RigidBody is added here: like the fixture's Ground, the outline serves as fixed ground.
  SceneObject* ground = Object("Ground", {0, 0});
  auto* poly = ground->AddComponent<PolygonCollider>();
  ASSERT_TRUE(poly->SetPaths({kU}));
  SceneObject* inNotch = Object("InNotch", {0, 6});
  RigidBody* notchBall = Body(inNotch);
  Circle(inNotch, 0.3f);
  SceneObject* onArm = Object("OnArm", {2, 6});
  RigidBody* armBall = Body(onArm);
  Circle(onArm, 0.3f);
  // Stops early once both balls sleep, or after 500 steps. The result is not checked, because the
  // resting heights below decide the test: floor height plus the radius of 0.3.
  StepUntil([&] { return !notchBall->IsAwake() && !armBall->IsAwake(); });
  // The notch floor is at 1, the arms' tops at 3; the convex hull would hold both at 3.
  EXPECT_NEAR(inNotch->transform().position().y, 1.3f, 0.02f);
  EXPECT_NEAR(onArm->transform().position().y, 3.3f, 0.02f);
  EXPECT_TRUE(poly->OverlapPoint({2, 2}));
  EXPECT_FALSE(poly->OverlapPoint({0, 2}));
  Bounds b = poly->bounds();
  EXPECT_NEAR(b.min.x, -3.f, 1e-4f);
  EXPECT_NEAR(b.max.y, 3.f, 1e-4f);
}

// Box2D's chains are solid from one side only; ours must stop bodies from either side.
TEST_F(PolygonTest, EdgeLineIsSolidFromBothSides) {
  SceneObject* line = Object("Line", {0, 0});
  ASSERT_TRUE(line->AddComponent<EdgeCollider>()->SetPoints({{-5, 0}, {0, 0}, {5, 0}}));
  SceneObject* above = Object("Above", {-1, 3});
  Body(above);
  auto* capsule = above->AddComponent<CapsuleCollider>();
  // Lying flat, the capsule is 0.4 high, so its centre rests 0.2 above the line.
  capsule->SetSize({1.2f, 0.4f});
  capsule->SetDirection(CapsuleDirection::Horizontal);
  SceneObject* below = Object("Below", {1, -3});
  RigidBody* fromBelow = Body(below);
  Circle(below, 0.3f);
  fromBelow->SetGravityScale(-1);  // falls upwards into the line
  // Three seconds: each body needs well under one to cover its nearly 3 units, and the rest lets
  // it settle. They start at different x and meet the line on different segments.
  Step(150);
  EXPECT_NEAR(above->transform().position().y, 0.2f, 0.02f) << "the capsule lies on the line";
  EXPECT_NEAR(below->transform().position().y, -0.3f, 0.02f) << "the ball presses against it from below";
}

// Hiding and showing an object drops its shapes and builds them again, as does a change of the
// outline: the shapes built later are the same as a fresh collider's.
TEST_F(PolygonTest, ShapesBuiltAgainMatchAFreshColliderOfTheSameOutline) {
  SceneObject* line = Object("Line", {0, 0});
  auto* edge = line->AddComponent<EdgeCollider>();
  ASSERT_TRUE(edge->SetPoints({{-5, 0}, {0, 1}, {5, 0}}));
  SceneObject* mover = Object("Mover", {10, 3});
  // Kinematic with no velocity set, so it stays at (10, 3) and its world bounds can be compared
  // between rounds.
  Body(mover, BodyType::Kinematic);
  auto* capsule = mover->AddComponent<CapsuleCollider>();
  capsule->SetSize({1, 3});
  auto* u = mover->AddComponent<PolygonCollider>();
  ASSERT_TRUE(u->SetPaths({kU}));
  Step();
  // Edges are padded by Box2D's skin in their bounds.
  auto expectSame = [](const Collider& c, std::size_t fixtures, Bounds b, const char* what, float near = 1e-4f) {
    EXPECT_EQ(c.fixtures().size(), fixtures) << what;
    EXPECT_NEAR(c.bounds().min.x, b.min.x, near) << what;
    EXPECT_NEAR(c.bounds().min.y, b.min.y, near) << what;
    EXPECT_NEAR(c.bounds().max.x, b.max.x, near) << what;
    EXPECT_NEAR(c.bounds().max.y, b.max.y, near) << what;
  };
  const std::size_t edgeCount = edge->fixtures().size(), capsuleCount = capsule->fixtures().size(),
                    uCount = u->fixtures().size();
  EXPECT_EQ(edgeCount, 2u) << "a chain each way";
  EXPECT_EQ(capsuleCount, 3u) << "a box between two circles";
  EXPECT_GE(uCount, 2u) << "the U is split into convex pieces";
  // Taken before the first hiding, as the reference for each later rebuild.
  const Bounds edgeBounds = edge->bounds(), capsuleBounds = capsule->bounds(), uBounds = u->bounds();
  // Several rounds, so that shapes left behind by one hiding would add up and show in the fixture
  // counts.
  for (int i = 0; i < 3; ++i) {
    line->SetActive(false);
    mover->SetActive(false);
    Step();
    EXPECT_TRUE(edge->fixtures().empty());
    line->SetActive(true);
    mover->SetActive(true);
    Step();
    expectSame(*edge, edgeCount, edgeBounds, "edge shown again");
    expectSame(*capsule, capsuleCount, capsuleBounds, "capsule shown again");
    expectSame(*u, uCount, uBounds, "polygon shown again");
  }
  // World points: the mover's (10, 3) plus the U's own (-2, 2) and, below, (0, 2).
  EXPECT_TRUE(u->OverlapPoint({10 - 2, 3 + 2})) << "inside the U's left arm";
  EXPECT_FALSE(u->OverlapPoint({10, 3 + 2})) << "in its notch";

  // Fewer and other shapes than before.
  ASSERT_TRUE(edge->SetPoints({{-2, 0}, {2, 0}}));
  // With equal width and height nothing is left between the round ends, so one circle of radius
  // 0.5 replaces the three shapes.
  capsule->SetSize({1, 1});
  ASSERT_TRUE(u->SetPaths({{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}));
  // No step runs after the setters, so the new shapes must already show when they are read. The
  // looser 0.011 allows for the skin around the edge's bounds; the circle and the square keep to
  // 1e-4.
  expectSame(*edge, 2, {{-2, 0}, {2, 0}}, "shorter edge", 0.011f);
  expectSame(*capsule, 1, {{9.5f, 2.5f}, {10.5f, 3.5f}}, "capsule as round as it is long");
  expectSame(*u, 1, {{9, 2}, {11, 4}}, "square");
}

TEST_F(PolygonTest, PathThatIsNotSimpleIsRefusedInCode) {
  SceneObject* o = Object("Hill", {0, 0});
  auto* poly = o->AddComponent<PolygonCollider>();
  ASSERT_TRUE(poly->SetPaths({kU}));
  // Created after the valid outline is set, so it collects only what the refused call logs.
  ErrorLog log;
  EXPECT_FALSE(poly->SetPath(0, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
  EXPECT_TRUE(log.Contains("Hill"));
  EXPECT_EQ(poly->GetPath(0), kU) << "the refused path changes nothing";
}

// Template validation goes through the type registry: bad physics data fails the load with the
// file, the JSON path and the object named.
class PhysicsLoadTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test: the types must be registered before a template that
  // names them is read.
  static void SetUpTestSuite() { RegisterPhysicsTypes(TypeRegistry::Get()); }
  // Returns the message of a failed load, or an empty string when a template came back.
  std::string LoadError(const std::string& json) {
    std::string error;
    auto t = Template::FromText(json, "Levels/Test", error);
    return t ? "" : error;
  }
};

TEST_F(PhysicsLoadTest, BadPhysicsDataFailsTheLoad) {
  struct Case {
    const char* name;
    const char* json;
    std::vector<std::string> parts;  // all in the error; none: the load succeeds
  };
  // In the first case path 0 is a valid square, so the error has to point at path 1. In the third
  // the connected body exists, but the wheel has no body of its own. The good cart uses the same
  // kinds of parts and must load, which shows that the refusals come from the bad data.
  const Case cases[] = {
      {"polygon that crosses itself",
       R"({"name": "Level", "children": [{"name": "Hill", "components": [
            {"type": "PolygonCollider", "paths": [[[0,0],[4,0],[4,4],[0,4]], [[0,0],[2,2],[2,0],[0,2]]]}]}]})",
       {"Levels/Test", "Level/Hill", "path 1", "not a simple outline"}},
      {"joint to a body that is not there",
       R"({"name": "Cart", "components": [{"type": "RigidBody"}], "children": [
            {"name": "Wheel", "components": [{"type": "RigidBody"},
              {"type": "HingeJoint", "connectedBody": "Nowhere"}]}]})",
       {"Levels/Test", "connectedBody"}},
      {"joint without a body",
       R"({"name": "Cart", "components": [{"type": "RigidBody"}], "children": [
            {"name": "Wheel", "components": [{"type": "HingeJoint", "connectedBody": ":RigidBody"}]}]})",
       {"Cart/Wheel", "needs a RigidBody"}},
      {"a good cart",
       R"({"name": "Cart", "components": [{"type": "RigidBody", "mass": 2, "bodyType": "Kinematic"},
              {"type": "BoxCollider", "size": [2, 0.5]}], "children": [
            {"name": "Wheel", "position": [0.8, -0.3], "components": [{"type": "RigidBody"},
              {"type": "CircleCollider", "radius": 0.3},
              {"type": "HingeJoint", "connectedBody": ":RigidBody", "useMotor": true,
               "motor": {"motorSpeed": -360, "maxMotorTorque": 500}}]}]})",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error = LoadError(c.json);
    if (c.parts.empty()) EXPECT_EQ(error, "");
    else EXPECT_NE(error, "");
    // With no parts listed this loop does nothing, and the empty error checked above is the whole
    // test.
    for (const std::string& part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

TEST_F(PhysicsLoadTest, TemplateCopiesGetWorkingBodiesAndJoints) {
  std::string error;
  auto t = Template::FromText(
      R"({"name": "Cart", "position": [0, 1], "components": [{"type": "RigidBody", "mass": 2},
            {"type": "BoxCollider", "size": [2, 0.5]}], "children": [
          {"name": "Wheel", "position": [0.8, -0.3], "components": [{"type": "RigidBody", "mass": 0.5},
            {"type": "CircleCollider", "radius": 0.3, "friction": 1},
            {"type": "HingeJoint", "connectedBody": ":RigidBody", "useMotor": true,
             "motor": {"motorSpeed": 90, "maxMotorTorque": 500}}]}]})",
      "Subjects/00/Cart", error);
  ASSERT_TRUE(t) << error;
  // This suite does not derive from PhysicsTest, so it sets the default project settings itself.
  // They are shared through a static setter, and values from another test could otherwise carry
  // over.
  PhysicsSettings::SetProject(PhysicsSettings{});
  Scene scene;
  // The fixed step equals the frame time passed to RunFrame below, so the 50 frames cover one
  // second of physics.
  scene.time().SetFixedDeltaTime(0.02f);
  SceneObject* cart = t->Instantiate(scene);
  auto* hinge = cart->Find("Wheel")->GetComponent<HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_TRUE(hinge->active());
  // ":RigidBody" on the wheel must resolve to the body of this copy's cart.
  EXPECT_EQ(hinge->connectedBody(), cart->GetComponent<RigidBody>());
  for (int i = 0; i < 50; ++i) scene.RunFrame(0.02f);
  // Free fall for one second is about 4.9 units, which takes the cart from y = 1 to well below 0.
  EXPECT_LT(cart->transform().position().y, 0.f) << "nothing holds the cart: it falls";
  // The joint speed is measured between wheel and cart, so the motor's 90 degrees per second from
  // the template shows even while both fall.
  EXPECT_NEAR(hinge->jointSpeed(), 90.f, 5.f);
}

}  // namespace
}  // namespace hurtle::test
