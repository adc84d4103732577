// Loading the particle kit, its effect files through the file manager, and
// the engine without the kit.
#include "engine/render/pyro/pyro_library.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/singleton.h"
#include "engine/render/pyro/pyro_file_io.h"
#include "engine/render/pyro/pyro_graphics.h"
#include "support/test_support.h"

namespace {

using testing_support::MessageBoxRecorder;
using testing_support::ScopedWorkingFolder;
using testing_support::WriteFile;

// Calls of the kit's entry, and what it answers.
int gEntryCalls = 0;
bool gEntryGivesLibrary = true;

// The kit's entry is replaced by a lambda that captures nothing, so its call count and its answer
// live in the two variables above. SetUp resets both because they outlast a single test.
class PyroLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    gEntryCalls = 0;
    gEntryGivesLibrary = true;
    SetPyroKitEntry([](uint32_t version, uint32_t flags) {
      ++gEntryCalls;
      EXPECT_EQ(version, 0x1010Fu);
      EXPECT_EQ(flags, 2u);
      // The real library is still created behind the count; a null answer stands for a kit that is
      // present but gives nothing.
      return gEntryGivesLibrary ? platform::CreatePyroKitLibrary(version, flags) : nullptr;
    });
  }
  // The entry and the availability switch are global, so they are put back here rather than in the
  // tests: a failed ASSERT leaves a test early, possibly with the kit still switched off. The
  // library is released before the singletons go.
  void TearDown() override {
    ReleasePyroLibrary();
    SetPyroKitEntry(nullptr);
    platform::SetPyroKitAvailable(true);
    DestroyAllSingletons();
  }
  // As a fixture member the folder exists before SetUp runs and lasts until after TearDown.
  ScopedWorkingFolder work_;
};

TEST_F(PyroLibrary, FileReaderSeeksFromEitherEndAndReadsThroughTheManager) {
  ASSERT_TRUE(WriteFile(work_.Path() + "/data/fx/a.pyro", "0123456789"));
  // The file was written as data/fx/a.pyro; opening it in other letter case must still find it.
  QVEnginePyroFileIO reader("data/FX/A.pyro");
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.Size(), 10);
  char text[8] = {};
  EXPECT_EQ(reader.Read(text, 4), 4u);
  EXPECT_EQ(std::string(text, 4), "0123");
  // The cases run in order on one reader, each starting where the last one ended. Offsets from the
  // end count backwards, so 3 from the end of 10 bytes is 7; 2 from the start and then 5 onwards
  // is 7 again. Refused seeks must leave the position at 7. The offset 1 << 40 would become 0 if
  // cut to 32 bits, and INT64_MIN cannot be negated.
  const struct {
    int64_t offset;
    platform::PyroKitFileIO::Origin origin;
    bool moved;
    int64_t at;
  } cases[] = {
      {0, platform::PyroKitFileIO::kEnd, true, 10},
      {3, platform::PyroKitFileIO::kEnd, true, 7},
      {2, platform::PyroKitFileIO::kBegin, true, 2},
      {5, platform::PyroKitFileIO::kCurrent, true, 7},
      {-1, platform::PyroKitFileIO::kBegin, false, 7},
      {int64_t{1} << 40, platform::PyroKitFileIO::kBegin, false, 7},
      {INT64_MIN, platform::PyroKitFileIO::kEnd, false, 7},
      {0, static_cast<platform::PyroKitFileIO::Origin>(3), false, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reader.Seek(c.offset, c.origin), c.moved) << c.offset << " from " << c.origin;
    EXPECT_EQ(reader.Tell(), c.at) << c.offset << " from " << c.origin;
  }
  // From position 7 only three of the ten bytes remain, so a request for eight is cut short and
  // the next one gets nothing.
  EXPECT_EQ(reader.Read(text, 8), 3u);
  EXPECT_EQ(reader.Read(text, 8), 0u);
  EXPECT_EQ(reader.Write(text, 8), 0u);
}

TEST_F(PyroLibrary, MissingFileReadsNothing) {
  QVEnginePyroFileIO reader("data/fx/none.pyro");
  char text[4];
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.Size(), 0);
  EXPECT_EQ(reader.Read(text, 4), 0u);
  // Even a seek by zero is refused when no file is open.
  EXPECT_FALSE(reader.Seek(0, platform::PyroKitFileIO::kEnd));
  EXPECT_EQ(reader.Tell(), 0);
}

