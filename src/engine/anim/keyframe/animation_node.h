#pragma once
// The node tree of keyframed animations. An animation file holds one root
// node; every node carries up to 21 key channels, a fixed set of properties,
// an optional image (a sprite, or a nested animation file that the node
// becomes), an optional font and text id for a text layer, an optional
// "Symbol" sub-node that animates each character of that text, child nodes
// and named play tracks.
//
// Owners make a root, load it from the animation's path with the folder of
// its images and fonts, and then play it; the tree owns everything below the
// root. Sprites and fonts are counted references, released by Clear and the
// release operations.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/keyframe/animation_keys.h"
#include "engine/anim/keyframe/matrix3f.h"
#include "engine/core/sound/sound.h"

class ByteCursor;
class cFileBase;
class CSprite;
class CGraphFont;
class N_Animation;

// The most copies Prepare makes of one node. Authored animations use a few
// dozen; a count from a file beyond it is cut to it when read.
inline constexpr int32_t kMaxAnimationCopies = 256;
// The most nodes and keys the copies made by one Prepare of a root hold
// together. Copies of a node whose image is an animation file read that file
// again, and its nodes make copies of their own: without a bound the work
// multiplies at every such level. A burst of 256 copies of a subtree of 8
// nodes and 120 keys fits.
inline constexpr int64_t kMaxCopiedElements = int64_t{1} << 15;

// A node's own values: what Load and the constructors reset, all at once.
// The owned parts of the tree (keys, tracks, children, copies, the Symbol
// node, the mask) live in N_Animation itself.
struct N_AnimationFields {
  Matrix3f world;          // the transform as of the last evaluation
  Matrix3f worldInverse;   // its inverse, for hit tests
  int32_t textIndex = -1;  // in the text container; -1 for none
  float phaseValue = 0;    // the last evaluated phase channel
  int32_t selectedTrack = -1;
  int32_t lengthChannels = kChannelsWithScaleY;  // channels the length looks at

  // Properties read from the file; the record tag is given for each.
  uint8_t reserved17 = 0;      // 17, stored only
  int32_t objectCounter = 0;   // 1: next number for the names of copies
  std::string name;            // 10; a root loaded from a path takes the path
  int32_t frameCount = 1;      // 2: frames of the image, stacked vertically
  std::string textId;          // 11
  int32_t alignH = 0;          // 3: text below 0 left, 0 centred, above 0 right
  int32_t alignV = 0;          // 4: below 0 top, 0 middle, above 0 bottom
  uint8_t blendNormal = 1;     // 8; 0 draws additively
  uint8_t visible = 1;         // a record 9 hides the node
  uint8_t clipChildren = 0;    // 14
  uint8_t loop = 0;            // 18
  uint8_t insetBorder = 0;     // 19: the image without its outermost pixels
  uint8_t hasSymbol = 0;       // 20: followed by the Symbol node's encoding
  uint8_t reserved25 = 0;      // 25, stored only
  uint8_t reserved26 = 0;      // 26, stored only
  int32_t kind = 0;            // 5: 0 visual, 1 sound, other values neither
  CSprite* sprite = nullptr;   // one reference held
  CGraphFont* font = nullptr;  // one reference held
  std::string fontFile;        // 13
  int32_t copyCount = 0;       // 6: randomised copies made when prepared
  uint8_t prepared = 0;
  float loopLength = 0;            // 7: the loop period
  uint8_t ignoreParentScaleX = 0;  // 23
  uint8_t ignoreParentScaleY = 0;  // 24
  int32_t wrap = 1;                // 15: multi-line text
  float lineCountFactor = 1.0f;    // 16
  uint8_t scaleLineAdvance = 1;    // 27
  std::array<float, 8> corners{};  // four corners, x then y

  // Results of the last evaluation.
  float pivotX = 0, pivotY = 0;
  float x = 0, y = 0;  // world centre
  float baseX = 0, baseY = 0, baseRotation = 0, rotation = 0;
  float frameTime = 0;  // milliseconds into the sprite's animation
  float baseScaleX = 1.0f, baseScaleY = 1.0f, baseAlpha = 1.0f, drawnAlpha = 1.0f, alpha = 1.0f;
  uint32_t colour = 0;  // ARGB
  float width = 0, height = 0, scaleY = 0, scaleX = 0;

  float symbolStart = 0;          // 21
  float symbolDelay = 0;          // 22
  std::string imageFile;          // 12
  std::string folder;             // of images, fonts and nested files; ends in a separator
  N_Animation* parent = nullptr;  // not owned
};

