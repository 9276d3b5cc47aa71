/*
 * Runs a particle effect on the CPU and records it as textured quads. Update passes the frame's
 * time to Simulate, which cuts it into steps; Step moves and ages the living particles, then
 * spawns new ones from the steady rate and the bursts through Emit and SpawnOne. Once emission has
 * stopped and the last particle is gone, Finish carries out the stop action. Record reads the
 * particles without changing them.
 */
#include "engine/render/ParticleSystem.hpp"

#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace puddle {

namespace {

// The default particle: a 32-pixel white dot with soft edges, made once.
Texture& DotTexture() {
  static std::unique_ptr<Texture> texture = [] {
    Bitmap image(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float dx = (x + 0.5f) / 16.0f - 1, dy = (y + 0.5f) / 16.0f - 1;
        // Opaque up to two thirds of the radius, then a linear fall to 0 at the rim: a distance of
        // 5/6 gives (1 - 5/6) * 3 = 0.5.
        float a = Mathf::Clamp01((1.0f - std::sqrt(dx * dx + dy * dy)) * 3.0f);
        image.At(x, y) = PackRgba(255, 255, 255, static_cast<uint8_t>(a * 255));
      }
    return std::make_unique<Texture>(std::move(image));
  }();
  return *texture;
}

}  // namespace

void ParticleSystem::Awake() {
  // Without a seed of its own it takes one from the run's stream, so a seeded run repeats it.
  rng_.seed(randomSeed != 0 ? randomSeed : static_cast<uint32_t>(Random::NextBits()));
  if (main.playOnAwake) Play();
}

void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    return;
  }
  // A stopped system gets past this test even while old particles still fly: its clock and bursts
  // start again and those particles stay.
  if (playing_ && !stopped_) return;
  playing_ = true;
  stopped_ = false;
  finished_ = false;
  time_ = 0;
  emitCarry_ = 0;
  burstState_.assign(emission.bursts.size(), {});
}

// Leaves playing_ set, so that Finish can still run the stop action later. The pause is lifted
// because Update does nothing while paused, and the leftover particles would not age out.
void ParticleSystem::Stop(bool clear) {
  stopped_ = true;
  paused_ = false;
  if (clear) particles_.clear();
}

float ParticleSystem::Pick(const MinMaxFloat& v) {
  // A constant draws nothing from rng_, so turning a range into a constant shifts the later picks
  // of a seeded run.
  if (v.min == v.max) return v.min;
  return std::uniform_real_distribution<float>(std::min(v.min, v.max), std::max(v.min, v.max))(rng_);
}

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Particle p;
  std::uniform_real_distribution<float> unit(0, 1);
  float direction = kPi / 2;  // up
  Vector2 offset;
  if (shape.enabled) {
    if (shape.shape == ParticleShape::Cone) {
      direction = kPi / 2 + (unit(rng_) * 2 - 1) * shape.angle * kDeg2Rad;
      offset = {(unit(rng_) * 2 - 1) * shape.radius, 0};
    } else if (shape.shape == ParticleShape::Circle) {
      direction = unit(rng_) * shape.arc * kDeg2Rad;
      // The square root spreads particles evenly over the area: half the radius holds a quarter of
      // the disc, and a pick of 0.25 lands exactly there.
      offset = Vector2{std::cos(direction), std::sin(direction)} * (shape.radius * std::sqrt(unit(rng_)));
    }
  }
  float speed = Pick(main.startSpeed);
  p.position = offset;
  p.velocity = Vector2{std::cos(direction), std::sin(direction)} * speed;
  // World particles take the object's transform once, at birth, and stay behind when it moves;
  // local ones get it in Record on each draw.
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    const Matrix3x2& m = Owner().LocalToWorldMatrix();
    p.position = m.MultiplyPoint(offset);
    p.velocity = m.MultiplyVector(p.velocity);
  }
  p.rotation = Pick(main.startRotation);
  p.size = Pick(main.startSize);
  p.color = Color::Lerp(main.startColor.min, main.startColor.max, unit(rng_));
  // Kept above zero because Record divides the age by it.
  p.lifetime = std::max(0.001f, Pick(main.startLifetime));
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0) return;
  // Move and age what is alive.
  const float gravity = -9.81f * main.gravityModifier;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Comes after the movement, so particles left by Stop or made by a direct Emit live on.
  if (!playing_ || stopped_) return;
  // Emission on the system's own clock, after the start delay.
  float before = time_ - main.startDelay;
  time_ += dt;
  float now = time_ - main.startDelay;
  if (now < 0) return;
  // With a duration of zero cycleStart would stay at 0, and the burst loop of a looping system
  // would not end.
  float duration = std::max(0.0001f, main.duration);
  if (emission.enabled) {
    float from = std::max(0.0f, before);
    float to = main.loop ? now : std::min(now, duration);
    if (to > from) {
      // The fraction is carried over: a rate of 8 with steps of 1/32 s adds 0.25 each time, so the
      // fourth step emits one particle.
      emitCarry_ += emission.rateOverTime * (to - from);
      int whole = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(whole);
      Emit(whole);
    }
    if (burstState_.size() != emission.bursts.size()) burstState_.assign(emission.bursts.size(), {});
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
      const ParticleBurst& b = emission.bursts[i];
      BurstState& state = burstState_[i];
      const int cycles = std::max(1, b.cycles);
      // Bursts repeat with every loop of the system's duration.
      for (;;) {
        float cycleStart = static_cast<float>(state.loop) * duration;
        if (state.done < cycles) {
          // With a duration of 5, a time of 1 and an interval of 0.5, the second cycle of the
          // third loop falls at 10 + 1 + 0.5 = 11.5.
          float at = cycleStart + b.time + static_cast<float>(state.done) * std::max(0.0f, b.interval);
          if (at > now) break;
          if (at < cycleStart + duration) {
            Emit(static_cast<int>(std::lround(Pick(b.count))));
            ++state.done;
            continue;
          }
          state.done = cycles;  // the rest of its cycles fall after the end of this loop
        }
        // The next loop opens once the clock has reached this one's end; going round again catches
        // up on several short loops within one step.
        if (main.loop && now >= cycleStart + duration) {
          ++state.loop;
          state.done = 0;
          continue;
        }
        break;
      }
    }
  }
  if (!main.loop && now >= duration) stopped_ = true;
}

