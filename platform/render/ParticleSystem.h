#pragma once
/// Particles for smoke, sparks and explosions. Each particle starts at the object (within
/// shapeRadius), flies in a cone around the object's up axis at a random start speed, and fades
/// through colorOverLifetime while its size follows sizeOverLifetime. Random values come from the
/// game's one seeded Random (or, with ownRandom, from the system's own fixed stream), so a run
/// with the same seed looks the same. Simulated in game time
/// in OnFrame; the pool is allocated once (maxParticles).
#include <cstdint>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "platform/render/Renderable.h"

namespace hurtle {

class ParticleSystem : public Renderable {
 public:
  // Designer fields.
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;  ///< seconds of one emission cycle
  float startLifetimeMin = 1, startLifetimeMax = 1;
  float startSpeedMin = 5, startSpeedMax = 5;
  float startSizeMin = 1, startSizeMax = 1;  ///< diameter, world units
  Color startColor = Color::White();
  float emissionRate = 10;  ///< particles per second while emitting
  int burstCount = 0;       ///< emitted at once at the start of each cycle
  float shapeRadius = 0;    ///< spawn area around the object
  float coneAngle = 25;     ///< half angle around the up axis in degrees; 180 sprays everywhere
  float gravityModifier = 0;  ///< × 9.81 units/s² downwards
  float drag = 0;             ///< fraction of speed lost per second
  Gradient colorOverLifetime;  ///< multiplies startColor; empty: no change
  Curve sizeOverLifetime;      ///< multiplies the size over 0..1 of the life; empty: 1
  int maxParticles = 500;
  /// Particles stay where they were emitted when the object moves (smoke trails); otherwise they
  /// move with it.
  bool worldSpace = true;
  bool roundParticles = true;
  /// Draw from a random stream of this system's own instead of the game's: for effects added to
  /// items whose pushes must come out the same as before (the same every run all the same).
  bool ownRandom = false;

  /// Starts emitting (a new cycle when stopped); the particles already alive go on.
  void Play();
  /// Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  /// Stop() without clearing, for designer events.
  void StopEmitting() { Stop(false); }
  void Clear();
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  /// Playing or with particles left.
  bool isAlive() const { return playing_ || alive_ > 0; }
  int particleCount() const { return alive_; }
  /// Advances the particles by `dt` game seconds (OnFrame does this each frame).
  void Simulate(float dt);

  void OnStart() override;
  void OnFrame() override;
  void Draw(Painter& painter, const Affine2& worldToPixel) override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age, lifetime, size;
    Color color;
  };
  void Spawn();
  float Draw01();
  float DrawRange(float lo, float hi);
  Vec2 DrawInsideCircle();
  std::uint32_t ownState_ = 0x9E3779B9u;
  std::vector<Particle> pool_;
  int alive_ = 0;
  bool playing_ = false;
  float cycleTime_ = 0, emitDebt_ = 0;
  std::vector<Vec2> circle_, scratch_;
};

}  // namespace hurtle
