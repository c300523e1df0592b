// One physics step of a level scene (an 11-body ragdoll on 10 hinges, a 4-body cart on 2 wheel
// hinges, 30 bombs with trigger areas, a concave ground of 40 vertices), stepped through the engine
// layer and through bare Box2D with the same world built directly. Each iteration builds the scene
// afresh (not timed) and times its first 150 steps (3 s: falling, landing, piling up, settling).
// After the run the program prints both times per step and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/StepReporter.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"

namespace hurtle {
namespace {

constexpr int kSteps = 150;
constexpr float kDt = 0.02f;
constexpr float kFriction = 0.4f;

// ---- The scene, described once and built twice ----

struct BodySpec {
  const char* group;  // parent object in the layer's scene
  Vec2 position;
  float mass;
  Vec2 box;              // a box of this size, or
  float radius = 0;      // a circle of this radius
  float trigger = 0;     // plus a trigger circle of this radius
  float friction = kFriction;
};

struct HingeSpec {
  int body, connected;
  Vec2 anchor;  // world
  float lower, upper;  // degrees; equal: no limits
  float motorSpeed = 0;  // degrees per second; 0: no motor
};

struct SceneSpec {
  std::vector<Vec2> ground;
  std::vector<BodySpec> bodies;
  std::vector<HingeSpec> hinges;
  std::vector<std::pair<int, int>> welds;  // body, connected (anchor at the body's centre)
};

SceneSpec MakeSpec() {
  SceneSpec s;
  // Ground: a wavy strip 60 wide with a notch in the middle; 38 top points and 2 bottom corners.
  s.ground = {{-30, -4}, {30, -4}};
  for (int i = 0; i < 38; ++i) {
    float x = 30.f - 60.f * static_cast<float>(i) / 37.f;
    float y = std::fabs(x) < 3.f ? -2.5f : 1.2f * std::sin(0.35f * x);
    s.ground.push_back({x, y});
  }
  auto add = [&](BodySpec b) {
    s.bodies.push_back(b);
    return static_cast<int>(s.bodies.size()) - 1;
  };
  // Ragdoll, standing 6 above the ground at x = -8; masses within 4 : 1.
  const Vec2 r{-8, 6};
  int pelvis = add({"Subject/Ragdoll", r + Vec2{0, 0}, 2.f, {0.5f, 0.3f}});
  int chest = add({"Subject/Ragdoll", r + Vec2{0, 0.6f}, 3.f, {0.6f, 0.8f}});
  int head = add({"Subject/Ragdoll", r + Vec2{0, 1.3f}, 1.f, {}, 0.25f});
  s.hinges.push_back({chest, pelvis, r + Vec2{0, 0.2f}, -30, 30});
  s.hinges.push_back({head, chest, r + Vec2{0, 1.05f}, -40, 40});
  for (float side : {-1.f, 1.f}) {
    int upperArm = add({"Subject/Ragdoll", r + Vec2{side * 0.6f, 0.9f}, 0.8f, {0.6f, 0.18f}});
    int forearm = add({"Subject/Ragdoll", r + Vec2{side * 1.2f, 0.9f}, 0.6f, {0.6f, 0.16f}});
    int thigh = add({"Subject/Ragdoll", r + Vec2{side * 0.15f, -0.45f}, 1.2f, {0.2f, 0.6f}});
    int shin = add({"Subject/Ragdoll", r + Vec2{side * 0.15f, -1.05f}, 0.9f, {0.18f, 0.6f}});
    s.hinges.push_back({upperArm, chest, r + Vec2{side * 0.3f, 0.9f}, -120, 120});
    s.hinges.push_back({forearm, upperArm, r + Vec2{side * 0.9f, 0.9f}, -140, 0});
    s.hinges.push_back({thigh, pelvis, r + Vec2{side * 0.15f, -0.15f}, -90, 60});
    s.hinges.push_back({shin, thigh, r + Vec2{side * 0.15f, -0.75f}, 0, 140});
  }
  // Cart at x = 8: chassis, two motor-driven wheels, a bumper welded on.
  const Vec2 c{8, 3};
  int chassis = add({"Subject/Cart", c, 4.f, {2.4f, 0.4f}});
  int bumper = add({"Subject/Cart", c + Vec2{1.35f, 0.1f}, 0.8f, {0.3f, 0.6f}});
  s.welds.push_back({bumper, chassis});
  for (float side : {-1.f, 1.f}) {
    int wheel = add({"Subject/Cart", c + Vec2{side * 0.9f, -0.45f}, 1.f, {}, 0.4f, 0, 1.f});
    s.hinges.push_back({wheel, chassis, c + Vec2{side * 0.9f, -0.45f}, 0, 0, -360});
  }
  // Bombs: a 10 x 3 grid above the ground, each a solid ball with a larger trigger area.
  for (int i = 0; i < 30; ++i)
    add({"Level/Bombs", {-13.5f + 3.f * static_cast<float>(i % 10), 8.f + 2.f * static_cast<float>(i / 10)}, 1.f, {}, 0.35f, 0.8f});
  return s;
}

const SceneSpec& Spec() {
  static const SceneSpec s = MakeSpec();
  return s;
}

float SolidArea(const BodySpec& b) { return b.radius > 0 ? kPi * b.radius * b.radius : b.box.x * b.box.y; }

// ---- Through the engine layer ----

struct LayerScene {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  PhysicsWorld* world = nullptr;
  std::vector<RigidBody*> bodies;
};

SceneObject* Group(Scene& scene, const char* path) {
  if (SceneObject* o = scene.Find(path)) return o;
  std::string p(path);
  auto slash = p.rfind('/');
  SceneObject* parent = slash == std::string::npos ? nullptr : Group(scene, p.substr(0, slash).c_str());
  return scene.CreateObject(slash == std::string::npos ? p : p.substr(slash + 1), parent);
}

std::unique_ptr<LayerScene> BuildLayer() {
  const SceneSpec& s = Spec();
  auto out = std::make_unique<LayerScene>();
  Scene& scene = *out->scene;
  out->world = &PhysicsWorld::Of(scene);
  SceneObject* ground = scene.CreateObject("Ground", Group(scene, "Level"));
  ground->AddComponent<PolygonCollider>()->SetPaths({s.ground});
  for (const BodySpec& b : s.bodies) {
    SceneObject* o = scene.CreateObject("Part", Group(scene, b.group));
    o->transform().SetPosition(Vec3(b.position, 0));
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetMass(b.mass);
    Collider* solid = nullptr;
    if (b.radius > 0) {
      auto* circle = o->AddComponent<CircleCollider>();
      circle->SetRadius(b.radius);
      solid = circle;
    } else {
      auto* box = o->AddComponent<BoxCollider>();
      box->SetSize(b.box);
      solid = box;
    }
    solid->SetFriction(b.friction);
    if (b.trigger > 0) {
      auto* area = o->AddComponent<CircleCollider>();
      area->SetRadius(b.trigger);
      area->SetTrigger(true);
    }
    out->bodies.push_back(rb);
  }
  for (const HingeSpec& h : s.hinges) {
    RigidBody* own = out->bodies[h.body];
    auto* joint = own->object().AddComponent<HingeJoint>();
    joint->SetAnchor(h.anchor - s.bodies[h.body].position);
    joint->SetConnectedBody(out->bodies[h.connected]);
    if (h.lower != h.upper) {
      // The layer measures the connected body against this one; Box2D the other way round.
      joint->SetLimits({-h.upper, -h.lower});
      joint->SetUseLimits(true);
    }
    if (h.motorSpeed != 0) {
      joint->SetMotor({-h.motorSpeed, 500.f});
      joint->SetUseMotor(true);
    }
  }
  for (auto [body, connected] : s.welds)
    out->bodies[body]->object().AddComponent<FixedJoint>()->SetConnectedBody(out->bodies[connected]);
  return out;
}

// ---- Bare Box2D, the same world ----

struct BareScene {
  std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  std::vector<b2Body*> bodies;
};

b2Vec2 To(Vec2 v) { return {v.x, v.y}; }

std::unique_ptr<BareScene> BuildBare() {
  const SceneSpec& s = Spec();
  auto out = std::make_unique<BareScene>();
  b2World& w = *out->world;
  b2BodyDef groundDef;
  b2Body* ground = w.CreateBody(&groundDef);
  std::vector<std::vector<Vec2>> pieces;
  ConvexDecomposition::Decompose(s.ground, pieces);
  for (auto& piece : pieces) {
    std::vector<b2Vec2> v;
    for (Vec2 p : piece) v.push_back(To(p));
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int32>(v.size()));
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = kFriction;
    ground->CreateFixture(&fd);
  }
  for (const BodySpec& b : s.bodies) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = To(b.position);
    def.angularDamping = 0.05f;  // the layer's default angular drag
    b2Body* body = w.CreateBody(&def);
    b2FixtureDef fd;
    fd.friction = b.friction;
    fd.density = b.mass / SolidArea(b);
    b2CircleShape circle;
    b2PolygonShape box;
    if (b.radius > 0) {
      circle.m_radius = b.radius;
      fd.shape = &circle;
    } else {
      box.SetAsBox(b.box.x / 2, b.box.y / 2);
      fd.shape = &box;
    }
    body->CreateFixture(&fd);
    if (b.trigger > 0) {
      b2CircleShape area;
      area.m_radius = b.trigger;
      b2FixtureDef td;
      td.shape = &area;
      td.isSensor = true;
      td.friction = kFriction;
      body->CreateFixture(&td);
    }
    out->bodies.push_back(body);
  }
  for (const HingeSpec& h : s.hinges) {
    b2RevoluteJointDef d;
    d.Initialize(out->bodies[h.connected], out->bodies[h.body], To(h.anchor));
    if (h.lower != h.upper) {
      d.enableLimit = true;
      d.lowerAngle = h.lower / kDegPerRad;
      d.upperAngle = h.upper / kDegPerRad;
    }
    if (h.motorSpeed != 0) {
      d.enableMotor = true;
      d.motorSpeed = h.motorSpeed / kDegPerRad;
      d.maxMotorTorque = 500.f;
    }
    w.CreateJoint(&d);
  }
  for (auto [body, connected] : s.welds) {
    b2WeldJointDef d;
    d.Initialize(out->bodies[connected], out->bodies[body], out->bodies[body]->GetPosition());
    w.CreateJoint(&d);
  }
  return out;
}

