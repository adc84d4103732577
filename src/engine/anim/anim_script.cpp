/*
 * Loads composed animations from ini sections, runs one of them at a time on a shared timer, draws
 * its layers and fires its sounds. Load appends to flat lists of scripts and layers, and a layer
 * refers to its script by name id, so current_ decides which entries take part. Play looks the
 * script up among those already loaded, so Load comes first. Update then moves the timer, and
 * drawing and cues both derive a layer's frame from that timer's progress. Stop gives the sounds
 * back and empties the lists, and the destructor relies on it.
 */
#include "engine/anim/anim_script.h"

#include <string>

#include "engine/anim/anim_math.h"
#include "engine/anim/animation_manager.h"
#include "engine/anim/bezier.h"  // RoundToPoint
#include "engine/anim/game_services.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/ini_keys.h"
#include "engine/core/sound/sound_calls.h"

namespace {

constexpr int32_t kDefaultPeriod = 2000;
constexpr size_t kReserved = 10;

// The ini getters hand out a ring buffer; what is kept is copied.
std::string IniText(const char* file, const char* section, const char* key) {
  const char* value = GetIniString(file, section, key, "");
  // Building a std::string from null is undefined, so null becomes an empty text, which Load
  // treats like a missing key.
  return value ? value : "";
}

}  // namespace

const cAnimSoundCue& cAnimScriptEntry::Cue(int32_t index) const {
  static const cAnimSoundCue empty;
  if (index < 0 || index >= cueCount) return empty;
  return cues[static_cast<size_t>(index)];
}

cAnimScript::cAnimScript() {
  layers_.reserve(kReserved);
  scripts_.reserve(kReserved);
}

cAnimScript::~cAnimScript() {
  Stop();
}

void cAnimScript::Load(const char* file, const char* section) {
  if (!file || !*file || !FileExists(file) || !section || !*section) return;
  file_ = file;

  cAnimScriptEntry script;
  script.name = GetNameId(section);
  script.period = GetIniInt(file, section, "period", 0);
  if (script.period == 0) script.period = kDefaultPeriod;
  script.isCycle = GetIniInt(file, section, "isCycle", 0) != 0;
  const IntPair offset = IniReadIntPair(file, section, "x", "y");
  script.x = offset.x;
  script.y = offset.y;

  for (int i = 1; i <= kMaxLayers; ++i) {
    char key[12];
    IntToText(i, key);
    const std::string name = IniText(file, section, key);
    if (name.empty()) break;
    // Points into name, which lives until the end of this pass, so the getters' ring buffer cannot
    // overwrite it during the calls below.
    const char* at = name.c_str();
    cAnimScriptLayer layer;
    layer.script = script.name;
    layer.name = name;
    const std::string animName = IniText(file, at, "anim");
    // An unknown name leaves the animation empty, but the layer is still appended, so the layer
    // indexes used by the cues do not shift.
    if (const Core::cAnimation* anim = Core::GetAnimationManager()->Get(animName.c_str()))
      layer.anim.Assign(*anim);
    layer.x = GetIniInt(file, at, "x", 0);
    layer.y = GetIniInt(file, at, "y", 0);
    layer.xs = GetIniFloat(file, at, "xs", 0.0f);
    layer.ys = GetIniFloat(file, at, "ys", 0.0f);
    // Only a pair of zeros means unscaled: xs = 2 without ys keeps ys at 0.
    if (layer.xs == 0.0f && layer.ys == 0.0f) layer.xs = layer.ys = 1.0f;
    layer.timeMin = GetIniFloat(file, at, "timeMin", 0.0f);
    layer.timeMax = GetIniFloat(file, at, "timeMax", 0.0f);
    layer.layer = GetIniInt(file, at, "layer", 0);
    // Only the lowest bit counts here, unlike the script's own isCycle: a value of 2 makes a
    // script cyclic but not a layer.
    if (GetIniInt(file, at, "isCycle", 0) & 1) layer.flags |= cAnimScriptLayer::isCycle;
    layers_.push_back(std::move(layer));
  }

  script.sounds = IniText(file, section, "sounds");
  if (!script.sounds.empty()) {
    // Points into script.sounds, so it is valid only until the script is moved into the list
    // below.
    const char* at = script.sounds.c_str();
    for (int n = 0; n < cAnimScriptEntry::kMaxCues; ++n) {
      const std::string key = "sound" + std::to_string(n);
      const std::string sound = IniText(file, at, key.c_str());
      if (sound.empty()) break;
      cAnimSoundCue& cue = script.cues[static_cast<size_t>(script.cueCount++)];
      cue.sound = sndGetSound(sound.c_str(), kSoundGroupSounds);
      cue.anim = IniReadNumberedInt(file, at, "anim", n);
      cue.frame = IniReadNumberedInt(file, at, "frame", n);
      cue.num = IniReadNumberedInt(file, at, "num", n);
    }
  }
  scripts_.push_back(std::move(script));
}

