#pragma once
// Particle effects: bursts and steady emission of sprites that fly, fall with gravity, change
// colour and size over their life and fade. A system that has stopped and emptied can destroy its
// object (bursts made from templates clean up after themselves).
#include "engine/core/Enum.hpp"
#include <random>
#include <vector>

#include "engine/render/Gradient.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace puddle {

template <class T>
class Binder;

// A value that is either constant or picked at random between two bounds per particle.
struct MinMaxFloat {
  float min = 0, max = 0;
  MinMaxFloat() = default;
  MinMaxFloat(float value) : min(value), max(value) {}  // NOLINT: a constant converts implicitly
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

// A start colour: one colour, or a random pick between two.
struct MinMaxColor {
  Color min = Color::White(), max = Color::White();
  MinMaxColor() = default;
  MinMaxColor(Color c) : min(c), max(c) {}  // NOLINT: a single colour converts implicitly
  MinMaxColor(Color a, Color b) : min(a), max(b) {}
};

PUDDLE_ENUM(ParticleStopAction, None, Disable, Destroy)
PUDDLE_ENUM(ParticleSimulationSpace, Local, World)
PUDDLE_ENUM(ParticleShape, Circle, Cone, Point)

struct ParticleBurst {
  static void Bind(Binder<ParticleBurst>& b);
  float time = 0;
  MinMaxFloat count = 30;
  int cycles = 1;
  float interval = 0.01f;
};

class ParticleSystem : public SortedRenderer {
 public:
  static void Bind(Binder<ParticleSystem>& b);
  struct MainModule {
    static void Bind(Binder<MainModule>& b);
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    MinMaxFloat startLifetime = 5;
    MinMaxFloat startSpeed = 5;
    MinMaxFloat startSize = 1;      // world units across
    MinMaxFloat startRotation = 0;  // degrees
    MinMaxColor startColor;
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
  };
  struct EmissionModule {
    static void Bind(Binder<EmissionModule>& b);
    bool enabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    static void Bind(Binder<ShapeModule>& b);
    bool enabled = true;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;  // particles start within this distance of the centre
    float angle = 25;  // cone: half-angle around the object's up direction
    float arc = 360;   // circle: the directions used, counter-clockwise from the object's right
  };
  struct ColorOverLifetimeModule {
    static void Bind(Binder<ColorOverLifetimeModule>& b);
    bool enabled = false;
    Gradient color;
  };
  struct SizeOverLifetimeModule {
    static void Bind(Binder<SizeOverLifetimeModule>& b);
    bool enabled = false;
    float start = 1, end = 0;  // size multipliers at birth and death, linear in between
  };
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float rotation = 0;
    float size = 1;
    Color color;
    float age = 0;
    float lifetime = 1;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  Ref<puddle::Sprite> sprite;  // the particle's picture; a soft round dot when empty
  uint32_t randomSeed = 0;     // 0: a different sequence for every system, drawn from the run's stream

  void Play();
  // Stops emitting; with `clear` the living particles go at once.
  void Stop(bool clear = false);
  void Pause() { paused_ = true; }
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // Advances the simulation by `seconds` (the system also does this itself every frame).
  void Simulate(float seconds);

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsEmitting() const { return playing_ && !stopped_; }
  bool IsPaused() const { return paused_; }
  // Playing or with particles still alive.
  bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  float Time() const { return time_; }

  void Record(RenderContext& context) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SpawnOne();
  void Step(float dt);
  float Pick(const MinMaxFloat& v);
  void Finish();

  std::vector<Particle> particles_;
  struct BurstState {
    int loop = 0;  // which loop of the duration the burst is in
    int done = 0;  // cycles emitted in that loop
  };
  std::vector<BurstState> burstState_;
  std::mt19937 rng_;
  bool playing_ = false;
  bool stopped_ = false;
  bool paused_ = false;
  bool finished_ = false;
  float time_ = 0;       // since Play, before the start delay is taken off
  float emitCarry_ = 0;  // fraction of a particle owed by the steady rate
};

}  // namespace puddle
