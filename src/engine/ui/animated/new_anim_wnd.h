#pragma once
// Windows that play keyframed animations from a layout file. "newAnim" plays
// an animation in up to three acts: act 0 idles, act 1 is an occasional
// variant of it chosen at random when act 0 ends, act 2 plays when the window
// is clicked. The act choice draws from the game's logged logic random
// stream, so screens that show the window take part in replays.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/ui/widgets/wnd_sprite.h"

// The keys "animationDirectory" and "anim" of the section: the folder and the
// file (each cut to 99 bytes) and, for a file, its loaded and shown root; null
// without one. A file that cannot be read gives an empty root.
std::unique_ptr<N_Animation> LoadKeyframedAnimation(const char* iniFile, const char* section,
                                                    std::string* name, std::string* folder);

namespace Core {

class UINewAnimWnd : public UIWndSprite {
 public:
  // A time range of the animation in seconds, played in its direction.
  struct Act {
    float start = 0, end = 0, direction = 1;
    bool Defined() const { return start != 0 || end != 0; }
  };

  // The sprite window's keys, the animation, then "animX", "animY", "isLoop",
  // "act_start0" to "act_end2" (milliseconds) and "actPercent".
  void Load(const char* iniFile, const char* section) override;
  // A still picture: the last one when `last` is above 0, else the first.
  int Start(int last, int, int) override;
  // Starts act 2 unless it plays already or is not defined, then tells the
  // listener.
  int OnClick(UIWnd* sender) override;
  // Inputs: dt in ms. Unless stopped, the time moves in the act's direction;
  // at the act's end the listener hears a click, the next act is chosen and
  // replayed (looping) or the window stops on the end. Then the children.
  int Update(int elapsedMs) override;
  // Sound keys since the last draw, the animation at the window's position
  // plus the offset, then the sprite window over it. Result 0.
  int Draw() override;
  // Plays again from time 0 in the current act.
  void Reset() override;

  // The act being played; an undefined act is the whole animation forwards.
  Act CurrentAct();

  std::unique_ptr<N_Animation> animation;
  std::string animationName, animationFolder;
  float time = 0, previousTime = -1.0f;
  int32_t animX = 0, animY = 0;
  uint8_t loop = 1, stopped = 0;
  int32_t actIndex = 0;
  std::array<Act, 3> acts{};
  int32_t actPercent = 0;
};

}  // namespace Core
