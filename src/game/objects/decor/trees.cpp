/*
 * Loads, steps and draws three kinds of map scenery: trees that react to the fog, reflections at a
 * set opacity and a tree carrying a particle effect. For a fog-aware tree, either loader reads the
 * fields and ends in SetUp, then AfterLoad puts it in the state the fog calls for. From then on
 * Update watches the fog and the removal, while Animate moves the looks and the sway. Draw turns
 * that state into one quad per look, tinted by CurrentColours.
 */
#include "game/objects/decor/trees.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event.h"
#include "game/rules/random.h"

namespace Map {

namespace {

// The colour keys and their place in the record: leaves live, leaves dead,
// trunk live, trunk dead, each red, green, blue.
constexpr const char* kColourKeys[12] = {
    "LeavesLiveR", "LeavesLiveG", "LeavesLiveB", "LeavesDeadR", "LeavesDeadG", "LeavesDeadB",
    "TrunkLiveR",  "TrunkLiveG",  "TrunkLiveB",  "TrunkDeadR",  "TrunkDeadG",  "TrunkDeadB",
};

constexpr int32_t kLeaves = 0;
constexpr int32_t kTrunk = 1;

// Each channel is cut to its low byte, so 256 becomes 0 and -1 becomes 255 instead of spilling
// into the neighbouring channel.
uint32_t Opaque(int32_t r, int32_t g, int32_t b) {
  return 0xFF000000u | (static_cast<uint32_t>(r & 0xFF) << 16) |
         (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// Channel 0 is red, 1 green and 2 blue: for 0xFF204060 the shifts by 16, 8 and 0 give 0x20, 0x40
// and 0x60.
int32_t Channel(uint32_t colour, int32_t i) {
  return static_cast<int32_t>((colour >> (16 - 8 * i)) & 0xFF);
}

bool HasLook(const Core::cAnimation& look) {
  return look.GetNameId() != 0 || look.GetSprite() != nullptr;
}

// The blend from dead to live at d (0..1), shifted and held to 0..255.
uint32_t Blend(uint32_t dead, uint32_t live, float d, const int32_t shift[3], int32_t alpha) {
  uint32_t out = static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t from = Channel(dead, i);
    const int32_t to = Channel(live, i);
    // The shift is added after the blend, so it is the same at every d: from 100 to 200 at d =
    // 0.25 gives 125, and a shift of -10 makes that 115.
    const int32_t value =
        TruncToInt(static_cast<float>(to - from) * d + static_cast<float>(from)) + shift[i];
    out |= static_cast<uint32_t>(std::clamp(value, 0, 255)) << (16 - 8 * i);
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Tree

cTree::cTree() {
  SetFlag(kFlagClickable, false);
}

bool cTree::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  // A missing key reads as 0, not as the field's initial value: without RandomMax a tree gets no
  // colour shift, and a missing scale is turned into 1 by AfterLoad.
  const auto readInt = [&](const char* key) { return GetIniInt(file, section, key, 0); };
  int32_t c[12];
  for (int32_t i = 0; i < 12; ++i) c[i] = readInt(kColourKeys[i]);
  leavesLive = Opaque(c[0], c[1], c[2]);
  leavesDead = Opaque(c[3], c[4], c[5]);
  trunkLive = Opaque(c[6], c[7], c[8]);
  trunkDead = Opaque(c[9], c[10], c[11]);
  randomSeed = readInt("RandomSeed");
  randomMax = readInt("RandomMax");
  scaleRandomSeed = readInt("ScaleRandomSeed");
  scaleRandomMax = static_cast<float>(readInt("ScaleRandomMax"));
  ampl = GetIniFloat(file, section, "ampl", 0.0f);
  const int32_t period = readInt("period");
  phase = GetIniFloat(file, section, "phase", 0.0f);
  scale = GetIniFloat(file, section, "scale", 0.0f);
  deleteOutsideFog = readInt("DeleteOutsideFog") != 0;
  SetUp(period);
  return true;
}

bool cTree::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  int32_t c[12];
  // The twelve channels come in the order of kColourKeys, each as a full int. The reads here must
  // keep the order of the writes in SaveBinary.
  for (int32_t& value : c) value = reader.ReadInt();
  leavesLive = Opaque(c[0], c[1], c[2]);
  leavesDead = Opaque(c[3], c[4], c[5]);
  trunkLive = Opaque(c[6], c[7], c[8]);
  trunkDead = Opaque(c[9], c[10], c[11]);
  randomSeed = reader.ReadInt();
  randomMax = reader.ReadInt();
  scaleRandomSeed = reader.ReadInt();
  scaleRandomMax = static_cast<float>(reader.ReadInt());
  ampl = reader.ReadFloat();
  const int32_t period = reader.ReadInt();
  phase = reader.ReadFloat();
  scale = reader.ReadFloat();
  deleteOutsideFog = reader.ReadInt() != 0;
  SetUp(period);
  return reader.Ok();
}

void cTree::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  for (uint32_t colour : {leavesLive, leavesDead, trunkLive, trunkDead})
    for (int32_t i = 0; i < 3; ++i) writer.WriteInt(Channel(colour, i));
  writer.WriteInt(randomSeed);
  writer.WriteInt(randomMax);
  writer.WriteInt(scaleRandomSeed);
  writer.WriteInt(TruncToInt(scaleRandomMax));
  writer.WriteFloat(ampl);
  // The sway period has no field of its own; SetUp hands it to the ramp, and both savers read it
  // back from there.
  writer.WriteInt(sway.timer.period);
  writer.WriteFloat(phase);
  writer.WriteFloat(scale);
  writer.WriteInt(deleteOutsideFog ? 1 : 0);
}

void cTree::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  const char* section = GetTagName();
  const auto writeInt = [&](const char* key, int32_t value) {
    SetIniInt(file, section, key, value, false);
  };
  int32_t key = 0;
  for (uint32_t colour : {leavesLive, leavesDead, trunkLive, trunkDead})
    for (int32_t i = 0; i < 3; ++i) writeInt(kColourKeys[key++], Channel(colour, i));
  writeInt("RandomSeed", randomSeed);
  writeInt("RandomMax", randomMax);
  writeInt("ScaleRandomSeed", scaleRandomSeed);
  writeInt("ScaleRandomMax", TruncToInt(scaleRandomMax));
  SetIniFloat(file, section, "ampl", ampl, false);
  writeInt("period", sway.timer.period);
  SetIniFloat(file, section, "phase", phase, false);
  SetIniFloat(file, section, "scale", scale, false);
  writeInt("DeleteOutsideFog", deleteOutsideFog ? 1 : 0);
}

void cTree::SetUp(int32_t period) {
  for (int32_t slot : {kLeaves, kTrunk}) {
    Core::cAnimation& look = GetAnimation(slot);
    if (!HasLook(look)) continue;
    // Both looks begin at rest on their end, the living state. AfterLoad only has to reverse them
    // to show a dead tree at once, without playing anything.
    look.SetFlag(Core::cAnimation::StickOnEnd, true);
    look.Timer().SetFlags(cPeriodTimer::kHold | cPeriodTimer::kFinished, true);
  }
  // The colour blend follows the longer look, so it does not end before the other has played out;
  // on a tie the trunk leads.
  blendSlot =
      GetAnimation(kTrunk).GetPeriod() >= GetAnimation(kLeaves).GetPeriod() ? kTrunk : kLeaves;

  // A range whose modulo would be by 0 or overflow is held to one that
  // gives the same kind of look.
  randomMax = std::min(randomMax, kRandomMaxLimit);
  TreeRandom colours(randomSeed);
  // With randomMax 10, Next() % 20 - 10 gives -10 to 9. Red, green and blue are drawn in turn from
  // one seed, so a reloaded tree keeps its tint.
  for (int32_t& channel : shift)
    channel = randomMax <= 0 ? 0 : colours.Next() % (2 * randomMax) - randomMax;

  scaleRandomMax = std::clamp(scaleRandomMax, static_cast<float>(-kScaleRandomMaxLimit),
                              static_cast<float>(kScaleRandomMaxLimit));
  TreeRandom sizes(scaleRandomSeed);
  const int32_t n = TruncToInt(scaleRandomMax * 100.0f * 2.0f);
  // Drawn in steps of 0.01: with scaleRandomMax 1, n is 200 and the offset runs from -1.00 to
  // 0.99. A range of 0 must skip the modulo.
  sizeOffset = n == 0 ? 0.0f : static_cast<float>(sizes.Next() % n) * 0.01f - scaleRandomMax;

  // The ramp covers nearly a full turn of the sine, so the loop closes almost without a jump, and
  // trees with different phases sway out of step.
  sway.Start(period, phase, phase + kSwayTurn);
  sway.Restart();
}

void cTree::AfterLoad() {
  cObject::AfterLoad();
  if (scale == 0.0f) scale = 1.0f;
  const cFog* fog = GetFog();
  if (!GetMap() || !fog) return;
  // This is the starting state, not a change, so no event is sent. Without a map or fog, inFog
  // keeps its value and the tree stays alive.
  inFog = fog->IsPointFogged({RoundToInt(x_), RoundToInt(y_)});
  if (!inFog) return;
  sway.timer.Stop();
  for (int32_t slot : {kLeaves, kTrunk})
    GetAnimation(slot).SetFlag(Core::cAnimation::isReverse, true);
}

void cTree::RestartLooks(bool reverse) {
  for (int32_t slot : {kLeaves, kTrunk}) {
    Core::cAnimation& look = GetAnimation(slot);
    look.SetFlag(Core::cAnimation::isReverse, reverse);
    look.SetTime(0);
  }
}

bool cTree::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  Core::cAnimation& trunk = GetAnimation(kTrunk);
  // The base step does not move the trunk's look, so it is stepped and looped here; the returned
  // result is the base's alone.
  if (trunk.Timer().Update(dt) && trunk.HasFlag(Core::cAnimation::isLoop)) trunk.Timer().Restart();
  // Time is multiplied by the scale, so a tree of scale 2 moves its sway by 32 ms in a 16 ms step.
  sway.Update(RoundToInt(static_cast<float>(dt) * scale));
  return completed;
}

