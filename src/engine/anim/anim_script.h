#pragma once
// Layered animation scripts: small composed animations that buildings play
// one at a time. A script is a named set of catalogue animations (layers),
// each placed at an offset with its own scale, drawing depth and time window
// within the script's period, plus up to ten sound cues that fire when a
// given layer shows a given frame. The owner draws the back layers (depth
// -255 to -1) before its own image and the front layers (0 to 255) after it,
// and can fade the whole script out (the fade is the cue sounds' volume).
//
// A script file is an ini file; the script's own section:
//   period = 2000      ; ms (0 counts as 2000)
//   isCycle = 0        ; not 0: restarts when its period ends
//   x = 0, y = 0       ; offset of the whole script
//   1 = LayerSection   ; the layers' sections, "1" to "50", up to the first empty one
//   sounds = Cues      ; the section of the sound cues
// A layer section: anim (catalogue name), x, y, xs, ys (both 0: both 1),
// timeMin, timeMax (the window within the script's progress 0 to 1), layer
// (depth), isCycle (odd: the layer's animation runs on the script's clock
// instead of being stretched over its window). The cue section: sound0 to
// sound9 (up to the first empty one) with anim0.., frame0.., num0.. (the
// layer index within the script, the frame, the plays per run).
//
// Main thread only. Times are milliseconds.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/period_timer.h"
#include "engine/core/base/name_id.h"
#include "engine/core/sound/sound.h"
#include "engine/render/draw/draw_state.h"
#include "engine/render/graphics/letterbox.h"  // ScreenPoint

struct cAnimSoundCue {
  int32_t anim = 0;    // layer of the script, counted from 0 in the script's layer order
  int32_t frame = 0;   // frame of that layer's animation
  int32_t played = 0;  // plays since the script (re)started
  int32_t num = 0;     // plays per run at most
  bool armed = true;   // cleared by a play, set again once the layer leaves the frame
  SoundHandle sound;   // owned by the script; none: the cue never plays
};

struct cAnimScriptLayer {
  static constexpr uint32_t isCycle = 0x01;

  NameId script = 0;      // the script it belongs to
  Core::cAnimation anim;  // copied from the catalogue (one reference); empty without an entry
  int32_t x = 0, y = 0;
  float xs = 1.0f, ys = 1.0f;
  int32_t layer = 0;  // depth: 0 to 255 front, -255 to -1 back
  float timeMin = 0.0f, timeMax = 0.0f;
  uint32_t flags = 0;
  std::string name;  // the layer's section
};

struct cAnimScriptEntry {
  static constexpr int32_t kMaxCues = 10;

  NameId name = 0;
  int32_t x = 0, y = 0;
  bool isCycle = false;
  int32_t period = 0;
  // The cue sounds belong to the owning script, which stops and releases
  // them; an entry is moved, never copied, so that no two share them.
  std::array<cAnimSoundCue, kMaxCues> cues;
  int32_t cueCount = 0;
  std::string sounds;  // the cue section

  cAnimScriptEntry() = default;
  cAnimScriptEntry(cAnimScriptEntry&&) = default;
  cAnimScriptEntry& operator=(cAnimScriptEntry&&) = default;
  cAnimScriptEntry(const cAnimScriptEntry&) = delete;
  cAnimScriptEntry& operator=(const cAnimScriptEntry&) = delete;

  // The cue, or a shared empty one beyond the count.
  const cAnimSoundCue& Cue(int32_t index) const;
};

class cAnimScript {
 public:
  static constexpr int32_t kNoPan = INT32_MIN;  // panX that leaves the cue pan alone
  static constexpr int32_t kMaxLayers = 50;     // per script

  cAnimScript();
  // Stop.
  ~cAnimScript();
  // The script owns its cue sounds: it is moved with its owner (the source
  // is left empty), never copied.
  cAnimScript(cAnimScript&&) noexcept = default;
  cAnimScript(const cAnimScript&) = delete;
  cAnimScript& operator=(const cAnimScript&) = delete;

  // Appends the script of that section of the file, its layers and its cues.
  // Nothing for a null or empty file or section, or a file that does not
  // exist. Several loads fill one object with several scripts.
  void Load(const char* file, const char* section);
  // Selects the script named `name` and restarts it. With period 0 it runs
  // for its own period and loops through the timer; with another period it
  // runs once over that period (a cyclic script restarts after it). A null
  // or empty name does nothing. True when a script of that name exists.
  bool Play(int32_t period, const char* name);
  // Steps dt ms. In: the fade, hidden, soundsOn. State: alpha falls by 0.01
  // while fading; cues fire; the timer advances and a cyclic script restarts
  // with its cues armed again. Out: true when the timer completed a period.
  bool Update(int32_t dt);
  // Draws the current script's active layers whose depth lies in
  // [minLayer, maxLayer], in layer order, at point plus their offsets (both
  // times scale). With overlay, each frame of a layer that is not additive is
  // drawn a second time with the owner's state and colour.
  void DrawLayers(ScreenPoint point, int32_t minLayer, int32_t maxLayer, bool overlay,
                  const DrawState& state, uint32_t colour) const;
  void DrawFront(ScreenPoint point, bool overlay, const DrawState& state, uint32_t colour) const {
    DrawLayers(point, 0, 255, overlay, state, colour);
  }
  void DrawBack(ScreenPoint point, bool overlay, const DrawState& state, uint32_t colour) const {
    DrawLayers(point, -255, -1, overlay, state, colour);
  }
  // Ends the script, stops and releases every cue sound and forgets every
  // script and layer, so that the owner can load again. File, alpha, fading
  // and scale stay.
  void Stop();
  // Marks the current script finished (it no longer draws or sounds) and
  // keeps what was loaded, so that it can play again.
  void Finish() { timer_.SetFlags(cPeriodTimer::kFinished, true); }
  // Restarts the timer, then ResetCues.
  void Restart();
  // Every cue of the current script: played 0, armed. True when a script of
  // the current name exists.
  bool ResetCues();
  // The time within the layer's animation: ms since its window opened on the
  // script's clock (isCycle), or its window's share of the progress stretched
  // over the animation's period.
  int32_t GetLayerTime(const cAnimScriptLayer& layer) const;

  // The current script's progress 0 to 1 (0 for a period of 0).
  float GetProgress() const { return timer_.GetProgress(); }
  bool IsActive(const cAnimScriptLayer& layer) const;

  float alpha = 1.0f;  // the cue volume; the fade lowers it
  bool fading = false;
  int32_t panX = 0;  // screen x of the cue sounds, or kNoPan
  float scale = 1.0f;
  bool hidden = false;  // neither draws nor plays cues
  bool soundsOn = true;

  const std::string& File() const { return file_; }
  const cPeriodTimer& Timer() const { return timer_; }
  NameId Current() const { return current_; }
  const std::vector<cAnimScriptLayer>& Layers() const { return layers_; }
  const std::vector<cAnimScriptEntry>& Scripts() const { return scripts_; }

 private:
  cAnimScriptEntry* FindScript(NameId name);
  const cAnimScriptEntry* FindScript(NameId name) const;
  void UpdateSounds();

  std::string file_;
  cPeriodTimer timer_;
  NameId current_ = 0;
  std::vector<cAnimScriptLayer> layers_;
  std::vector<cAnimScriptEntry> scripts_;
};
