/*
 * Runs a particle kit from effect text to drawn quads, using an in-memory reader and a device that
 * records calls. Text goes through the parser into a file object, the file creates emitters, and
 * these are stepped in time and rendered into the recording device, whose draws and counters are
 * then compared with worked values. An emitter is stepped with Prepare and then Advance before
 * Render shows the new state. Textures report their destruction to the device that made them, so a
 * device has to outlive its textures.
 */
#include "platform/particle_kit/particle_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Records what the kit asks of its device and keeps a copy of every drawn quad.
class RecordingKitDevice final : public PyroKitDevice {
 public:
  // A snapshot of the device state at one RenderQuads call. The vertices are copied because the
  // kit may overwrite its buffer for the next batch. The texture is a bare pointer, usable only
  // while that texture lives.
  struct Draw {
    const PyroKitTexture* texture = nullptr;
    uint32_t source = 0, destination = 0;
    uint32_t firstQuad = 0;
    std::vector<PyroKitVertex> vertices;  // four per quad
  };
  // Memory-backed vertex buffer that notices unbalanced locking. The counter moves even when a
  // call fails, so a second Lock returns -1 and leaves it at 2, and one Unlock does not bring it
  // back to 0. RenderQuads then reports the imbalance.
  class Buffer final : public PyroKitVertexBuffer {
   public:
    explicit Buffer(uint32_t capacity) : bytes(capacity * sizeof(PyroKitVertex)) {}
    int32_t Lock() override { return locked++ == 0 ? 0 : -1; }
    int32_t Unlock() override { return locked-- == 1 ? 0 : -1; }
    uint8_t* GetData() override { return bytes.data(); }
    uint32_t Capacity() const override {
      return static_cast<uint32_t>(bytes.size() / sizeof(PyroKitVertex));
    }
    std::vector<uint8_t> bytes;
    int locked = 0;
  };
  class Texture final : public PyroKitTexture {
   public:
    // The count goes up in Made and down in the destructor, so textures are to be created through
    // Made for liveTextures to stay right.
    Texture(RecordingKitDevice* device, std::string what) : device(device), what(std::move(what)) {}
    ~Texture() override { --device->liveTextures; }
    RecordingKitDevice* device;
    std::string what;  // "bitmap WxH" or the loaded name
  };

  // May be set below the size the kit asks for, before the buffer is made, to force small batches:
  // 8 vertices hold two quads.
  uint32_t bufferVertices = kPyroKitBatchVertices;  // what new buffers hold
  // Affects CreateTexture only; LoadTexture goes by knownImages.
  bool failTextures = false;
  std::vector<std::string> knownImages;  // names LoadTexture finds
  std::vector<std::string> loadRequests;
  // Not owned: the kit holds the textures, so entries dangle once it frees them. Use liveTextures
  // to ask how many remain.
  std::vector<Texture*> textures;  // every texture made, in order
  int liveTextures = 0;
  int buffersMade = 0;
  // Starts at a value no test expects, so a draw made before any SetBlendMode stands out.
  uint32_t source = 99, destination = 99;
  PyroKitTexture* current = nullptr;
  std::vector<Draw> draws;