// ---- Benchmarks ----

using Clock = std::chrono::steady_clock;

void LayerStep(benchmark::State& state) {
  PhysicsSettings::SetProject(PhysicsSettings{});
  float height = 0;
  for (auto _ : state) {
    auto scene = BuildLayer();
    auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) scene->world->OnPhysicsStep(*scene->scene, kDt);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    height = 0;
    for (RigidBody* b : scene->bodies) height += b->position().y;
  }
  state.counters["sum_y"] = height;  // the two worlds should end up alike
}

void BareStep(benchmark::State& state) {
  float height = 0;
  for (auto _ : state) {
    auto scene = BuildBare();
    auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) scene->world->Step(kDt, 8, 3);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    height = 0;
    for (b2Body* b : scene->bodies) height += b->GetPosition().y;
  }
  state.counters["sum_y"] = height;
}

BENCHMARK(LayerStep)->Name("PhysicsStep/Layer")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareStep)->Name("PhysicsStep/BareBox2D")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hurtle

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  StepReporter reporter(hurtle::kSteps);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  double layer = reporter.Median("PhysicsStep/Layer");
  double bare = reporter.Median("PhysicsStep/BareBox2D");
  if (layer > 0 && bare > 0)
    fmt::print("\nper physics step: layer {:.1f} us, bare Box2D {:.1f} us, layer / bare = {:.3f} ({:+.1f} %)\n",
               layer * 1e6, bare * 1e6, layer / bare, (layer / bare - 1) * 100);
  return 0;
}
