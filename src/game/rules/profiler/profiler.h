#pragma once
// Developer aids: a profiler of named code scopes (call count, running
// average and maximum in milliseconds, as a tree of nested scopes, drawn
// over the screen with the developer flag Game_Profile), and the heap
// statistics written to the game log (Game_Dump_Memory_Statistics).
// Main thread only.
#include <cstdint>
#include <memory>

#include "game/rules/small_array.h"

class CGraphFont;

// One scope at one place of the tree. Scopes are told apart by the address
// of their static name, not by its text.
struct ProfilerNode {
  int32_t count = 0;
  double maximum = 0.0;
  double average = 0.0;
  uint64_t start = 0;
  const char* name = nullptr;
  ProfilerNode* parent = nullptr;
  // Owned by the node; in place up to five, then on the heap.
  SmallArray5<ProfilerNode*> children;

  ProfilerNode(const char* nodeName, ProfilerNode* parentNode)
      : name(nodeName), parent(parentNode) {}
  ~ProfilerNode();
  ProfilerNode(const ProfilerNode&) = delete;
  ProfilerNode& operator=(const ProfilerNode&) = delete;

  int GetChildCount() const { return children.Count(); }
  ProfilerNode* ChildAt(int index) const;
  // The child of that name pointer, made (and appended) when missing.
  ProfilerNode* GetChild(const char* childName);
};

class Profiler {
 public:
  // The counter the times are read from, in ticks of the given frequency.
  using CounterFn = uint64_t (*)();
  explicit Profiler(CounterFn counter = nullptr, uint64_t frequency = 0);

  // Inputs: the scope's static name. State: the scope's node under the
  // current one becomes current, counted, its start taken now. Nothing once
  // no node is current.
  void Enter(const char* name);
  // State: the current node's time since Enter goes into its average and
  // maximum; its parent becomes current. Leaving the root stops all later
  // measuring.
  void Leave();

  ProfilerNode* Root() const { return root_.get(); }
  ProfilerNode* Current() const { return current_; }
  // Milliseconds per counter tick.
  double TickLength() const { return tickLength_; }

 private:
  CounterFn counter_;
  double tickLength_;
  std::unique_ptr<ProfilerNode> root_;
  ProfilerNode* current_;
};

// The run's profiler, made on first use.
Profiler& GetProfiler();
// GetProfiler().Leave(): the scope-exit action of measured functions.
void ProfilerLeave();

// The scopes the game measures; a scope is known by its name's address, so
// every place uses these.
inline constexpr char kProfileAppInit[] = "APPINIT";   // the start-up stages
inline constexpr char kProfileStep[] = "QUANT";        // the level model's logic step
inline constexpr char kProfileFog[] = "FOG";           // the fog's grid set-up
inline constexpr char kProfileLoad[] = "ProfileLoad";  // a player profile read
inline constexpr char kProfileSave[] = "SaveProfile";  // a player profile saved

// Enters the scope for the lifetime of the guard.
class ProfilerScope {
 public:
  explicit ProfilerScope(const char* name) { GetProfiler().Enter(name); }
  ~ProfilerScope() { ProfilerLeave(); }
  ProfilerScope(const ProfilerScope&) = delete;
  ProfilerScope& operator=(const ProfilerScope&) = delete;
};

// Draws the node and its subtree from `position` (x, y, advanced as it
// draws): a black 500 x 40 bar, then the name, average, maximum and count;
// each line goes 40 further right and down, each child 40 more down.
void DrawProfiler(const ProfilerNode* node, int32_t position[2], CGraphFont* font);
// The whole tree at (100, 100) with the developers' font, kept once fetched;
// only while Game_Profile is set and the root has a child.
void DrawProfilerOverlay();
// Gives the overlay's font back (game done).
void ReleaseProfilerFont();

// What the heap holds, as the allocator tells it: blocks (the chunks it
// tracks: free chunks and mapped blocks), the bytes in use and the bytes it
// holds unused (its overhead).
struct HeapStatistics {
  int64_t blocks = 0;
  int64_t size = 0;
  int64_t overhead = 0;
};
HeapStatistics ReadHeapStatistics();
// Writes "[Heap][ label ][Total] blocks: %d, size:%d, overhead:%d" to the
// game log, sizes in thousands of bytes: the values themselves, or with
// `difference` their change since the last call. The values are kept either
// way (0 before the first call). The label is cut to 255 bytes.
void DumpHeapStatistics(const char* label, bool difference);
// The same with the statistics given (tests).
void DumpHeapStatistics(const char* label, bool difference, const HeapStatistics& now);