  int32_t SetBlendMode(uint32_t s, uint32_t d) override {
    source = s;
    destination = d;
    return 0;
  }
  int32_t CreateVertexBuffer(std::unique_ptr<PyroKitVertexBuffer>* out, uint32_t vertices,
                             uint32_t vertexBytes) override {
    // The request is checked against the kit's own constants, while the buffer handed out has
    // bufferVertices, so the kit has to go by Capacity() and not by what it asked for.
    EXPECT_EQ(vertices, kPyroKitBatchVertices);
    EXPECT_EQ(vertexBytes, 24u);
    ++buffersMade;
    *out = std::make_unique<Buffer>(bufferVertices);
    return 0;
  }
  int32_t CreateBitmap(std::unique_ptr<PyroKitBitmap>* out, const uint32_t* pixels, int32_t w,
                       int32_t h, int32_t reserved) override {
    *out = std::make_unique<PyroKitBitmap>(pixels, w, h, reserved);
    return 0;
  }
  int32_t CreateTexture(std::unique_ptr<PyroKitTexture>* out, const PyroKitBitmap& bitmap,
                        uint32_t) override {
    if (failTextures) return -1;
    // The kit's pixels must be readable during the call.
    uint32_t maxAlpha = 0;
    // Reads every pixel, and requires at least one with a nonzero alpha in the top byte, so a
    // wholly invisible sprite fails.
    for (int32_t i = 0; i < bitmap.width * bitmap.height; ++i)
      maxAlpha = std::max(maxAlpha, bitmap.pixels[i] >> 24);
    EXPECT_GT(maxAlpha, 0u);
    return Made(out,
                "bitmap " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height));
  }
  int32_t LoadTexture(std::unique_ptr<PyroKitTexture>* out, const std::string& name) override {
    // Recorded before the lookup, so requests for missing images are listed too.
    loadRequests.push_back(name);
    if (std::find(knownImages.begin(), knownImages.end(), name) == knownImages.end()) return -1;
    return Made(out, name);
  }
  int32_t SetTexture(uint32_t, PyroKitTexture* texture) override {
    current = texture;
    return 0;
  }
  // `first` and `count` are in quads of four vertices. The buffer has to be unlocked by now and
  // the range has to fit its capacity; the copy relies on kPyroKitQuadBytes being the size of four
  // vertices.
  int32_t RenderQuads(PyroKitVertexBuffer* buffer, uint32_t first, uint32_t count) override {
    auto* b = static_cast<Buffer*>(buffer);
    EXPECT_EQ(b->locked, 0);
    EXPECT_LE((first + count) * 4, b->Capacity());
    Draw draw{current, source, destination, first, {}};
    draw.vertices.resize(count * 4);
    std::memcpy(draw.vertices.data(), b->bytes.data() + first * kPyroKitQuadBytes,
                count * kPyroKitQuadBytes);
    draws.push_back(std::move(draw));
    return 0;
  }

  // Quad centres of every draw since the last call.
  std::vector<std::pair<float, float>> TakeCentres() {
    // The mean of a rectangle's four corners is its centre whatever its size or rotation, so
    // positions can be compared without regard to either. Corners at x 25, 35, 35, 25 give 30.
    std::vector<std::pair<float, float>> centres;
    for (const Draw& d : draws) {
      for (size_t q = 0; q + 4 <= d.vertices.size(); q += 4) {
        float x = 0, y = 0;
        for (size_t i = 0; i < 4; ++i) {
          x += d.vertices[q + i].x / 4;
          y += d.vertices[q + i].y / 4;
        }
        centres.emplace_back(x, y);
      }
    }
    // Emptied so that the next call returns only what was drawn after this one.
    draws.clear();
    return centres;
  }

 private:
  // Shared end of both ways to make a texture. The bare pointer is noted before ownership moves to
  // the caller.
  int32_t Made(std::unique_ptr<PyroKitTexture>* out, std::string what) {
    auto texture = std::make_unique<Texture>(this, std::move(what));
    textures.push_back(texture.get());
    ++liveTextures;
    *out = std::move(texture);
    return 0;
  }
};

// An effect file in memory. `seekable` false makes it a stream that cannot
// tell its size; `claimedSize` makes it lie about its size.
class MemoryFileIO final : public PyroKitFileIO {
 public:
  explicit MemoryFileIO(std::string bytes, bool seekable = true, int64_t claimedSize = -1)
      : bytes_(std::move(bytes)), seekable_(seekable), claimedSize_(claimedSize) {}
  uint32_t Read(void* buffer, uint32_t count) override {
    // Reads past the end are cut short, and return 0 once nothing is left.
    const size_t n = std::min<size_t>(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<uint32_t>(n);
  }
  bool Seek(int64_t offset, Origin origin) override {
    if (!seekable_) return false;
    const int64_t size = static_cast<int64_t>(bytes_.size());
    // An offset from the end counts backwards, so 0 is the end itself. A target outside the data
    // is refused and leaves the position as it was.
    const int64_t to = origin == kBegin     ? offset
                       : origin == kCurrent ? position_ + offset
                                            : size - offset;
    if (to < 0 || to > size) return false;
    position_ = static_cast<size_t>(to);
    atEnd_ = origin == kEnd;
    return true;
  }
  int64_t Tell() override {
    // The false size shows only after a seek to the end, where a caller would measure the file.
    // Any later successful seek to another origin makes Tell honest again; reading does not.
    return atEnd_ && claimedSize_ >= 0 ? claimedSize_ : static_cast<int64_t>(position_);
  }

 private:
  std::string bytes_;
  size_t position_ = 0;
  bool seekable_;
  int64_t claimedSize_;
  bool atEnd_ = false;
};

// A raw string, so the backslash in the texture path is literal. The second emitter mixes upper
// and lower case in its header, key and value, and Glow's life range is given high first, to show
// that both are accepted.
constexpr const char* kFullEffect = R"(; every key once
[effect]
name = Sparkles
version = 1

[emitter Glow]
start = 0.25
duration = 1.5
rate = 40
burst = 12
life = 1.2, 0.6
speed = 40, 90
angle = -90, 60
gravity = 0, 120
size = 0:4 0.25:24 1:0
colour = 0:FFFFFFFF 0.5:80FF00 1:00FF8000
spin = -180, 180
rotation = 0, 360
shape = rect 40 10
blend = additive
follow = yes
sprite = star 16

[EMITTER Sparks]
Duration = Infinite
texture = fx\spark.png
blend = 8, 0
)";