class N_Animation : public N_AnimationFields {
 public:
  N_Animation() = default;
  explicit N_Animation(const char* nodeName);
  N_Animation(const N_Animation&) = delete;
  N_Animation& operator=(const N_Animation&) = delete;
  virtual ~N_Animation();

  // Reads a node encoding. With `openFlag` the node is loaded from `path`
  // (taken as its name) with the track list beside it; otherwise from where
  // `file` stands, and `file` is left just after the encoding. Images, fonts
  // and nested animation files are looked for in `folder`, which ends in a
  // separator. A missing file leaves an empty node; a damaged one keeps what
  // was read before the damage. True when the whole encoding was read.
  bool Load(const char* path, cFileBase* file, bool openFlag, const char* folder);
  // Load(path, no file, open flag set, folder): how owners load a root.
  bool LoadFile(const char* path, const char* nodeFolder) {
    return Load(path, nullptr, true, nodeFolder);
  }
  // Reads a node encoding from memory (no track list). `consumed`, when
  // given, receives the bytes read. True when the whole encoding was read.
  bool LoadFromBytes(const uint8_t* data, size_t size, const char* nodeFolder,
                     size_t* consumed = nullptr);

  // Releases and deletes everything the node owns; matrices, text index and
  // parent go back to their defaults.
  void Clear();
  // A deep copy. A counter below `counterBase` first becomes counterBase + 1;
  // with `renameFlag` the copy is named "Object<counter>", else it takes this
  // node's name; the counter then grows by one. With `copyFlag` the copy
  // makes no copies of its own. Image and font are loaded for the copy.
  std::unique_ptr<N_Animation> Clone(int32_t counterBase, bool copyFlag, bool renameFlag);
  // Appends the child and reconciles the object counters of both.
  void AddChild(std::unique_ptr<N_Animation> child);

  // Replaces the folder when given; when the file is given: replaces the
  // image name, releases sprite and mask and loads the image.
  void SetImage(const char* image, const char* imageFolder);
  // Loads the image when the node has none (recursive: then the copies and
  // the children). An image name containing ".anm2" turns the node into that
  // file's root, with the properties and keys it had read kept on top; below
  // it that file is not read again, as while loading.
  void LoadImage(bool recursive);
  void SetFont(const char* fontName, const char* fontFolder);
  void LoadFont(bool recursive);
  // The text container's index of the text id; -1 without one.
  void SetTextId();

  void ReleaseFonts(bool recursive);
  void ReleaseImages(bool recursive);
  // Sprite, mask, font, and every tracked sound stopped and released.
  void ReleaseResources(bool recursive);

  // The key list of channel 1 to 21; null for any other number.
  std::vector<N_Key>* GetChannel(int32_t channel);
  const std::vector<N_Key>* GetChannel(int32_t channel) const;
  // The first node of that name: the direct children first, then each
  // child's subtree in order. Byte for byte; null for a null or empty name.
  N_Animation* FindChild(const char* childName);
  // Sets `visible` here and in every descendant.
  void SetVisible(bool flag);
  // Shows this node only.
  void Show() { visible = 1; }

  // Playback (animation_playback.cpp). The owner keeps the clock: times are
  // seconds, the placement is in logical screen coordinates.
  //
  // Evaluates this node at `t` with the placement (or, with a parent, the
  // parent's evaluated state) and draws its image, its text layer, its
  // children and, once prepared, its copies. Hidden, transparent and
  // non-visual nodes draw nothing below them.
  void Draw(float t, float x, float y, float alphaArg, float scaleXArg, float scaleYArg,
            float rotationArg);
  // The screen rectangles ({left, top, right, bottom}, one per image or
  // text layer) that Draw with the same arguments would draw in, clipping
  // aside, in its order: evaluated as Draw evaluates, with nothing drawn.
  // A screen that keeps things clear of the animation asks it so.
  void DrawnBoxes(float t, float x, float y, float alphaArg, float scaleXArg, float scaleYArg,
                  float rotationArg, std::vector<std::array<float, 4>>* boxes);
  // Evaluates this node alone: with the parent's evaluated state, else with
  // the placement stored by the last evaluation.
  void EvaluateAt(float t);
  float GetWidth(float t);
  float GetHeight(float t);
  // The value of channel 1 to 21 at `t`; 0 for an empty or unknown channel.
  float EvaluateChannel(int32_t channel, float t) const;
  // The colour of channel 9 at `t` as 0xAARRGGBB with alpha byte 0 (one key)
  // or 255 (between two keys); 0 without keys.
  uint32_t EvaluateColour(float t) const;
  // Starts the sound keys of sound nodes with a time in (from, to], drops
  // the tracked sounds that finished; recursive over the children.
  void PlaySoundKeys(float from, float to);
  // Stops and releases every tracked sound; recursive: copies, then children.
  void StopSounds(bool recursive);
  // Once per run: makes the copies and spreads the keys that have a spread,
  // drawing from the caller's 32-bit random state. Nothing for a null state
  // or a prepared node. Returns `state`. A copy loads its node's image again;
  // the load's guards hold across the copies: a copy's own copies do not
  // read that animation file once more, and copies nest no deeper than a
  // file's nodes may. The copies stop, with a log line, when those of the
  // whole preparation would hold more than kMaxCopiedElements.
  uint32_t* Prepare(uint32_t* state);
  // Undoes Prepare (spread values restored, copies deleted) and stops sounds.
  void Reset();
  // The latest key time of the length channels over the node and its
  // children, also stored in each node's `loopLength`.
  float GetLength();
  int32_t SelectTrack(const char* trackName);
  bool HasTrack(const char* trackName) const;
  float GetTrackStartTime() const;
  float GetTrackEndTime();
  // The selected track's last frame, what a player that stops at the
  // track's end holds: the moment just short of the end, toward the start,
  // since keys at the end itself begin what follows the track. The end for a
  // track that does not last; the whole length without a track.
  float GetTrackLastFrameTime();
  int32_t GetSelectedTrack() const { return selectedTrack; }
  int32_t SelectTrackIndex(int32_t index);
  bool IsTrackIndex(int32_t index) const;