bool cAnimScript::Play(int32_t period, const char* name) {
  if (!name || !*name) return false;
  // The name is taken over even when no such script is loaded; the timer then restarts with the
  // period it had, no layer matches, and the result is false.
  current_ = GetNameId(name);
  if (period != 0) {
    timer_.SetPeriod(period);
  } else if (const cAnimScriptEntry* script = FindScript(current_)) {
    timer_.SetPeriod(script->period);
  }
  timer_.SetFlags(cPeriodTimer::kRepeat, period == 0);
  timer_.SetFlags(cPeriodTimer::kHold, true);
  timer_.Restart();
  return ResetCues();
}

bool cAnimScript::Update(int32_t dt) {
  if (fading) {
    // The step is per call and ignores dt: a fade from 1 takes about 100 updates, whatever their
    // length.
    alpha -= 0.01f;
    if (alpha < 0.0f) alpha = 0.0f;
  }
  // Cues are checked before the timer moves, so they see the position the previous step reached.
  // The exact comparison with 0 works because the fade clamps alpha to 0.
  if (!timer_.IsFinished() && !hidden && soundsOn && alpha != 0.0f) UpdateSounds();
  if (!timer_.Update(dt)) return false;
  const cAnimScriptEntry* script = FindScript(current_);
  if (!script || !script->isCycle) return true;
  // Resets the play counts too. A script that merely repeats through its timer does not come here,
  // so its cues stay used up once played num times.
  Restart();
  return true;
}

bool cAnimScript::IsActive(const cAnimScriptLayer& layer) const {
  const float p = GetProgress();
  // The end is excluded, so of two windows 0 to 0.5 and 0.5 to 1 just the second is active at 0.5.
  return layer.script == current_ && layer.timeMin <= p && p < layer.timeMax;
}

// For a cyclic layer with timeMin 0.25 in a period of 2000, the window opens at 500, so a timer at
// 700 gives 200.
int32_t cAnimScript::GetLayerTime(const cAnimScriptLayer& layer) const {
  // Periods, windows and offsets come from data: sums saturate.
  if (layer.flags & cAnimScriptLayer::isCycle)
    return SaturateToInt(int64_t{timer_.current} -
                         RoundToInt(static_cast<float>(timer_.period) * layer.timeMin));
  const float window = layer.timeMax - layer.timeMin;
  if (window == 0.0f) return 0;
  // With a window of 0.25 to 0.75, progress 0.5 is halfway through it, so an animation of 1000 ms
  // is at 500.
  return RoundToInt((GetProgress() - layer.timeMin) / window *
                    static_cast<float>(layer.anim.GetPeriod()));
}