// A library attached to a recording device. The device is declared first so that it is destroyed
// last, after the library and file whose textures count themselves out on it.
struct Kit {
  Kit() : library(CreatePyroKitLibrary(kPyroKitVersion, 2)) {
    // A fixed seed makes random births repeat from run to run; a test may set another before
    // making emitters.
    library->SetSeed(7);
    library->AttachDevice(&device, 0);
  }
  std::unique_ptr<PyroKitFile> Load(const std::string& text) {
    // The reader is gone when this returns, so the loaded file cannot depend on it afterwards.
    MemoryFileIO reader(text);
    return library->LoadEffect(reader, "test.fx");
  }
  // One emitter of a one-emitter effect whose emitter section holds `keys`.
  std::unique_ptr<PyroKitEmitter> Emitter(const std::string& keys) {
    // Replaces the file of an earlier call while that call's emitter may still be in use, which
    // works because emitters outlive their file.
    file = Load("[effect]\n[emitter e]\n" + keys);
    EXPECT_NE(file, nullptr) << keys;
    if (!file) return nullptr;
    auto emitter = file->CreateEmitter(file->GetEmitterInfo(0)->Id());
    emitter->Restart();
    return emitter;
  }
  RecordingKitDevice device;
  std::unique_ptr<PyroKitLibrary> library;
  std::unique_ptr<PyroKitFile> file;
};

// Moves an emitter to time `t` by a step of `dt` that ends with the effect at (x, y). `t` is the
// time after the step, not before it. With `emit` false, live particles go on ageing but none are
// born.
void Step(PyroKitEmitter& e, float t, float dt, float x = 0, float y = 0, bool emit = true) {
  e.Prepare(t, dt);
  e.Advance(t, dt, x, y, 0.0f, emit);
}

TEST(ParticleKitFormat, ReadsEveryKeyAndKeepsEmittersInFileOrder) {
  PyroKitEffectInfo effect;
  PyroKitParseError error;
  ASSERT_TRUE(ParsePyroKitEffect(kFullEffect, &effect, &error)) << error.message;
  EXPECT_EQ(effect.name, "Sparkles");
  ASSERT_EQ(effect.emitters.size(), 2u);
  const PyroKitEmitterInfo& g = effect.emitters[0];
  EXPECT_EQ(g.name, "Glow");
  EXPECT_EQ(g.id, 0u);
  EXPECT_EQ(g.start, 0.25);
  EXPECT_EQ(g.duration, 1.5);
  EXPECT_FALSE(g.infinite);
  EXPECT_EQ(g.rate, 40);
  EXPECT_EQ(g.burst, 12);
  EXPECT_EQ(g.life.low, 0.6);  // a range given high first
  EXPECT_EQ(g.life.high, 1.2);
  EXPECT_EQ(g.speed.high, 90);
  // Unlike life or speed, the pair for angle is not a low and high: the first number is the
  // direction and the second the spread.
  EXPECT_EQ(g.angle, -90);
  EXPECT_EQ(g.spread, 60);
  EXPECT_EQ(g.gravityY, 120);
  ASSERT_EQ(g.size.size(), 3u);
  EXPECT_EQ(g.size[1].time, 0.25f);
  EXPECT_EQ(g.size[1].size, 24.0f);
  ASSERT_EQ(g.colour.size(), 3u);
  EXPECT_EQ(g.colour[1].argb, 0xFF80FF00u);  // RRGGBB is opaque
  // Eight digits put alpha first, so 00FF8000 is a fully transparent orange, while the six digits
  // of 80FF00 above get alpha FF.
  EXPECT_EQ(g.colour[2].argb, 0x00FF8000u);
  EXPECT_EQ(g.spin.low, -180);
  EXPECT_EQ(g.rotation.high, 360);
  EXPECT_EQ(g.shape, PyroKitShape::Rect);
  EXPECT_EQ(g.shapeWidth, 40);
  EXPECT_EQ(g.shapeHeight, 10);
  EXPECT_EQ(g.blendSource, 4u);
  EXPECT_EQ(g.blendDestination, 1u);
  EXPECT_TRUE(g.follow);
  EXPECT_EQ(g.sprite, PyroKitSprite::Star);
  EXPECT_EQ(g.spriteSide, 16);
  const PyroKitEmitterInfo& s = effect.emitters[1];
  EXPECT_EQ(s.name, "Sparks");
  EXPECT_EQ(s.id, 1u);
  EXPECT_TRUE(s.infinite);
  EXPECT_EQ(s.texture, "fx\\spark.png");
  EXPECT_EQ(s.blendSource, 8u);
  EXPECT_EQ(s.blendDestination, 0u);
  EXPECT_EQ(s.blendSource, 8u);
  // Defaults: normal blending, a white dot.
  EXPECT_TRUE(ParsePyroKitEffect("\xEF\xBB\xBF[effect]\r\n[emitter a]\r\n", &effect, &error));
  // The text begins with a UTF-8 byte order mark and ends its lines with CR LF; both have to be
  // accepted. `effect` still held Glow at index 0, so these values also show that a new parse
  // replaces the old result.
  EXPECT_EQ(effect.emitters[0].blendSource, 4u);
  EXPECT_EQ(effect.emitters[0].blendDestination, 5u);
  EXPECT_EQ(effect.emitters[0].sprite, PyroKitSprite::Dot);
}

