/*
 * Times nested code scopes into a tree of nodes, draws that tree on the screen, and logs heap
 * totals. Enter steps down to a child node and takes its start time; Leave folds the elapsed time
 * into that node and steps back to the parent, so the two must be paired in strict nesting. The
 * overlay walks the same tree from the root and only reads it. The heap part is separate and
 * shares nothing with the tree but keeps the last reading, against which differences are taken.
 */
#include "game/rules/profiler/profiler.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/font_text.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"
#include "game/rules/text_buffers.h"

namespace {

constexpr char kRootName[] = "Main";
constexpr char kProfilerFont[] = "data/fonts/shop_Font.tga";
constexpr int32_t kOverlayX = 100, kOverlayY = 100;
constexpr int32_t kLineStep = 40, kBarWidth = 500;
constexpr uint32_t kBarColour = 0xFF000000;

uint64_t SteadyNanoseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

CGraphFont* gOverlayFont = nullptr;
bool gOverlayFontFetched = false;
HeapStatistics gLastHeap;

// The log line prints with %d, so 64-bit values are clamped to the int range rather than wrapped.
int ToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Each child deletes its own children in turn, so destroying the root frees the whole tree.
ProfilerNode::~ProfilerNode() {
  for (int i = 0; i < children.Count(); ++i) delete children.At(i);
}

ProfilerNode* ProfilerNode::ChildAt(int index) const {
  if (index < 0 || index >= children.Count()) return nullptr;
  return children.At(index);
}

ProfilerNode* ProfilerNode::GetChild(const char* childName) {
  for (int i = 0; i < children.Count(); ++i) {
    if (children.At(i)->name == childName) return children.At(i);
  }
  auto* child = new ProfilerNode(childName, this);
  children.PushBack(child);
  return child;
}

// A custom counter needs its own frequency, since the default of 0 gives no finite tick length.
// Without a counter the ticks are nanoseconds, 1000 / 1e9 = 0.000001 ms each. current_ is read
// from root_, so root_ must stay declared before it.
Profiler::Profiler(CounterFn counter, uint64_t frequency)
    : counter_(counter ? counter : &SteadyNanoseconds),
      // The frequency is taken as a float, as the tick length always was.
      tickLength_(1000.0 / static_cast<float>(counter ? frequency : 1000000000u)),
      root_(std::make_unique<ProfilerNode>(kRootName, nullptr)),
      current_(root_.get()) {}

void Profiler::Enter(const char* name) {
  if (!current_) return;
  ProfilerNode* child = current_->GetChild(name);
  current_ = child;
  ++child->count;
  // Read last, so that finding or allocating the node is not charged to this scope, though it does
  // count in the enclosing one.
  child->start = counter_();
}

void Profiler::Leave() {
  if (!current_) return;
  ProfilerNode* node = current_;
  // Time spent in nested scopes is included. The average needs no stored sum: runs of 4 ms and 8
  // ms give 4, then 4 + (8 - 4) / 2 = 6.
  const double elapsed = static_cast<double>(counter_() - node->start) * tickLength_;
  // A Leave at the root without an Enter has a count of 0: no average.
  if (node->count > 0) node->average += (elapsed - node->average) / node->count;
  node->maximum = std::max(node->maximum, elapsed);
  current_ = node->parent;
}

Profiler& GetProfiler() {
  static Profiler profiler;
  return profiler;
}

void ProfilerLeave() {
  GetProfiler().Leave();
}

void DrawProfiler(const ProfilerNode* node, int32_t position[2], CGraphFont* font) {
  if (!node) return;
  const int32_t x = position[0], y = position[1];
  grFillRect(x, y, x + kBarWidth, y + kLineStep, kBarColour);
  if (font) {
    LabelBuffer text;
    DrawFontTextUtf8Default(font, x + 10, y + 10, node->name, 0, 0, 0);
    text.AppendFormat("%.3f", node->average);
    DrawFontTextUtf8Default(font, x + 100, y + 10, text.c_str(), 0, 0, 0);
    text.Clear();
    text.AppendFormat("%.3f", node->maximum);
    DrawFontTextUtf8Default(font, x + 200, y + 10, text.c_str(), 0, 0, 0);
    text.Clear();
    text.AppendFormat("%d", node->count);
    DrawFontTextUtf8Default(font, x + 300, y + 10, text.c_str(), 0, 0, 0);
  }
  // With two childless children and a start of (100, 100), the root is drawn there, the first
  // child at (140, 140) and the second at (180, 220).
  position[0] += kLineStep;
  position[1] += kLineStep;
  // The x offset is never taken back: each later line stands further right.
  for (int i = 0; i < node->GetChildCount(); ++i) {
    DrawProfiler(node->ChildAt(i), position, font);
    position[1] += kLineStep;
  }
}

void DrawProfilerOverlay() {
  if (!IsDeveloperFlagSet(Game_Profile)) return;
  // A flag of its own, not a null test, so a failed fetch is not repeated at each draw; the bars
  // then appear without text.
  if (!gOverlayFontFetched) {
    gOverlayFont = GetFont(kProfilerFont, nullptr, "");
    gOverlayFontFetched = true;
  }
  const ProfilerNode* root = GetProfiler().Root();
  if (root->GetChildCount() == 0) return;
  int32_t position[2] = {kOverlayX, kOverlayY};
  DrawProfiler(root, position, gOverlayFont);
}

// Clearing the flag with the pointer lets a later overlay fetch the font again.
void ReleaseProfilerFont() {
  ReleaseFont(gOverlayFont);
  gOverlayFont = nullptr;
  gOverlayFontFetched = false;
}

HeapStatistics ReadHeapStatistics() {
  // glibc keeps no count of the blocks in use; the chunks it tracks (free
  // chunks and mapped blocks) stand in for it.
  const struct mallinfo2 info = mallinfo2();
  HeapStatistics stats;
  stats.blocks = static_cast<int64_t>(info.ordblks + info.smblks + info.hblks);
  stats.size = static_cast<int64_t>(info.uordblks + info.hblkhd);
  stats.overhead = static_cast<int64_t>(info.fordblks);
  return stats;
}

void DumpHeapStatistics(const char* label, bool difference) {
  DumpHeapStatistics(label, difference, ReadHeapStatistics());
}

void DumpHeapStatistics(const char* label, bool difference, const HeapStatistics& now) {
  gTextBuf<256> text;
  if (label) text.AppendFormat("%s", label);
  HeapStatistics shown = now;
  if (difference) {
    shown.blocks -= gLastHeap.blocks;
    shown.size -= gLastHeap.size;
    shown.overhead -= gLastHeap.overhead;
  }
  // Stored only after the subtraction above, which needs the previous reading. A size going from
  // 5,000,000 to 5,600,000 logs 600 as a difference.
  gLastHeap = now;
  GameLog("[Heap][ %s ][Total] blocks: %d, size:%d, overhead:%d", text.c_str(), ToInt(shown.blocks),
          ToInt(shown.size / 1000), ToInt(shown.overhead / 1000));
}