TEST_F(PyroLibrary, LoadingTwiceDoesNothing) {
  MessageBoxRecorder boxes;
  LoadPyroLibrary();
  platform::PyroKitLibrary* library = GetPyroKitLibrary();
  PyroParticles::CPyroGraphics* device = GetPyroGraphics();
  ASSERT_NE(library, nullptr);
  ASSERT_NE(device, nullptr);
  LoadPyroLibrary();
  // Unchanged pointers alone would not rule out a second call of the entry, so the calls are
  // counted too.
  EXPECT_EQ(gEntryCalls, 1);
  EXPECT_EQ(GetPyroKitLibrary(), library);
  EXPECT_EQ(GetPyroGraphics(), device);
  EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(PyroLibrary, AKitThatGivesNoLibraryIsNotAskedAgain) {
  ASSERT_TRUE(WriteFile(work_.Path() + "/data/fx/a.pyro",
                        "[effect]\n[emitter a]\nduration = 0\nburst = 3\n"));
  MessageBoxRecorder boxes;
  gEntryGivesLibrary = false;
  LoadPyroLibrary();
  EXPECT_EQ(gEntryCalls, 1);
  EXPECT_EQ(GetPyroKitLibrary(), nullptr);
  EXPECT_EQ(GetPyroGraphics(), nullptr);
  EXPECT_EQ(LoadPyroEffect("data/fx/a.pyro"), nullptr);  // every effect stays inert
  // The kit is there: it is not loaded again, even though it gave nothing.
  gEntryGivesLibrary = true;
  // The entry would now give a library, so a null result with the count still at 1 shows that the
  // first answer was kept.
  LoadPyroLibrary();
  EXPECT_EQ(gEntryCalls, 1);
  EXPECT_EQ(GetPyroKitLibrary(), nullptr);
  EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(PyroLibrary, WithoutTheKitThePlayerIsToldAndEffectsStayInert) {
  ASSERT_TRUE(WriteFile(work_.Path() + "/data/fx/a.pyro",
                        "[effect]\n[emitter a]\nduration = 0\nburst = 3\n"));
  MessageBoxRecorder boxes;
  platform::SetPyroKitAvailable(false);
  LoadPyroLibrary();
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, "pyro.dll");
  EXPECT_EQ(boxes.Requests()[0].caption, "file not found");
  EXPECT_EQ(boxes.Requests()[0].buttons, platform::MessageBoxButtons::OkCancel);
  EXPECT_EQ(GetPyroKitLibrary(), nullptr);
  EXPECT_EQ(GetPyroGraphics(), nullptr);
  // No effect file, so no emitter: nothing runs, nothing draws.
  EXPECT_EQ(LoadPyroEffect("data/fx/a.pyro"), nullptr);
  // The next attempt tries again, and finds the kit once it is there.
  LoadPyroLibrary();
  // A failed load is not remembered: the second attempt shows its own message box, and the entry
  // is not called while the kit is unavailable.
  EXPECT_EQ(boxes.Requests().size(), 2u);
  EXPECT_EQ(gEntryCalls, 0);
  platform::SetPyroKitAvailable(true);
  LoadPyroLibrary();
  EXPECT_NE(GetPyroKitLibrary(), nullptr);
  EXPECT_EQ(gEntryCalls, 1);
  EXPECT_EQ(boxes.Requests().size(), 2u);
}

TEST_F(PyroLibrary, EffectFilesLoadThroughTheManagerOrNotAtAll) {
  LoadPyroLibrary();
  ASSERT_TRUE(WriteFile(work_.Path() + "/data/fx/a.pyro",
                        "[effect]\n[emitter a]\nduration = 0\nburst = 3\n"
                        "[emitter b]\nduration = infinite\nrate = 5\n"));
  ASSERT_TRUE(WriteFile(work_.Path() + "/data/fx/bad.pyro", "[effect]\n[emitter a]\nrate = x\n"));
  auto file = LoadPyroEffect("data/fx/a.pyro");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->EmitterCount(), 2);
  auto emitter = file->CreateEmitter(file->GetEmitterInfo(0)->Id());
  ASSERT_NE(emitter, nullptr);
  emitter->Restart();
  emitter->Prepare(0.0f, 0.0f);
  // With a duration of 0 and a burst of 3, a step of zero length already gives all three
  // particles.
  emitter->Advance(0.0f, 0.0f, 10, 10, 0, true);
  EXPECT_EQ(emitter->LiveParticles(), 3u);
  // A file that exists but has a rate that is not a number gives null, just like a missing file or
  // a null path.
  EXPECT_EQ(LoadPyroEffect("data/fx/bad.pyro"), nullptr);
  EXPECT_EQ(LoadPyroEffect("data/fx/none.pyro"), nullptr);
  EXPECT_EQ(LoadPyroEffect(nullptr), nullptr);
}

TEST_F(PyroLibrary, SampleEffectsAreValid) {
  LoadPyroLibrary();
  for (const char* name : {"sparkle", "fountain", "halo"}) {
    // The samples are reached through QV_SAMPLE_DIR, as the working folder holds only what a test
    // writes there.
    const std::string path = std::string(QV_SAMPLE_DIR) + "/data/fx/" + name + ".pyro";
    auto file = LoadPyroEffect(path.c_str());
    ASSERT_NE(file, nullptr) << name;
    EXPECT_GE(file->EmitterCount(), 2) << name;
  }
}

}  // namespace