TEST(ParticleKitFormat, MalformedFilesFailNamingTheLine) {
  struct Case {
    std::string text;
    int line;
  };
  const std::string head = "[effect]\n[emitter e]\n";  // keys below are on line 3
  std::string tooMany = "[effect]\n";
  // The `<=` makes one emitter more than allowed. Header i stands on line i + 2, so the first one
  // over the limit, i = kPyroKitMaxEmitters, is on line kPyroKitMaxEmitters + 2.
  for (size_t i = 0; i <= kPyroKitMaxEmitters; ++i)
    tooMany += "[emitter " + std::to_string(i) + "]\n";
  const Case cases[] = {
      {"", 0},
      {"[effect]\n", 0},               // no emitter
      {"rate = 1\n[effect]\n", 1},     // key before any section
      {"[emitter e]\n[effect]\n", 1},  // effect section must come first
      {"[effect]\n[effect]\n", 2},
      {"[effect]\n[emitter e\n", 2},  // cut inside a header
      {"[effect]\n[emitters]\n", 2},
      {"[effect]\n[emitter e]\n[emitter E]\n", 3},  // names are matched without case
      {"[effect]\nversion = 2\n", 2},
      {head + "rate 5\n", 3},
      {head + "colour_ = FFFFFF\n", 3},
      {head + "rate = 5\nRATE = 6\n", 4},
      {head + "rate = 1.5x\n", 3},
      {head + "rate = nan\n", 3},
      {head + "rate = 1e400\n", 3},
      {head + "rate = -1\n", 3},
      {head + "burst = 2.5\n", 3},
      {head + "burst = 5000\n", 3},
      {head + "life = 0\n", 3},
      {head + "life = 1, 2, 3\n", 3},
      {head + "gravity = 5\n", 3},
      {head + "size = 0:4 0.5\n", 3},      // a key without its time
      {head + "size = 0.5:4 0.2:8\n", 3},  // times go backwards
      {head + "size = 1.5:4\n", 3},
      {head + "colour = 0:FFFF\n", 3},  // cut inside a colour
      {head + "colour = 0:GGFFFFFF\n", 3},
      {head + "shape = circle\n", 3},
      {head + "shape = blob 3\n", 3},
      {head + "blend = 4, 13\n", 3},
      {head + "blend = sometimes\n", 3},
      {head + "follow = maybe\n", 3},
      {head + "sprite = star 0\n", 3},
      {head + "sprite = star 300\n", 3},
      {head + "sprite = star\ntexture = a.png\n", 4},
      {head + "texture = ..\\..\\secret.png\n", 3},
      {head + "texture = /etc/passwd\n", 3},
      {head + "texture = c:\\x.png\n", 3},
      {head + "rate = 1\x01\n", 3},
      {head + std::string("rate = 1\0\n", 10), 3},  // binary data
      {tooMany, static_cast<int>(kPyroKitMaxEmitters) + 2},
  };
  for (const Case& c : cases) {
    PyroKitEffectInfo effect;
    // Filled beforehand so that the last check proves a failed parse clears the result instead of
    // leaving old data.
    effect.name = "stale";
    PyroKitParseError error;
    EXPECT_FALSE(ParsePyroKitEffect(c.text, &effect, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text << " -> " << error.message;
    EXPECT_FALSE(error.message.empty());
    EXPECT_TRUE(effect.emitters.empty() && effect.name.empty());
  }
}

TEST(ParticleKitLoad, TruncatedCorruptedAndUnreadableFilesFailCleanly) {
  Kit kit;
  const std::string full = kFullEffect;
  ASSERT_NE(kit.Load(full), nullptr);
  // Every cut either fails or gives a file whose emitters run and draw.
  int loaded = 0;
  // Tries every proper prefix of the text, so cuts fall inside headers, keys, numbers and colours
  // alike.
  for (size_t n = 0; n < full.size(); ++n) {
    auto file = kit.Load(full.substr(0, n));
    if (!file) continue;
    ++loaded;
    for (int32_t i = 0; i < file->EmitterCount(); ++i) {
      auto e = file->CreateEmitter(file->GetEmitterInfo(i)->Id());
      Step(*e, 0.5f, 0.5f);
      e->Render();
    }
  }
  // Without this, the loop would pass even if every cut were refused and no emitter ever ran.
  EXPECT_GT(loaded, 0);
  // A stray byte of binary data anywhere fails the whole file.
  for (size_t at = 0; at < full.size(); at += 7) {
    // Positions 0, 7 and 14 lie in the opening comment line, so a control byte is refused there as
    // well, not only in keys and values.
    std::string corrupt = full;
    corrupt[at] = '\x02';
    EXPECT_EQ(kit.Load(corrupt), nullptr) << at;
  }
  MemoryFileIO unopened("");
  EXPECT_EQ(kit.library->LoadEffect(unopened), nullptr);
  // Too large, whether the reader knows its size, lies about it or cannot tell.
  const std::string huge = full + std::string(kPyroKitMaxFileBytes, ';');
  // The padding follows a line end and starts with a semicolon, so it is one long comment and size
  // is the only reason to refuse it. `lying` claims 10 bytes, which means the limit has to hold
  // for the bytes really read; `stream` refuses every seek.
  MemoryFileIO sized(huge), lying(huge, true, 10), stream(huge, false);
  EXPECT_EQ(kit.library->LoadEffect(sized), nullptr);
  EXPECT_EQ(kit.library->LoadEffect(lying), nullptr);
  EXPECT_EQ(kit.library->LoadEffect(stream), nullptr);
  MemoryFileIO smallStream(full, false);
  // An unknown size alone is no reason to fail.
  EXPECT_NE(kit.library->LoadEffect(smallStream), nullptr);
}

TEST(ParticleKitLibrary, InertWithoutTheKitOrForAnotherVersion) {
  EXPECT_EQ(CreatePyroKitLibrary(kPyroKitVersion + 1, 2), nullptr);
  // This switch is global to the process, so it has to be turned on again below or later tests
  // would get no library.
  SetPyroKitAvailable(false);
  EXPECT_FALSE(PyroKitAvailable());
  EXPECT_EQ(CreatePyroKitLibrary(kPyroKitVersion, 2), nullptr);
  SetPyroKitAvailable(true);
  EXPECT_NE(CreatePyroKitLibrary(kPyroKitVersion, 2), nullptr);
}

TEST(ParticleKitFile, EmittersByIndexAndId) {
  Kit kit;
  auto file = kit.Load(kFullEffect);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Name(), "Sparkles");
  ASSERT_EQ(file->EmitterCount(), 2);
  EXPECT_EQ(file->GetEmitterInfo(1)->Name(), "Sparks");
  EXPECT_EQ(file->GetEmitterInfo(-1), nullptr);
  EXPECT_EQ(file->GetEmitterInfo(2), nullptr);
  EXPECT_EQ(file->CreateEmitter(2), nullptr);
  auto e = file->CreateEmitter(file->GetEmitterInfo(1)->Id());
  ASSERT_NE(e, nullptr);
  // Compares addresses: the emitter refers to the file's own info object, not a copy.
  EXPECT_EQ(&e->Info(), file->GetEmitterInfo(1));
}

TEST(ParticleKitEmitter, BurstGivesItsCountAtStart) {
  Kit kit;
  auto e = kit.Emitter("start = 0.5\nduration = 0\nburst = 10\nlife = 1\n");
  Step(*e, 0.25f, 0.25f);
  EXPECT_EQ(e->LiveParticles(), 0u);
  EXPECT_FALSE(e->Finished());  // its emission is still ahead
  Step(*e, 0.5f, 0.25f);
  EXPECT_EQ(e->LiveParticles(), 10u);
  Step(*e, 0.75f, 0.25f);
  EXPECT_EQ(e->LiveParticles(), 10u);  // a burst comes once per cycle
  e->Render();
  EXPECT_EQ(kit.device.TakeCentres().size(), 10u);
}

// Rate 8 per second for 1 s: births at 0.125, 0.25, ... 1.0 s, each living
// 0.25 s, stepped by 0.125 s.
TEST(ParticleKitEmitter, LifeAndFinishedTiming) {
  Kit kit;
  auto e = kit.Emitter("duration = 1\nrate = 8\nlife = 0.25\n");
  struct Expect {
    float t;
    size_t live;
    bool finished;
  };
  // At 0.5 s the births of 0.375 and 0.5 are alive, while the one of 0.25 has just reached its
  // full life of 0.25 and is gone. The last birth, at 1.0, dies at 1.25, and only then is the
  // emitter finished, although emission ended at 1.0.
  const Expect expected[] = {{0.0f, 0, false}, {0.125f, 1, false}, {0.25f, 2, false},
                             {0.5f, 2, false}, {1.0f, 2, false},   {1.125f, 1, false},
                             {1.25f, 0, true}, {1.375f, 0, true}};
  float t = 0.0f;
  for (const Expect& x : expected) {
    // Multiples of 0.125 are exact in a float, so `t` lands precisely on each expected time.
    while (t < x.t) {
      t += 0.125f;
      Step(*e, t, 0.125f);
    }
    // The loop does not run for time 0, so that row needs a step of zero length.
    if (x.t == 0.0f) Step(*e, 0.0f, 0.0f);
    EXPECT_EQ(e->LiveParticles(), x.live) << "t " << x.t;
    EXPECT_EQ(e->Finished(), x.finished) << "t " << x.t;
  }
}

TEST(ParticleKitEmitter, EmitOffLetsLiveParticlesDie) {
  Kit kit;
  auto e = kit.Emitter("duration = infinite\nrate = 10\nlife = 1\n");
  float t = 0.0f;
  // Five seconds at 10 births a second with a life of one second leave about ten alive; the check
  // below allows for rounding at the edges.
  for (int i = 0; i < 40; ++i) Step(*e, t += 0.125f, 0.125f);
  EXPECT_FALSE(e->Finished());  // an infinite emitter runs on while it may emit
  const size_t live = e->LiveParticles();
  EXPECT_GE(live, 9u);
  size_t last = live;
  int steps = 0;
  // The cap on steps ends the loop even if the emitter never finishes.
  while (!e->Finished() && steps < 20) {
    Step(*e, t += 0.125f, 0.125f, 0, 0, false);
    EXPECT_LE(e->LiveParticles(), last);  // nothing new is born
    last = e->LiveParticles();
    ++steps;
  }
  EXPECT_TRUE(e->Finished());
  EXPECT_EQ(steps, 8);  // the youngest lived out its second
  // Emitting again later does not bring back the births skipped meanwhile.
  Step(*e, t += 0.125f, 0.125f);
  // One step of 0.125 s at rate 10 has room for one or two births, whereas catching up on the
  // second without emission would give about ten.
  EXPECT_LE(e->LiveParticles(), 2u);
}

TEST(ParticleKitEmitter, SmallerTimeRearmsTheEmissionAndRestartClears) {
  Kit kit;
  auto e = kit.Emitter("duration = 0\nburst = 3\nlife = 0.25\n");
  // A zero-length step at time 0 is enough to release the burst.
  Step(*e, 0.0f, 0.0f);
  EXPECT_EQ(e->LiveParticles(), 3u);
  Step(*e, 0.5f, 0.5f);
  EXPECT_TRUE(e->Finished());
  Step(*e, 0.0f, 0.125f);  // the effect loops: its time starts again
  EXPECT_EQ(e->LiveParticles(), 3u);
  EXPECT_FALSE(e->Finished());
  e->Advance(0.5f, 0.5f, 0, 0, 0, true);
  // Time falls from 0.5 to 0.125, which starts a new cycle. The old burst is dead by then, and the
  // new one is 0.125 s old out of 0.25, so exactly three are alive.
  e->Advance(0.125f, 0.125f, 0, 0, 0, true);  // also without Prepare
  EXPECT_EQ(e->LiveParticles(), 3u);
  e->Restart();
  EXPECT_EQ(e->LiveParticles(), 0u);
  EXPECT_FALSE(e->Finished());
}

TEST(ParticleKitEmitter, OffsetMovesLiveParticlesWhenDrawn) {
  Kit kit;
  auto e = kit.Emitter("duration = 0\nburst = 5\nlife = 2\nspeed = 10, 50\nshape = circle 20\n");
  Step(*e, 0.0f, 0.0f, 100, 200);
  Step(*e, 0.5f, 0.5f, 100, 200);
  e->Render();
  const auto before = kit.device.TakeCentres();
  // No Advance follows, so the shift has to take effect in Render itself. Both draws list the
  // particles in the same order, which lets them be compared one by one.
  e->SetOffset(10, -5, 0);
  e->Render();
  const auto after = kit.device.TakeCentres();
  ASSERT_EQ(before.size(), 5u);
  ASSERT_EQ(after.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(after[i].first, before[i].first + 10, 1e-3);
    EXPECT_NEAR(after[i].second, before[i].second - 5, 1e-3);
  }
}

// The effect moves right at 100 pixels per second; still particles are born
// 8 times a second.
TEST(ParticleKitEmitter, WorldParticlesTrailWhileFollowingOnesMoveAlong) {
  Kit kit;
  const std::string still = "duration = infinite\nrate = 8\nlife = 10\nsize = 4\n";
  auto world = kit.Emitter(still);
  auto follow = kit.Emitter(still + "follow = yes\n");
  float t = 0.0f;
  for (int i = 0; i < 8; ++i) {
    t += 0.125f;
    // Birth i falls on the end of step i + 1, when the effect is at 100 * 0.125 * (i + 1) = 12.5 *
    // (i + 1). The trail is drawn oldest first.
    Step(*world, t, 0.125f, 100 * t, 50);
    Step(*follow, t, 0.125f, 100 * t, 50);
  }
  world->Render();
  auto trail = kit.device.TakeCentres();
  ASSERT_EQ(trail.size(), 8u);
  for (size_t i = 0; i < trail.size(); ++i) {
    EXPECT_NEAR(trail[i].first, 12.5f * static_cast<float>(i + 1), 1e-3);  // where it was born
    EXPECT_NEAR(trail[i].second, 50, 1e-3);
  }
  follow->Render();
  for (const auto& c : kit.device.TakeCentres()) EXPECT_NEAR(c.first, 100, 1e-3);
  // A step's births spread along the path the effect took during the step.
  auto late = kit.Emitter("duration = infinite\nrate = 4\nlife = 10\n");
  // Places the effect at x 0 before the long step, giving the path its starting point. Births at
  // 0.25, 0.5, 0.75 and 1.0 s then fall at 100, 200, 300 and 400.
  Step(*late, 0.0f, 0.0f, 0, 0);
  Step(*late, 1.0f, 1.0f, 400, 0);
  late->Render();
  const auto spread = kit.device.TakeCentres();
  ASSERT_EQ(spread.size(), 4u);
  EXPECT_NEAR(spread[0].first, 100, 1e-3);
  EXPECT_NEAR(spread[3].first, 400, 1e-3);
}

TEST(ParticleKitEmitter, FixedSeedGivesTheSameParticles) {
  // Each run builds a new kit, so no random state carries over, and the seed is set before the
  // emitter exists.
  auto run = [](uint64_t seed) {
    Kit kit;
    kit.library->SetSeed(seed);
    auto e = kit.Emitter("duration = 0\nburst = 20\nlife = 1, 2\nspeed = 10, 90\nshape = ring 8\n");
    Step(*e, 0.0f, 0.0f);
    Step(*e, 0.5f, 0.5f);
    e->Render();
    return kit.device.TakeCentres();
  };
  EXPECT_EQ(run(42), run(42));
  EXPECT_NE(run(42), run(43));
}

TEST(ParticleKitRender, QuadsBlendTexturesAndBatches) {
  Kit kit;
  // Set before anything is drawn, as the buffer's capacity is fixed when it is made. Five quads
  // then come out as draws of 2, 2 and 1.
  kit.device.bufferVertices = 8;  // two quads a batch
  auto file = kit.Load(
      "[effect]\n"
      "[emitter a]\nduration = 0\nburst = 5\nsize = 10\ncolour = 80FF0000\nblend = additive\n"
      "[emitter b]\nduration = 0\nburst = 1\nsprite = dot 32\n"
      "[emitter c]\nduration = 0\nburst = 1\ntexture = fx/missing.png\n"
      "[emitter d]\nduration = 0\nburst = 1\ntexture = fx/found.png\n");
  ASSERT_NE(file, nullptr);
  kit.device.knownImages = {"fx/found.png"};
  // Success is reported even though one image is missing, since that emitter gets a dot instead.
  EXPECT_EQ(file->CreateTextures(), 0);
  // One texture per distinct image: a and b share their dot; the missing
  // image falls back to a dot of its own.
  ASSERT_EQ(kit.device.textures.size(), 3u);
  EXPECT_EQ(kit.device.textures[0]->what, "bitmap 32x32");
  EXPECT_EQ(kit.device.loadRequests, (std::vector<std::string>{"fx/missing.png", "fx/found.png"}));

  std::vector<std::unique_ptr<PyroKitEmitter>> emitters;
  for (uint32_t id = 0; id < 4; ++id) {
    emitters.push_back(file->CreateEmitter(id));
    Step(*emitters.back(), 0.0f, 0.0f, 30, 40);
    emitters.back()->Render();
  }
  const auto& draws = kit.device.draws;
  ASSERT_EQ(draws.size(), 6u);  // 2 + 2 + 1 quads, then b, c, d
  EXPECT_EQ(draws[0].vertices.size(), 8u);
  EXPECT_EQ(draws[2].vertices.size(), 4u);
  EXPECT_EQ(draws[0].source, 4u);
  EXPECT_EQ(draws[0].destination, 1u);
  // Emitter b blends normally, yet the next check shows it using the same texture as the additive
  // a: blending is no part of what tells textures apart.
  EXPECT_EQ(draws[3].destination, 5u);
  EXPECT_EQ(draws[0].texture, draws[3].texture);
  EXPECT_EQ(static_cast<const RecordingKitDevice::Texture*>(draws[4].texture)->what,
            "bitmap 32x32");
  EXPECT_EQ(static_cast<const RecordingKitDevice::Texture*>(draws[5].texture)->what,
            "fx/found.png");
  // All four emitters draw through a single vertex buffer.
  EXPECT_EQ(kit.device.buffersMade, 1);
  // Corners round the quad from the top-left, with their u, v.
  const PyroKitVertex* v = draws[0].vertices.data();
  // A quad of size 10 centred on (30, 40) spans x 25 to 35 and y 35 to 45.
  const float expect[4][4] = {{25, 35, 0, 0}, {35, 35, 1, 0}, {35, 45, 1, 1}, {25, 45, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, expect[i][0]);
    EXPECT_FLOAT_EQ(v[i].y, expect[i][1]);
    EXPECT_EQ(v[i].u, expect[i][2]);
    EXPECT_EQ(v[i].v, expect[i][3]);
    EXPECT_EQ(v[i].argb, 0x80FF0000u);
    EXPECT_EQ(v[i].z, 0.0f);
  }
  // The emitters are still alive here, and they must not keep the textures alive.
  file->DestroyTextures();
  EXPECT_EQ(kit.device.liveTextures, 0);
}

TEST(ParticleKitRender, WithoutDeviceOrTextureNothingIsDrawn) {
  auto library = CreatePyroKitLibrary(kPyroKitVersion, 2);
  MemoryFileIO reader("[effect]\n[emitter a]\nduration = 0\nburst = 2\n");
  auto file = library->LoadEffect(reader);
  ASSERT_NE(file, nullptr);
  auto e = file->CreateEmitter(0);
  Step(*e, 0.0f, 0.0f);
  e->Render();  // no device yet
  RecordingKitDevice device;
  device.failTextures = true;
  library->AttachDevice(&device, 0);
  // Nonzero because the one dot this effect needs could not be made; Render then has to skip
  // drawing.
  EXPECT_EQ(file->CreateTextures(), 1);
  e->Render();
  EXPECT_TRUE(device.draws.empty());
  // A new device gets its own textures; emitters outlive their file and library.
  RecordingKitDevice other;
  library->AttachDevice(&other, 0);
  file.reset();
  library.reset();
  // CreateTextures was not called for this device, so the emitter gets its texture made while
  // drawing, with its file and library already released.
  e->Render();
  EXPECT_EQ(other.draws.size(), 1u);
  EXPECT_EQ(other.liveTextures, 1);
  // The emitter was the last holder of the texture. It has to go before `other`, which is declared
  // later and so destroyed earlier, because the texture's destructor writes to its device.
  e.reset();
  EXPECT_EQ(other.liveTextures, 0);
}

}  // namespace
