// Particle emission, lifetimes, play and stop, and that a seed gives the same picture.
#include <gtest/gtest.h>

#include <vector>

#include "OffscreenHarness.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

namespace hurtle {
namespace {

// Checks how many particles live after emission, ageing, Play and Stop, and which random stream
// they draw from. AddParticles turns off the automatic start and fixes the lifetime at 1 s and the
// rate at 20 per second, so counts follow from the simulated time. Most tests advance time by hand
// with Simulate; others run scene frames. The shared Random stream outlasts a test, so tests that
// depend on it seed it first.
ParticleSystem* AddParticles(Scene& scene) {
  auto* ps = scene.CreateObject("Smoke")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startLifetimeMin = ps->startLifetimeMax = 1;
  ps->emissionRate = 20;
  return ps;
}

TEST(ParticleSystemTest, EmitsWhilePlayingAndParticlesDieAtTheEndOfTheirLife) {
  Scene scene;
  ParticleSystem* ps = AddParticles(scene);
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_FALSE(ps->isPlaying());
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 5);
  // The total age is now 1.1 s, past the 1 s lifetime.
  ps->Simulate(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());

  ps->burstCount = 3;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 3);
  for (int i = 0; i < 10; ++i) ps->Simulate(0.05f);  // 0.5 s at 20 per second
  EXPECT_EQ(ps->particleCount(), 13);
  // A plain Stop ends emission but lets living particles age. At 1.02 s after Play, 13 - 3 - 1 = 9
  // remain; Stop(true) further down removes them at once.
  ps->Stop();
  ps->Simulate(0.52f);
  EXPECT_EQ(ps->particleCount(), 9) << "no new particles; the burst and the oldest emitted one died";
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Emit(4);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, PoolNeverGrowsPastMaxParticles) {
  Scene scene;
  ParticleSystem* ps = AddParticles(scene);
  ps->maxParticles = 8;
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST(ParticleSystemTest, NonLoopingSystemStopsAfterItsDuration) {
  Scene scene;
  ParticleSystem* ps = AddParticles(scene);
  ps->looping = false;
  ps->duration = 0.3f;
  ps->Play();
  ps->Simulate(0.2f);
  EXPECT_TRUE(ps->isPlaying());
  // 0.4 s is past the duration of 0.3, but particles already emitted live on, so the system is
  // still alive.
  ps->Simulate(0.2f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
}

TEST(ParticleSystemTest, PlayOnAwakeStartsWithTheSceneAndRunsInGameTime) {
  Scene scene;
  auto* ps = scene.CreateObject("Smoke")->AddComponent<ParticleSystem>();
  ps->emissionRate = 20;
  // 0.25 s at 20 per second gives 5 particles.
  scene.RunFrame(0.25);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5);
  scene.time().SetTimeScale(0);
  scene.RunFrame(0.25);
  EXPECT_EQ(ps->particleCount(), 5) << "paused game time emits nothing";
}

TEST(ParticleSystemTest, SameSeedDrawsTheSamePicture) {
  auto draw = [](std::uint64_t seed) {
    Random::Seed(seed);
    test::OffscreenHarness h;
    ParticleSystem* ps = AddParticles(h.scene);
    ps->coneAngle = 180;
    ps->startSpeedMin = 1;
    ps->startSpeedMax = 6;
    ps->startSizeMin = ps->startSizeMax = 0.8f;
    ps->Emit(40);
    // Ten frames last about 0.17 s, well within the 1 s lifetime, so the particles are still there
    // to be drawn.
    for (int i = 0; i < 10; ++i) h.Frame();
    std::vector<std::uint8_t> rgba;
    int w = 0, hgt = 0;
    EXPECT_TRUE(h.target->ReadPixels(rgba, w, hgt));
    return rgba;
  };
  const auto a = draw(7), b = draw(7), c = draw(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(ParticleSystemTest, OwnRandomLeavesTheGameStreamAlone) {
  // An effect with its own stream may be added to an item without changing any push that follows.
  Scene scene;
  ParticleSystem* ps = AddParticles(scene);
  ps->ownRandom = true;
  ps->startSpeedMin = 1;
  ps->startSpeedMax = 9;
  Random::Seed(11);
  // This is the first value after the seed. If Emit or Simulate drew from the shared stream, the
  // later call to Value would return a different one.
  const float untouched = Random::Value();
  Random::Seed(11);
  ps->Emit(30);
  ps->Simulate(0.1f);
  EXPECT_EQ(Random::Value(), untouched);
  EXPECT_EQ(ps->particleCount(), 30);
  ps->ownRandom = false;
  Random::Seed(11);
  ps->Emit(1);
  EXPECT_NE(Random::Value(), untouched) << "without it the game's stream is drawn from";
}

}  // namespace
}  // namespace hurtle