void ParticleSystem::Simulate(float seconds) {
  // Long jumps are cut into frame-sized steps so that bursts and gravity stay right.
  while (seconds > 0) {
    float dt = std::min(seconds, 1.0f / 30.0f);
    Step(dt);
    seconds -= dt;
  }
  Finish();
}

void ParticleSystem::Finish() {
  // playing_ is cleared below, so the action runs once per Play, and particles emitted without
  // Play do not trigger it.
  if (finished_ || !playing_ || !stopped_ || !particles_.empty()) return;
  finished_ = true;
  playing_ = false;
  switch (main.stopAction) {
    case ParticleStopAction::Destroy: Destroy(&Owner()); break;
    case ParticleStopAction::Disable: Owner().SetActive(false); break;
    case ParticleStopAction::None: break;
  }
}

void ParticleSystem::Update() {
  if (paused_) return;
  Simulate(puddle::Time::DeltaTime());
}

void ParticleSystem::Record(RenderContext& context) const {
  if (particles_.empty()) return;
  const Texture* texture = nullptr;
  IntRect source;
  Matrix3x2 texelToUnit;  // texel space to a particle of size 1
  if (puddle::Sprite* s = sprite.Get(); s && s->GetTexture()) {
    texture = s->GetTexture().Get();
    source = s->TextureRect();
    // The longer side becomes 1 unit: 64 x 32 texels give k = 1/64 and a particle 1 by 0.5. The
    // negative y scale turns rows that count downwards into a y axis that points up.
    float k = 1.0f / static_cast<float>(std::max(source.width, source.height));
    texelToUnit = {k, 0, 0, -k, -0.5f * source.width * k, 0.5f * source.height * k};
  } else {
    texture = &DotTexture();
    source = {0, 0, 32, 32};
    texelToUnit = {1.0f / 32, 0, 0, -1.0f / 32, -0.5f, 0.5f};
  }
  const bool world = main.simulationSpace == ParticleSimulationSpace::World;
  const Matrix3x2 toTarget = world ? context.worldToTarget : context.worldToTarget * Owner().LocalToWorldMatrix();
  for (const Particle& p : particles_) {
    float life = Mathf::Clamp01(p.age / p.lifetime);
    Color c = p.color;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(life);
    float size =
        p.size * (sizeOverLifetime.enabled ? Mathf::LerpUnclamped(sizeOverLifetime.start, sizeOverLifetime.end, life) : 1.0f);
    if (c.a <= 0 || size <= 0) continue;
    RasterQuad quad;
    quad.texture = &texture->RasterForDrawing();
    quad.source = source;
    quad.toTarget = toTarget * Matrix3x2::TRS(p.position, p.rotation, {size, size}) * texelToUnit;
    quad.tint = PremultipliedRgba(c);
    context.queue.Draw(quad, context.clip);
  }
}

}  // namespace puddle