void cTree::TestFog() {
  const cFog* fog = GetFog();
  if (!fog) return;
  const bool fogged = fog->IsPointFogged({RoundToInt(x_), RoundToInt(y_)});
  // Only a change against inFog acts, so an uncovering is reported once and the looks are not
  // restarted on each step.
  if (!fogged && inFog) {
    inFog = false;
    // A vanishing tree keeps its dead look and its sway stays stopped while it fades. If fog
    // covers it again meanwhile, the timer still runs on to the removal.
    if (deleteOutsideFog) {
      vanishTimer.StartPeriod(kFadeMs);
    } else {
      sway.Restart();
      RestartLooks(false);
    }
    SendGameEvent(GameEvent(kEventTreeStateChanged));
  } else if (fogged && !inFog) {
    inFog = true;
    sway.timer.Stop();
    // Played backwards, the looks carry the colours from live back to dead, since the blend reads
    // the drawn frame.
    RestartLooks(true);
  }
}

bool cTree::Update(int32_t dt) {
  TestFog();
  // The timer is built finished, so it reports an end only after TestFog has started it. The base
  // step still runs after Delete, and the return value covers removal by either way.
  if (vanishTimer.Update(dt)) Delete();
  cObject::Update(dt);
  return IsDeleted();
}

void cTree::CurrentColours(uint32_t& leaves, uint32_t& trunk) const {
  int32_t alpha = 255;
  // A period of 0 means the vanishing never began; the test also guards the division. At 50 of 200
  // ms, 255 - 63 leaves 192.
  if (vanishTimer.period != 0)
    alpha = 255 - TruncToInt(static_cast<float>(vanishTimer.current) /
                             static_cast<float>(vanishTimer.period) * 255.0f);
  // The base's removal fade replaces the vanishing alpha, it does not multiply with it.
  if (fading_) alpha = TruncToInt((1.0f - fadeTimer_.GetProgress()) * 255.0f);
  const Core::cAnimation& blend = animations_[blendSlot];
  // A look without a period gives d = 0, the dead colours. Leaves and trunk share d and the shift,
  // so they change together.
  const float d = blend.GetPeriod() <= 0 ? 0.0f
                                         : static_cast<float>(blend.GetDrawFrame()) /
                                               static_cast<float>(blend.GetPeriod());
  leaves = Blend(leavesDead, leavesLive, d, shift, alpha);
  trunk = Blend(trunkDead, trunkLive, d, shift, alpha);
}

