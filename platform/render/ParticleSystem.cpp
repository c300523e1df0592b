/*
 * Emits, moves and draws short-lived particles kept in a fixed-size pool, where the first alive_
 * slots are the living ones. Each frame Simulate first emits what the cycle and rate call for,
 * then ages and moves everything alive, the newcomers included. Draw changes no particle; it
 * derives colour and size from the share of life used up.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Affine2.h"
#include "platform/render/Painter.h"
#include "platform/render/Shapes.h"

namespace hurtle {

void ParticleSystem::OnStart() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnFrame() { Simulate(time().deltaTime()); }

void ParticleSystem::Play() {
  // A call while already playing does nothing, so it neither restarts the cycle nor repeats the
  // burst.
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::Emit(int count) {
  // The pool follows maxParticles at the next emission. Lowering it cuts off the particles in the
  // last slots; when the pool is full, further ones are dropped, not queued.
  if (pool_.size() != static_cast<std::size_t>(std::max(0, maxParticles))) {
    pool_.resize(static_cast<std::size_t>(std::max(0, maxParticles)));
    alive_ = std::min(alive_, maxParticles);
  }
  for (int i = 0; i < count && alive_ < static_cast<int>(pool_.size()); ++i) Spawn();
}

float ParticleSystem::Draw01() {
  // xorshift32: a stream of the system's own, for effects that must not move the game's.
  ownState_ ^= ownState_ << 13;
  ownState_ ^= ownState_ >> 17;
  ownState_ ^= ownState_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result reaches 0 at the least and
  // stays below 1.
  return static_cast<float>(ownState_ >> 8) / 16777216.f;
}

float ParticleSystem::DrawRange(float lo, float hi) {
  if (!ownRandom) return Random::Range(lo, hi);
  return lo + (hi - lo) * Draw01();
}

Vec2 ParticleSystem::DrawInsideCircle() {
  if (!ownRandom) return Random::InsideUnitCircle();
  for (;;) {
    // Draws points in the square around the circle until one falls inside, which spreads them
    // evenly over the area. The number of random values used therefore varies.
    const Vec2 p{Draw01() * 2 - 1, Draw01() * 2 - 1};
    if (p.x * p.x + p.y * p.y <= 1) return p;
  }
}

void ParticleSystem::Spawn() {
  const Transform& t = transform();
  const float spread = std::clamp(coneAngle, 0.f, 180.f);
  // Angle 0 points along x, so 90 is up: a cone of 25 gives 65 to 115 degrees. In local space the
  // object's own angle is left out because Draw applies its whole transform.
  const float angle = (worldSpace ? t.angle() : 0.f) + 90.f + DrawRange(-spread, spread);
  const Vec2 dir = Vec2{1, 0}.Rotated(angle);
  Vec2 origin = shapeRadius > 0 ? DrawInsideCircle() * shapeRadius : Vec2{};
  if (worldSpace) origin += t.position().xy();
  // Takes the first free slot without checking for room; Emit's loop does that check.
  Particle& p = pool_[static_cast<std::size_t>(alive_++)];
  p.position = origin;
  p.velocity = dir * DrawRange(startSpeedMin, startSpeedMax);
  p.age = 0;
  // The floor keeps Draw's age / lifetime from dividing by zero.
  p.lifetime = std::max(1e-3f, DrawRange(startLifetimeMin, startLifetimeMax));
  p.size = DrawRange(startSizeMin, startSizeMax);
  p.color = startColor;
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  if (playing_) {
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
      if (looping) {
        // Carries the overshoot into the next cycle: 5.02 of 5 seconds goes on from 0.02. A step
        // spanning several cycles still gives one burst.
        cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
        Emit(burstCount);
      } else {
        playing_ = false;
      }
    }
    if (playing_) {
      // Saves fractions of a particle between frames. At 10 per second and 0.016 s steps, the
      // seventh step reaches 1.12, emits one and keeps 0.12.
      emitDebt_ += emissionRate * dt;
      const int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
    }
  }
  const Vec2 gravity{0, -9.81f * gravityModifier};
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from reversing
  // it.
  const float keep = drag > 0 ? std::max(0.f, 1.f - drag * dt) : 1.f;
  for (int i = 0; i < alive_;) {
    Particle& p = pool_[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool_[static_cast<std::size_t>(--alive_)];  // swap-remove keeps the pool dense
      // The particle moved into this slot has not been stepped yet, so i stays where it is.
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }
}

void ParticleSystem::Draw(Painter& painter, const Affine2& worldToPixel) {
  if (alive_ == 0) return;
  const Affine2 m = worldSpace ? worldToPixel : worldToPixel * Affine2::Of(transform());
  const bool fade = !colorOverLifetime.colorKeys.empty() || !colorOverLifetime.alphaKeys.empty();
  const bool grow = !sizeOverLifetime.keys.empty();
  painter.UseTexture(nullptr);
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = pool_[static_cast<std::size_t>(i)];
    const float life = p.age / p.lifetime;
    Color c = p.color;
    if (fade) {
      const Color g = colorOverLifetime.Evaluate(life);
      c = {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
    }
    const float radius = p.size * 0.5f * (grow ? sizeOverLifetime.Evaluate(life) : 1.f);
    if (radius <= 0 || c.a <= 0) continue;
    const Vec2 centre = m.Apply(p.position);
    const float px = radius * m.Scale();
    if (roundParticles && px > 2.f) {
      const int segments = std::min(24, shapes::SegmentsFor(px));
      // The unit circle is rebuilt only when the segment count changes; particles of similar size
      // in a row share it.
      if (static_cast<int>(circle_.size()) != segments) shapes::Circle(1.f, segments, circle_);
      scratch_.clear();
      for (Vec2 q : circle_) scratch_.push_back(centre + q * px);
      painter.FillConvex(scratch_, c);
    } else {
      // Small or square particles join the painter's batch as two triangles.
      const int v = painter.AddVertex(centre + Vec2{-px, -px}, c);
      painter.AddVertex(centre + Vec2{px, -px}, c);
      painter.AddVertex(centre + Vec2{px, px}, c);
      painter.AddVertex(centre + Vec2{-px, px}, c);
      painter.AddTriangle(v, v + 1, v + 2);
      painter.AddTriangle(v, v + 2, v + 3);
    }
  }
}

}  // namespace hurtle
