#pragma once
// A small headless scene for physics tests: objects with bodies and shapes built in C++, stepped
// one 0.02 s physics step per frame, and a probe component that records every physics reaction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerContact.h"

namespace hurtle::test {

struct Probe : Component {
  struct Report {
    std::string tag;
    Vec2 relativeVelocity;
    int points = 0;
    Collider* other = nullptr;
    SceneObject* otherObject = nullptr;
    std::int64_t step = 0;
  };
  std::vector<Report> begins, ends, enters, leaves;
  std::vector<Vec2> breakForces;  // reaction force of each broken joint, read during the report
  std::function<void(const Collision&)> onBegin;

  Report Make(std::string_view tag, Collider* other, SceneObject* o) {
    return {std::string(tag), {}, 0, other, o, scene().time().stepCount()};
  }
  void OnCollisionBegin(const Collision& c) override {
    Report r = Make(c.tag, c.otherCollider, c.otherObject);
    r.relativeVelocity = c.relativeVelocity;
    r.points = c.contactCount;
    begins.push_back(r);
    if (onBegin) onBegin(c);
  }
  void OnCollisionEnd(const Collision& c) override { ends.push_back(Make(c.tag, c.otherCollider, c.otherObject)); }
  void OnTriggerEnter(const TriggerContact& t) override { enters.push_back(Make(t.tag, t.otherCollider, t.otherObject)); }
  void OnTriggerLeave(const TriggerContact& t) override { leaves.push_back(Make(t.tag, t.otherCollider, t.otherObject)); }
  void OnJointBreak(Joint& j) override { breakForces.push_back(j.reactionForce()); }
};

// Collects error lines for the tests of bad input.
class ErrorLog {
 public:
  ErrorLog() {
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) lines.emplace_back(text);
    });
  }
  ~ErrorLog() { Log::RemoveSink(id_); }
  bool Contains(std::string_view part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsTest() { PhysicsSettings::SetProject(PhysicsSettings{}); }

  PhysicsWorld& world() { return PhysicsWorld::Of(scene); }

  SceneObject* Object(std::string name, Vec2 position, float angle = 0.f, SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject(std::move(name), parent);
    o->transform().SetPosition(Vec3(position, 0));
    o->transform().SetAngle(angle);
    return o;
  }
  RigidBody* Body(SceneObject* o, BodyType type = BodyType::Dynamic, float mass = 1.f) {
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetBodyType(type);
    rb->SetMass(mass);
    return rb;
  }
  BoxCollider* Box(SceneObject* o, Vec2 size) {
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    return c;
  }
  CircleCollider* Circle(SceneObject* o, float radius) {
    auto* c = o->AddComponent<CircleCollider>();
    c->SetRadius(radius);
    return c;
  }
  // A static slab whose top is at y = top, tagged "Ground".
  SceneObject* Ground(float top = 0.f, float width = 200.f) {
    SceneObject* g = Object("Ground", {0, top - 0.5f});
    g->SetTag("Ground");
    Box(g, {width, 1});
    return g;
  }
  Probe* Listen(SceneObject* o) { return o->AddComponent<Probe>(); }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) scene.RunFrame(kStep);
  }
  // Steps until `done` holds, at most `limit` steps; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  Scene scene;
};

}  // namespace hurtle::test