void cTree::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const float px = static_cast<float>(ClampedSum(RoundToInt(x_), context.dx));
  const float py = static_cast<float>(ClampedSum(RoundToInt(y_), context.dy));
  const float s = scale + sizeOffset;
  const FrameSize size = GetFrameSize();
  const float halfW = static_cast<float>(size.width / 2) * s;
  const float left = px - halfW;
  const float right = px + halfW;
  // The object's position is the middle of the tree's foot. A 100 x 200 frame at s = 1 reaches
  // from px - 50 to px + 50 and from py - 200 to py.
  const float top = py - static_cast<float>(size.height / 2) * s * 2.0f;
  // Only the two top corners get this offset, so the tree leans while its foot stays in place.
  // Multiplying by s keeps the lean in proportion to the size.
  const float offset = std::sin(sway.value) * ampl * s;

  uint32_t leaves = 0, trunk = 0;
  CurrentColours(leaves, trunk);
  const DrawState state = DrawState::Init(4, 4, 1, kBlendAlpha);
  const uint32_t specular[4] = {0, 0, 0, 0};
  // The trunk goes first so that the crown is blended over it. Both use the same corners, which
  // keeps them aligned as they sway.
  for (int32_t slot : {kTrunk, kLeaves}) {
    Core::cAnimation& look = GetAnimation(slot);
    CSprite* sprite = look.GetSprite();
    if (!sprite) continue;
    sprite->EnsureLoaded();
    const float sw = sprite->GetWidth();
    const float sh = sprite->GetHeight();
    FPoint p[4] = {{left + offset, top}, {right + offset, top}, {right, py}, {left, py}};
    // Swapping the left and right corners while the texture corners stay mirrors the picture; the
    // sway keeps its direction.
    if (isFlipX_) {
      p[0] = {right + offset, top};
      p[1] = {left + offset, top};
      p[2] = {left, py};
      p[3] = {right, py};
    }
    const FPoint q[4] = {{0, 0}, {sw, 0}, {sw, sh}, {0, sh}};
    const uint32_t colour = slot == kTrunk ? trunk : leaves;
    const uint32_t colours[4] = {colour, colour, colour, colour};
    grDrawSpriteQuad(state, p, sprite, q, colours, specular, look.GetDrawFrame());
  }
}