void cAnimScript::UpdateSounds() {
  cAnimScriptEntry* script = FindScript(current_);
  if (!script) return;
  int32_t j = -1;
  for (const cAnimScriptLayer& layer : layers_) {
    if (layer.script != current_) continue;
    // Counted before the activity test, because cue.anim numbers the script's layers whether or
    // not their windows are open.
    ++j;
    if (!IsActive(layer)) continue;
    const int32_t frame = layer.anim.GetFrameAt(GetLayerTime(layer));
    for (int32_t c = 0; c < script->cueCount; ++c) {
      cAnimSoundCue& cue = script->cues[static_cast<size_t>(c)];
      if (cue.anim != j) continue;
      // A frame usually lasts several updates, so a play disarms the cue until another frame is
      // seen. With frame 3 and num 2 it sounds on the first two arrivals at frame 3 and not on the
      // third.
      if (frame != cue.frame) {
        cue.armed = true;
      } else if (cue.played < cue.num && cue.sound && cue.armed) {
        if (panX != kNoPan) sndSetPan(cue.sound, GameSoundPan(panX));
        sndSetVolume(cue.sound, alpha);
        sndPlaySound(cue.sound, 0);
        ++cue.played;
        cue.armed = false;
      }
      // Playing cue sounds follow the fade.
      if (sndIsPlaying(cue.sound)) sndSetVolume(cue.sound, alpha);
    }
  }
}

void cAnimScript::DrawLayers(ScreenPoint point, int32_t minLayer, int32_t maxLayer, bool overlay,
                             const DrawState& state, uint32_t colour) const {
  if (timer_.IsFinished() || hidden) return;
  int32_t sx = 0, sy = 0;
  if (const cAnimScriptEntry* script = FindScript(current_)) {
    sx = script->x;
    sy = script->y;
  }
  for (const cAnimScriptLayer& layer : layers_) {
    if (layer.layer < minLayer || layer.layer > maxLayer || !layer.anim.GetSprite() ||
        !IsActive(layer))
      continue;
    const int32_t frame = layer.anim.GetFrameAt(GetLayerTime(layer));
    // The offsets scale but the point does not: layer x 10, script x 5, scale 2 and point 100 give
    // 130.
    const ScreenPoint at = RoundToPoint(
        static_cast<float>(int64_t{layer.x} + sx) * scale + static_cast<float>(point.x),
        static_cast<float>(int64_t{layer.y} + sy) * scale + static_cast<float>(point.y));
    const FPoint size{layer.xs * scale, layer.ys * scale};
    layer.anim.DrawFrameScaled(at, size, frame);
    if (overlay && !layer.anim.HasFlag(Core::cAnimation::isAdd)) {
      Core::cAnimation::DrawExRecord record;
      record.point = &at;
      record.state = state;
      record.colour = colour;
      record.frame = frame;
      record.scaleX = size.x;
      record.scaleY = size.y;
      layer.anim.DrawEx(record);
    }
  }
}

void cAnimScript::Stop() {
  // Drawing and cues test this bit, so it silences the script even though current_ keeps its name.
  timer_.SetFlags(cPeriodTimer::kFinished, true);
  layers_.clear();
  for (cAnimScriptEntry& script : scripts_) {
    for (int32_t c = 0; c < script.cueCount; ++c) {
      cAnimSoundCue& cue = script.cues[static_cast<size_t>(c)];
      if (!cue.sound) continue;
      sndStop(cue.sound);
      sndRelease(cue.sound);
      cue.sound = {};
    }
  }
  scripts_.clear();
}

void cAnimScript::Restart() {
  timer_.Restart();
  ResetCues();
}

bool cAnimScript::ResetCues() {
  bool found = false;
  for (cAnimScriptEntry& script : scripts_) {
    if (script.name != current_) continue;
    found = true;
    for (cAnimSoundCue& cue : script.cues) {
      cue.played = 0;
      cue.armed = true;
    }
  }
  return found;
}

// The first match wins when a section was loaded twice, while the layers of both copies match the
// name. The pointer goes stale with the next Load or Stop.
cAnimScriptEntry* cAnimScript::FindScript(NameId name) {
  for (cAnimScriptEntry& script : scripts_) {
    if (script.name == name) return &script;
  }
  return nullptr;
}

const cAnimScriptEntry* cAnimScript::FindScript(NameId name) const {
  return const_cast<cAnimScript*>(this)->FindScript(name);
}
