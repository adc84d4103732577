/*
 * Simulates and draws the particles of a single emitter. Advance ages the live particles, drops
 * the dead ones, works out from the effect time how many births are due and has Spawn create them.
 * Spawn records the state at birth only, and Render derives position, size, colour and rotation
 * from a particle's age, so motion never accumulates step by step. The scheduled_ and burstDone_
 * members tell what the current cycle has already emitted; time running backwards starts a new
 * cycle while live particles carry on.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/particle_kit/particle_kit.h"
#include "platform/particle_kit/particle_kit_internal.h"

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Interpolates linearly between the two keys around f and holds the end sizes outside them, so the
// keys must be in time order. With keys 0:10 and 1:20, f = 0.25 gives 12.5. Two keys at one time
// make a jump: the earlier size applies at that time, the later one just after.
float SizeAt(const std::vector<PyroKitSizeKey>& keys, float f) {
  if (keys.empty()) return 0.0f;
  if (f <= keys.front().time) return keys.front().size;
  for (size_t i = 1; i < keys.size(); ++i) {
    const PyroKitSizeKey& a = keys[i - 1];
    const PyroKitSizeKey& b = keys[i];
    if (f <= b.time) {
      const float span = b.time - a.time;
      return span > 0.0f ? a.size + (b.size - a.size) * (f - a.time) / span : b.size;
    }
  }
  return keys.back().size;
}

uint32_t MixColour(uint32_t a, uint32_t b, float f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF);
    const float cb = static_cast<float>((b >> shift) & 0xFF);
    // Each byte is blended on its own, and the clamp keeps the result within a byte so it cannot
    // spill into the next channel. Halfway from 0 to 255 is 127.5, which rounds to 128.
    const auto c = static_cast<uint32_t>(std::lround(std::clamp(ca + (cb - ca) * f, 0.0f, 255.0f)));
    out |= c << shift;
  }
  return out;
}

uint32_t ColourAt(const std::vector<PyroKitColourKey>& keys, float f) {
  if (keys.empty()) return 0xFFFFFFFFu;
  if (f <= keys.front().time) return keys.front().argb;
  for (size_t i = 1; i < keys.size(); ++i) {
    const PyroKitColourKey& a = keys[i - 1];
    const PyroKitColourKey& b = keys[i];
    if (f <= b.time) {
      const float span = b.time - a.time;
      return span > 0.0f ? MixColour(a.argb, b.argb, (f - a.time) / span) : b.argb;
    }
  }
  return keys.back().argb;
}

}  // namespace

// The info pointer is kept and read on later calls, so what it points to must live as long as the
// emitter.
PyroKitEmitter::PyroKitEmitter(std::shared_ptr<PyroKitFileData> file,
                               const PyroKitEmitterInfo* info, uint64_t seed)
    : file_(std::move(file)), info_(info), random_(seed) {}

PyroKitEmitter::~PyroKitEmitter() = default;

// Clearing started_ makes the next Advance take its own position as the start of the step, so no
// births are strung out from the old place. The random sequence is not reseeded.
void PyroKitEmitter::Restart() {
  particles_.clear();
  started_ = false;
  lastTime_ = 0.0;
  emitOff_ = false;
  BeginCycle();
}

void PyroKitEmitter::BeginCycle() {
  scheduled_ = 0;
  burstDone_ = false;
}

void PyroKitEmitter::Prepare(float time, float) {
  if (!std::isfinite(time)) return;
  if (started_ && time < lastTime_) {
    BeginCycle();
    lastTime_ = time;
  }
}

// Counts the births due from the start of the cycle up to time. With start 1, duration 2 and rate
// 10, time 1.55 gives 5, and from time 3 on the count stays at 20.
int64_t PyroKitEmitter::ScheduledAt(double time) const {
  const PyroKitEmitterInfo& e = *info_;
  if (e.rate <= 0.0 || time < e.start) return 0;
  const double until = e.infinite ? time : std::min(time, e.start + e.duration);
  // Bounded so that any float time converts safely.
  return static_cast<int64_t>(std::min(std::floor((until - e.start) * e.rate), 1e15));
}

void PyroKitEmitter::Advance(float time, float step, float x, float y, float, bool emit) {
  if (!std::isfinite(time) || !std::isfinite(step) || !std::isfinite(x) || !std::isfinite(y))
    return;
  const PyroKitEmitterInfo& e = *info_;
  const double t = time;
  const double dt = std::max(0.0, static_cast<double>(step));
  if (started_ && t < lastTime_) BeginCycle();

  // Ageing comes before spawning because Spawn gives a new particle its full age at this time; the
  // other order would age it twice.
  for (Particle& p : particles_) p.age += static_cast<float>(dt);
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

  const float fromX = started_ ? x_ : x;
  const float fromY = started_ ? y_ : y;
  x_ = x;
  y_ = y;
  const int64_t due = ScheduledAt(t);
  if (emit) {
    // Burst particles are born at e.start, not at t, so a step that lands late shows them already
    // partly aged.
    if (!burstDone_ && t >= e.start) {
      burstDone_ = true;
      for (int32_t i = 0; i < e.burst; ++i) Spawn(e.start, t, dt, fromX, fromY);
    }
    if (due > scheduled_) {
      // Births so long ago that the longest life is over, and births beyond
      // the particle limit, are skipped: a late or long step costs no more
      // than the particles it can show.
      int64_t first = scheduled_;
      // With start 0, rate 10, longest life 1 and t = 5, this gives 39. Birth 39 happens at 4.0
      // and is exactly 1.0 old, so nothing before it can still be alive.
      const double lastDead = (t - e.start - e.life.high) * e.rate - 1.0;
      if (lastDead > static_cast<double>(first))
        first = static_cast<int64_t>(std::min(lastDead, static_cast<double>(due)));
      const auto room = static_cast<int64_t>(kPyroKitMaxParticles - particles_.size());
      // When room is short the newest births are kept and the older ones dropped.
      first = std::max(first, due - room);
      for (int64_t k = first; k < due; ++k)
        Spawn(e.start + static_cast<double>(k + 1) / e.rate, t, dt, fromX, fromY);
    }
  } else if (t >= e.start) {
    // Passing the start with emission off uses up the burst, and scheduled_ moves on below as
    // well, so switching emission back on releases no backlog.
    burstDone_ = true;
  }
  scheduled_ = std::max(scheduled_, due);
  emitOff_ = !emit;
  lastTime_ = t;
  started_ = true;
}

void PyroKitEmitter::Spawn(double birth, double time, double step, float fromX, float fromY) {
  if (particles_.size() >= kPyroKitMaxParticles) return;
  const PyroKitEmitterInfo& e = *info_;
  Particle p;
  p.life = static_cast<float>(random_.Range(e.life.low, e.life.high));
  const double age = std::max(0.0, time - birth);
  if (age >= p.life) return;
  p.age = static_cast<float>(age);

  double x = 0.0, y = 0.0;
  if (!e.follow) {
    // Where the effect was at the moment of birth within this step.
    const double share = step > 0.0 ? std::clamp((birth - (time - step)) / step, 0.0, 1.0) : 1.0;
    x = fromX + (x_ - fromX) * share;
    y = fromY + (y_ - fromY) * share;
  }
  switch (e.shape) {
    case PyroKitShape::Point:
      break;
    case PyroKitShape::Circle: {
      // The square root spreads points evenly over the area, since the inner half of the radius
      // holds only a quarter of it. Here shapeWidth is a radius, while for Rect and Line it is the
      // full width.
      const double r = e.shapeWidth * std::sqrt(random_.Unit());
      const double a = 2.0 * kPi * random_.Unit();
      x += r * std::cos(a);
      y += r * std::sin(a);
      break;
    }
    case PyroKitShape::Ring: {
      const double a = 2.0 * kPi * random_.Unit();
      x += e.shapeWidth * std::cos(a);
      y += e.shapeWidth * std::sin(a);
      break;
    }
    case PyroKitShape::Rect:
      x += (random_.Unit() - 0.5) * e.shapeWidth;
      y += (random_.Unit() - 0.5) * e.shapeHeight;
      break;
    case PyroKitShape::Line:
      x += (random_.Unit() - 0.5) * e.shapeWidth;
      break;
  }
  p.x = static_cast<float>(x);
  p.y = static_cast<float>(y);
  const double speed = random_.Range(e.speed.low, e.speed.high);
  const double direction =
      (e.angle + random_.Range(-0.5 * e.spread, 0.5 * e.spread)) * (kPi / 180.0);
  p.vx = static_cast<float>(speed * std::cos(direction));
  p.vy = static_cast<float>(speed * std::sin(direction));
  p.rotation = static_cast<float>(random_.Range(e.rotation.low, e.rotation.high));
  p.spin = static_cast<float>(random_.Range(e.spin.low, e.spin.high));
  particles_.push_back(p);
}

// With emission off, an emitter is done once its last particle dies, even an infinite one.
// Otherwise it must also have reached the end of its duration.
bool PyroKitEmitter::Finished() const {
  if (!particles_.empty()) return false;
  if (emitOff_) return true;
  if (!started_ || info_->infinite) return false;
  return lastTime_ >= info_->start + info_->duration;
}

void PyroKitEmitter::SetOffset(float x, float y, float) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  offsetX_ = x;
  offsetY_ = y;
}

void PyroKitEmitter::Render() {
  if (particles_.empty()) return;
  PyroKitShared& shared = *file_->shared;
  PyroKitDevice* device = shared.device;
  if (!device) return;
  file_->EnsureTextures();
  PyroKitTexture* texture = file_->TextureOf(info_->id);
  if (!texture) return;
  PyroKitVertexBuffer* buffer = shared.Buffer();
  if (!buffer) return;
  // A quad takes four vertices, so a buffer of 100 holds 25 particles, and 60 particles are drawn
  // as 25, 25 and 10.
  const size_t perBatch = buffer->Capacity() / 4;
  device->SetTexture(0, texture);
  device->SetBlendMode(info_->blendSource, info_->blendDestination);

  const PyroKitEmitterInfo& e = *info_;
  const float baseX = (e.follow ? x_ : 0.0f) + offsetX_;
  const float baseY = (e.follow ? y_ : 0.0f) + offsetY_;
  const auto gx = static_cast<float>(e.gravityX);
  const auto gy = static_cast<float>(e.gravityY);
  // Round the quad: top-left, top-right, bottom-right, bottom-left.
  static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  static constexpr float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

  size_t next = 0;
  while (next < particles_.size()) {
    const size_t count = std::min(perBatch, particles_.size() - next);
    if (buffer->Lock() != 0) return;
    uint8_t* data = buffer->GetData();
    if (!data) {
      buffer->Unlock();
      return;
    }
    for (size_t i = 0; i < count; ++i) {
      const Particle& p = particles_[next + i];
      const float a = p.age;
      // Life is above 0 here, because Spawn refuses a particle whose age is not below its life.
      const float f = p.age / p.life;
      // Constant acceleration in closed form: speed 10 and gravity 4 at age 2 move the particle 20
      // + 8 = 28.
      const float cx = baseX + p.x + p.vx * a + 0.5f * gx * a * a;
      const float cy = baseY + p.y + p.vy * a + 0.5f * gy * a * a;
      const float half = 0.5f * SizeAt(e.size, f);
      const uint32_t argb = ColourAt(e.colour, f);
      const double radians = (p.rotation + p.spin * a) * (kPi / 180.0);
      const auto c = static_cast<float>(std::cos(radians));
      const auto s = static_cast<float>(std::sin(radians));
      for (int corner = 0; corner < 4; ++corner) {
        const float dx = kCorner[corner][0] * half;
        const float dy = kCorner[corner][1] * half;
        PyroKitVertex v;
        v.x = cx + dx * c - dy * s;
        v.y = cy + dx * s + dy * c;
        v.argb = argb;
        v.u = kUV[corner][0];
        v.v = kUV[corner][1];
        std::memcpy(data + i * kPyroKitQuadBytes + corner * sizeof(PyroKitVertex), &v, sizeof v);
      }
    }
    // The buffer is unlocked before drawing, and each batch refills it from the beginning.
    buffer->Unlock();
    device->RenderQuads(buffer, 0, static_cast<uint32_t>(count));
    next += count;
  }
}

}  // namespace platform