  std::vector<SoundHandle> sounds;  // started by sound keys, still tracked
  std::vector<PlayTrack> tracks;
  std::array<std::vector<N_Key>, kChannelCount> channels;  // channel c at c - 1
  std::unique_ptr<C_MaskDesc> mask;
  std::unique_ptr<N_Animation> symbol;  // animates each character of the text
  std::vector<std::unique_ptr<N_Animation>> children;
  std::vector<std::unique_ptr<N_Animation>> copies;  // made when prepared

 private:
  // Clear, then every value back to the defaults of a new node.
  void ResetToNew();
  // Inputs: time, placement, and whether the placement's x and y add to the
  // node's own position (the Symbol node of a per-character text). Writes
  // every evaluation result of this node and its `world` matrices.
  void Evaluate(float t, float xArg, float yArg, float alphaArg, float scaleXArg, float scaleYArg,
                float rotationArg, bool offset);
  void DrawImage();
  void DrawTextLayer(float t);
  void DrawSymbolText(float t, CGraphFont* textFont, const char16_t* text);
  // Draws one character through the Symbol node at its local time `ct`;
  // writes that node's scale to gx and gy when it draws the character.
  void DrawSymbolChar(char16_t character, CGraphFont* textFont, float xArg, float yArg,
                      float alphaArg, float s, float rotationArg, float ct, float* gx, float* gy);
  // ResetToNew, the folder, and a node encoding read from `in`.
  void LoadEncoding(ByteCursor& in, const std::string& nodeFolder);
  void ReadEncoding(ByteCursor& in);
  bool ReadProperties(ByteCursor& in);
  void ReadChannels(ByteCursor& in);
  void ReadChildren(ByteCursor& in);
  // Becomes the root of another animation file, unless that file is being
  // read already or files nest too deep.
  void LoadNested(const std::string& path);
  void LoadSprite(const std::string& path);
  void LoadMask(const std::string& imagePath);
};

// Spreads the keys of one channel that have a spread over [value - spread,
// value + spread), saving the values first; the state steps once per key.
void RandomizeKeyList(std::vector<N_Key>* keys, uint32_t* state);
// Gives the keys that have a spread their saved values back.
void RestoreKeyList(std::vector<N_Key>* keys);

// Root nodes owned together.
class N_AnimationList {
 public:
  N_AnimationList() = default;
  N_AnimationList(const N_AnimationList&) = delete;
  N_AnimationList& operator=(const N_AnimationList&) = delete;
  virtual ~N_AnimationList() { Clear(); }

  // ReleaseResources of every node, recursively.
  void ReleaseResources();
  // Releases, then deletes every node.
  void Clear();

  std::vector<std::unique_ptr<N_Animation>> nodes;
  // Emptied with the list, never filled by it.
  std::vector<N_Animation*> others;
};

// The track list beside an animation file: its extension, exactly four
// characters after the file name's last ".", replaced by "apl". Empty when
// the path has no such extension.
std::string TrackListPath(const char* animationPath);
// Appends the tracks of a track list file's bytes in file order. A damaged
// list keeps the whole records read before the damage: false.
bool ReadTrackList(const uint8_t* data, size_t size, std::vector<PlayTrack>* tracks);