// ---------------------------------------------------------------------------
// Reflection

bool cReflection::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  alpha = GetIniInt(file, section, "Alpha", 0);
  return true;
}

bool cReflection::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  alpha = reader.ReadByte();
  return reader.Ok();
}

void cReflection::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  // The record holds a single byte, so the alpha is stored as it is drawn; the ini file keeps the
  // raw number.
  writer.WriteByte(static_cast<uint8_t>(DrawAlpha()));
}

void cReflection::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  SetIniInt(file, GetTagName(), "Alpha", alpha, false);
}

void cReflection::AfterLoad() {
  Core::cAnimation& look = GetAnimation(currentAnimation_);
  // The random start keeps reflections with the same look from moving in step. A look without a
  // period has no range to draw from and is left alone.
  if (look.GetPeriod() > 0) look.Timer().Start(Random::get(look.GetPeriod(), true));
}

int32_t cReflection::DrawAlpha() const {
  // 300 gives 255, while a negative value wraps: -56 gives 200.
  return alpha > 255 ? 255 : (alpha & 0xFF);
}

void cReflection::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const ScreenPoint at{ClampedSum(RoundToInt(x_), context.dx),
                       ClampedSum(RoundToInt(y_), context.dy)};
  GetAnimation(currentAnimation_)
      .DrawScaledXY(at, DrawAlpha(), context.scaleX * objectScale_, context.scaleY * objectScale_);
}

// ---------------------------------------------------------------------------
// Magic tree

cMagicTree::cMagicTree() : effect(std::make_unique<FxManager::cSimplePyro>("MagicTree")) {
  effect->Start();
}

// Defined here, where cSimplePyro is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
cMagicTree::~cMagicTree() = default;

bool cMagicTree::Animate(int32_t dt) {
  const bool completed = cObject::Animate(dt);
  // The effect follows the tree in the logic step (the draw changes
  // nothing).
  effect->SetPosition(x_, y_);
  effect->Update(static_cast<float>(dt));
  return completed;
}

void cMagicTree::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  // The tree is drawn first, so the particles appear over it.
  cObject::Draw(context);
  effect->Draw();
}

}  // namespace Map
