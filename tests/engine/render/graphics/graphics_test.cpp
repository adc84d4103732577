// The frame on the recording device: init and its failures, the frame's
// states, bars, window snapping, device loss, textures and the dump.
#include "engine/render/graphics/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/app_version.h"
#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"
#include "platform/graphics/graphics_recording.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using platform::RecordingDevice;
using platform::RecordingDriver;
using platform::RenderState;

// What the hooks saw, in order.
std::vector<std::string>& Events() {
  // One list serves every test in the process, so SetUp empties it, and a test clears it again
  // just before the step whose events it compares.
  static std::vector<std::string> events;
  return events;
}

// Only the address is used: it stands in as a window handle that the tests can compare with the
// one the device was given.
int gGraphicsWindowTag = 0;
platform::DeviceWindow FakeWindow() {
  return &gGraphicsWindowTag;
}
// The isActive hook reads this at each call, so a test can change the focus between two frames
// without setting the hooks again.
bool gActive = true;

struct Message {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};
std::vector<Message>& Messages() {
  static std::vector<Message> messages;
  return messages;
}

// The colour is written in decimal, so opaque black, 0xFF000000, shows up in the expected strings
// as 4278190080.
void RecordFill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t c) {
  Events().push_back("fill " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                     std::to_string(x2) + " " + std::to_string(y2) + " " + std::to_string(c));
}

// SetUp installs the hooks but does not call grInit. Each test does that itself, after adjusting
// caps_, focus_, dpi_ or createFailures_, because those fields are read only when the driver is
// made.
class GraphicsFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    Messages().clear();
    gActive = true;
    // Runs inside grInit, and again for a later start. The graphics code takes ownership of the
    // driver; driver_ is a plain pointer to the latest one and must not be used once that driver
    // is gone.
    grSetDriverFactory([this]() {
      auto driver = std::make_unique<RecordingDriver>();
      Configure(*driver);
      driver_ = driver.get();
      return driver;
    });
    GraphicsShellHooks shell;
    shell.applicationWindow = [] { return FakeWindow(); };
    shell.isActive = [] { return gActive; };
    shell.sendMessage = [](uint32_t m, uintptr_t w, intptr_t l) {
      Messages().push_back({m, w, l});
    };
    // Only SpriteQuality gets a value of its own, the 2 that grDefaultSpriteQuality answers after
    // init; other keys fall back to the caller's default.
    shell.getSettingInt = [](const char* key, int def) {
      return std::string(key) == "SpriteQuality" ? 2 : def;
    };
    grSetShellHooks(shell);
    GraphicsResourceHooks res;
    // Each resource hook only notes its name, which lets tests check both how often and in which
    // order the graphics code calls them.
    res.resetBatch = [] { Events().push_back("resetBatch"); };
    res.createBatchBuffers = [] { Events().push_back("createBatchBuffers"); };
    res.releaseBatchBuffers = [] { Events().push_back("releaseBatchBuffers"); };
    res.unloadAllResources = [] { Events().push_back("unloadAll"); };
    res.restoreAllResources = [] { Events().push_back("restoreAll"); };
    res.unloadSprites = [] { Events().push_back("unloadSprites"); };
    res.reloadSprites = [] { Events().push_back("reloadSprites"); };
    res.deleteSprites = [] { Events().push_back("deleteSprites"); };
    res.releaseTextureLibrary = [] { Events().push_back("releaseTextures"); };
    res.deleteTextureLibrary = [] { Events().push_back("deleteTextures"); };
    // A named function rather than a lambda, so that a test replacing this hook can still pass the
    // call on to it.
    res.fillRect = RecordFill;
    grSetResourceHooks(res);
  }
  void TearDown() override {
    // Shutdown comes first because it still calls hooks such as deleteSprites. The factory is
    // dropped afterwards, as it holds a pointer to this fixture. Tests that have already called
    // grDone get a second call here.
    grDone(false);
    grSetDriverFactory(nullptr);
    grSetShellHooks({});
    grSetResourceHooks({});
  }

  // Tests adjust the driver a grInit will make.
  virtual void Configure(RecordingDriver& driver) {
    // With this display a full-screen 1024 x 768 picture is scaled by 1080 / 768 = 1.40625 to 1440
    // x 1080, leaving (1920 - 1440) / 2 = 240 pixels on either side. The full-screen tests build
    // on these numbers.
    driver.displayMode = {1920, 1080, platform::PixelFormat::X8R8G8B8};
    driver.caps = caps_;
    driver.createFailures = createFailures_;
    driver.focus = focus_;
    driver.dpiScale = dpi_;
  }
  // The cast holds because the fixture's driver is a RecordingDriver. Without a device the result
  // is null.
  RecordingDevice* Device() { return static_cast<RecordingDevice*>(grDevice()); }
  int Count(const std::string& event) {
    int n = 0;
    for (const std::string& e : Events()) n += e == event;
    return n;
  }

  RecordingDriver* driver_ = nullptr;
  platform::DeviceCaps caps_{4096, 2048, true, true, true};
  // How many device creations fail before one succeeds: 1 is survived by the second try, 2 ends
  // the program.
  int createFailures_ = 0;
  bool focus_ = true;
  float dpi_ = 1.0f;
};

TEST_F(GraphicsFrame, InitMakesTheDeviceAndFrame) {
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  EXPECT_TRUE(grIsInited());
  ASSERT_NE(Device(), nullptr);
  EXPECT_EQ(Device()->Params().width, 1024);
  EXPECT_EQ(Device()->Params().height, 768);
  EXPECT_EQ(Device()->Params().window, FakeWindow());
  EXPECT_EQ(grTextureSideLimit(), 512);
  // Comes from the fixture's getSettingInt hook.
  EXPECT_EQ(grDefaultSpriteQuality(), 2);
  EXPECT_TRUE(driver_->shown);
  EXPECT_EQ(driver_->clientWidth, 1024);  // the window fitted to the back buffer
  int32_t w, h, depth;
  bool full;
  grGetVideoMode(&w, &h, &depth, &full);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  EXPECT_EQ(depth, 32);
  EXPECT_FALSE(full);
  int32_t x1, y1, x2, y2;
  grGetClipRect(&x1, &y1, &x2, &y2);
  // With no clip set, the rectangle is the whole logical screen, in the units of the requested
  // mode rather than of the back buffer.
  EXPECT_EQ(x2, 1024);
  EXPECT_EQ(y2, 768);
  EXPECT_EQ(grTextureFormats().alpha.Format(), platform::PixelFormat::A8R8G8B8);
  EXPECT_EQ(grTextureFormats().opaque.Format(), platform::PixelFormat::X8R8G8B8);
  EXPECT_EQ(Count("createBatchBuffers"), 2);  // render-target selection and restore
  EXPECT_EQ(Count("restoreAll"), 1);

  // The same parameters again change nothing.
  RecordingDevice* first = Device();
  EXPECT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  // The same pointer shows that the device was kept, not made again.
  EXPECT_EQ(Device(), first);
  // Others re-initialise on a new device, keeping the registries.
  Events().clear();
  EXPECT_EQ(grInit(800, 600, 32, false, 0), kGrInitOk);
  EXPECT_NE(Device(), nullptr);
  // This is where a restart differs from grDone(false), which does call deleteSprites once.
  EXPECT_EQ(Count("deleteSprites"), 0);
  EXPECT_EQ(Count("reloadSprites"), 1);
  EXPECT_EQ(Device()->Params().width, 800);
}

TEST_F(GraphicsFrame, EngineStartUpIsCheckedAndGraphicsStartEitherWay) {
  testing_support::MessageBoxRecorder boxes;
  // Start from the fixture's hooks and add one, since setting a fresh struct would lose the window
  // and the settings.
  GraphicsShellHooks shell = grShellHooks();
  shell.checkEngineInit = appCheckEngineInitCalled;
  grSetShellHooks(shell);
  // The handshake flag outlives a single test, so it is cleared before the check and again at the
  // end.
  appResetEngineInitCalled();
  EXPECT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  EXPECT_TRUE(grIsInited());
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].caption, "QVEngine version error");
  EXPECT_EQ(boxes.Requests()[0].text,
            "Please call appQVEngineInit(QVENGINE_VERSION); from GameInit()");
  // After the handshake, nothing to tell.
  EXPECT_TRUE(appQVEngineInit(QVENGINE_VERSION));
  // Another size than before, because a repeat of the same parameters would change nothing and so
  // prove little.
  EXPECT_EQ(grInit(800, 600, 32, false, 0), kGrInitOk);
  EXPECT_EQ(boxes.Requests().size(), 1u);
  appResetEngineInitCalled();
}

TEST_F(GraphicsFrame, FullScreenUsesTheDisplayAndDpiScalesTheWindow) {
  ASSERT_EQ(grInit(1024, 768, 32, true, 0), kGrInitOk);
  EXPECT_TRUE(driver_->fullScreen);
  // Full screen takes the display's size for the back buffer, not the requested one; the
  // difference becomes the letter box of 240 pixels.
  EXPECT_EQ(Device()->Params().width, 1920);
  EXPECT_EQ(Device()->Params().height, 1080);
  EXPECT_EQ(grLetterBox().offsetX, 240);
  grDone(false);
  // A full-screen start after a full-screen run's shutdown, on a new driver.
  ASSERT_EQ(grInit(1024, 768, 32, true, 0), kGrInitOk);
  EXPECT_TRUE(driver_->fullScreen);
  grDone(false);
  // Takes effect with the next grInit, which makes a new driver: 1024 * 1.25 = 1280 and 768 * 1.25
  // = 960.
  dpi_ = 1.25f;
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  EXPECT_EQ(Device()->Params().width, 1280);
  EXPECT_EQ(Device()->Params().height, 960);
  EXPECT_FALSE(driver_->fullScreen);
}

TEST_F(GraphicsFrame, UnsuitableCardAndRetryAfterFailure) {
  testing_support::MessageBoxRecorder boxes;
  // One absent capability is enough to make the card unsuitable.
  caps_.opAdd = false;
  focus_ = false;
  // Without focus the failure has a code of its own and no message box appears; with focus the
  // same card gives the other code and one box.
  EXPECT_EQ(grInit(1024, 768, 32, false, 0), kGrInitUnsuitableNoFocus);
  EXPECT_FALSE(grIsInited());
  EXPECT_TRUE(boxes.Requests().empty());
  focus_ = true;
  EXPECT_EQ(grInit(1024, 768, 32, false, 0), kGrInitUnsuitable);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text,
            "Video card compatible with DirectX 8.0 or higher version not found");
  EXPECT_EQ(boxes.Requests()[0].caption, "Error");
  EXPECT_EQ(grDevice(), nullptr);
  // The same call after a failure tries again instead of answering 0.
  grDone(false);
  caps_.opAdd = true;
  EXPECT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  EXPECT_NE(grDevice(), nullptr);
}

TEST_F(GraphicsFrame, NoDriverFailsWithoutADevice) {
  // Replaces the fixture's factory by one that yields no driver, so driver_ stays null in this
  // test.
  grSetDriverFactory([] { return std::unique_ptr<platform::GraphicsDriver>(); });
  EXPECT_EQ(grInit(1024, 768, 32, false, 0), kGrInitNoDriver);
  EXPECT_FALSE(grIsInited());
  EXPECT_FALSE(grBeginFrame());
  grEndFrame(nullptr, nullptr);  // harmless without a device
}

TEST_F(GraphicsFrame, DeviceCreationIsTriedTwice) {
  createFailures_ = 1;
  EXPECT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  // One failed creation and one that worked, on the same driver.
  EXPECT_EQ(driver_->createCalls, 2);
}

using GraphicsFrameDeathTest = GraphicsFrame;

TEST_F(GraphicsFrameDeathTest, FatalFailuresExitWithFailure) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Uses up both tries. The exit happens in the death test's child process, so this process never
  // gets a device from these calls.
  createFailures_ = 2;
  EXPECT_EXIT(grInit(1024, 768, 32, false, 0), ::testing::ExitedWithCode(1), "");
  GraphicsShellHooks noWindow = grShellHooks();
  noWindow.applicationWindow = nullptr;
  grSetShellHooks(noWindow);
  // Creation may succeed again, which leaves the absent window as the only reason for the second
  // exit.
  createFailures_ = 0;
  EXPECT_EXIT(grInit(1024, 768, 32, false, 0), ::testing::ExitedWithCode(1), "");
}

TEST_F(GraphicsFrame, EveryFrameSendsItsStatesAfresh) {
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  for (int frame = 0; frame < 2; ++frame) {
    // Counters and recorded states are wiped before each pass. The second frame then passes only
    // if the defaults are sent again, not if they merely remain from the first.
    Device()->counts = {};
    Device()->renderStates.fill(RecordingDevice::kUnset);
    ASSERT_TRUE(grBeginFrame());
    EXPECT_EQ(grFrameCounter(), 1);
    EXPECT_TRUE(grBeginFrame());  // nested: nothing more
    EXPECT_EQ(Device()->counts.beginScene, 1);
    // Every default reached the device, also those it already had.
    EXPECT_EQ(Device()->counts.setRenderState, 33);
    // The 12 stage states and 10 sampler states are reported together as 22 in the frame
    // statistics.
    EXPECT_EQ(Device()->counts.setStageState, 12);
    EXPECT_EQ(Device()->counts.setSamplerState, 10);
    EXPECT_EQ(Device()->counts.setTexture, 2);
    EXPECT_EQ(Device()->RenderStateValue(RenderState::SrcBlend), 5u);
    EXPECT_EQ(Device()->RenderStateValue(RenderState::DestBlend), 6u);
    EXPECT_EQ(Device()->RenderStateValue(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(Device()->RenderStateValue(RenderState::SpecularEnable), 1u);
    EXPECT_EQ(Device()->StageValue(0, platform::StageState::ColorOp), 4u);
    EXPECT_EQ(Device()->StageValue(1, platform::StageState::ColorOp), 1u);
    EXPECT_EQ(Device()->SamplerValue(0, platform::SamplerState::AddressU), 3u);
    EXPECT_EQ(Device()->SamplerValue(1, platform::SamplerState::AddressU), 1u);
    EXPECT_EQ(Device()->counts.clear, 1);
    EXPECT_EQ(Device()->lastClearColour, 0xFF000000u);
    // The same value again is not sent.
    grStateCache().SetRenderState(RenderState::SrcBlend, 5);
    EXPECT_EQ(Device()->counts.setRenderState, 33);
    grEndFrame(nullptr, nullptr);
    // A single end closes the frame although begin was called twice: the nested begin does not
    // have to be matched.
    EXPECT_EQ(grFrameCounter(), 0);
    EXPECT_EQ(Device()->counts.endScene, 1);
    EXPECT_EQ(Device()->counts.present, 1);
  }
}

TEST_F(GraphicsFrame, StatisticsCountWhatReachedTheDevice) {
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  auto buffer = grDevice()->CreateVertexBuffer(16, 0x2C2);
  ASSERT_TRUE(grBeginFrame());
  DeviceStateCache& cache = grStateCache();
  // The second call with the same value is filtered out by the cache, which is why setVertexShader
  // is 1 below.
  cache.SetFvf(0x2C2);
  cache.SetFvf(0x2C2);
  cache.SetStreamSource(buffer.get(), 36);
  // A strip of 2 triangles uses 2 + 2 = 4 vertices and a list of 3 lines uses 3 * 2 = 6. That
  // gives the 5 polygons and 10 vertices expected after the frame.
  EXPECT_TRUE(cache.DrawPrimitive(platform::PrimitiveKind::TriangleStrip, 0, 2));
  EXPECT_TRUE(cache.DrawPrimitive(platform::PrimitiveKind::LineList, 4, 3));
  EXPECT_EQ(cache.Stats().drawPrimitive, 2);
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(cache.Stats().drawPrimitive, 0);  // cleared at the frame's end
  // The end of the frame moves the totals here and zeroes the running ones, so a finished frame is
  // read from this copy. It includes the defaults sent by grBeginFrame, hence 33 render states
  // without any set by the test.
  const RenderStats& s = cache.LastFrameStats();
  EXPECT_EQ(s.drawPrimitive, 2);
  EXPECT_EQ(s.numberPolygon, 5);
  EXPECT_EQ(s.numberVertex, 4 + 6);
  EXPECT_EQ(s.setVertexShader, 1);
  EXPECT_EQ(s.setRenderState, 33);
  EXPECT_EQ(s.setTextureStageState, 22);
  EXPECT_EQ(s.setTexture, 2);
  EXPECT_EQ(s.setMaterial, 0);

  SetUserFolderSettings(u"", u"Graphics Test");
  SetLogEnabled(true);
  // Writes the last finished frame's figures to the log, the same ones checked above.
  grDBGOut();
  LogClose();
  SetLogEnabled(false);
  const std::string log =
      testing_support::ReadFile(platform::NativePath(JoinPath(GetTempFolder(), "gerr.log")));
  for (const char* line :
       {"STATISTICS:", "SetMaterial = 0", "SetTexture = 2", "SetRenderState = 33",
        "SetTextureStageState = 22", "SetVertexShader = 1", "DrawPrimitive = 2",
        "NumberPolygon = 5", "NumberVertex = 10"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
  buffer.reset();
}

TEST_F(GraphicsFrame, BarsBesideAWideScreen) {
  // The viewport the bars are drawn in.
  static platform::Viewport barViewport;
  GraphicsResourceHooks res = grResourceHooks();
  res.fillRect = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t c) {
    // The viewport has to be caught during the fill: by the time grEndFrame returns, the clipped
    // one is back, as the end of this test checks. The lambda needs no capture because barViewport
    // is static.
    barViewport = static_cast<RecordingDevice*>(grDevice())->viewport;
    RecordFill(x1, y1, x2, y2, c);
  };
  grSetResourceHooks(res);
  ASSERT_EQ(grInit(1024, 768, 32, true, 0), kGrInitOk);  // 1920 x 1080
  ASSERT_TRUE(grBeginFrame());
  // Cleared after the begin, so the list starts with what grEndFrame does.
  Events().clear();
  grEndFrame(nullptr, nullptr);
  // The whole back buffer, not a pixel more.
  EXPECT_EQ(barViewport.x, 0);
  EXPECT_EQ(barViewport.y, 0);
  EXPECT_EQ(barViewport.width, 1920);
  EXPECT_EQ(barViewport.height, 1080);
  // side = 240 / 1.40625 = 170.67 -> 171; end = 171 + 1024.
  ASSERT_GE(Events().size(), 2u);
  // Coordinates are logical and relative to the picture, so the left bar lies at negative x and
  // the right one starts at 1024.
  EXPECT_EQ(Events()[0], "fill -171 0 0 768 4278190080");
  EXPECT_EQ(Events()[1], "fill 1024 0 1195 768 4278190080");
  int32_t x1, y1, x2, y2;
  grGetClipRect(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 1024);
  // Drawing the bars must not leave its wide viewport behind: the picture is again 1440 pixels
  // wide, starting at 240.
  EXPECT_EQ(Device()->viewport.x, 240);
  EXPECT_EQ(Device()->viewport.width, 1440);
}

int32_t gSpriteTag = 0;
// The result is only an address to pass around and must never be dereferenced. The hooks of the
// bar test ignore the pointer and answer fixed sizes.
CSprite* FakeSprite() {
  return reinterpret_cast<CSprite*>(&gSpriteTag);
}

TEST_F(GraphicsFrame, BarSpritesAndTheMirroredRightBar) {
  GraphicsResourceHooks res = grResourceHooks();
  res.spriteWidth = [](const CSprite*) { return int32_t{100}; };
  res.spriteFrameHeight = [](const CSprite*) { return int32_t{768}; };
  res.drawBarSprite = [](CSprite*, int32_t x, int32_t y, int32_t w, int32_t h) {
    Events().push_back("sprite " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(w) + " " + std::to_string(h));
  };
  grSetResourceHooks(res);
  ASSERT_EQ(grInit(1024, 768, 32, true, 0), kGrInitOk);
  ASSERT_TRUE(grBeginFrame());
  Events().clear();
  // Only the left sprite is given. The right bar then reuses it with a negative width, drawn from
  // 1024 as -71, which mirrors it. Each sprite is followed by a fill for the rest of its bar, 171
  // - 71 = 100 units.
  grEndFrame(FakeSprite(), nullptr);
  // sw = 100 / 1.40625 = 71.1 -> 71; r = 71 + 1024.
  const std::vector<std::string> want = {"sprite -71 0 71 768", "fill -171 0 -71 768 4278190080",
                                         "sprite 1024 0 -71 768",
                                         "fill 1095 0 1195 768 4278190080"};
  ASSERT_GE(Events().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(Events()[i], want[i]);
}

TEST_F(GraphicsFrame, NoBarsWhenTheScreenFitsOrIsTaller) {
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  ASSERT_TRUE(grBeginFrame());
  Events().clear();
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(Count("fill -171 0 0 768 4278190080"), 0);
  // rfind with position 0 matches only at the start of the string, so this rejects a fill with any
  // coordinates, not just the one named above.
  for (const std::string& e : Events()) EXPECT_NE(e.rfind("fill", 0), 0u) << e;
}

TEST_F(GraphicsFrame, AResizedWindowSnapsBackWhileActive) {
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  // Init already fits the window, so the test compares against the count after it rather than
  // against zero.
  const int fits = driver_->fitCalls;
  // Plays a user who has dragged the window narrower than the back buffer.
  driver_->clientWidth = 900;
  gActive = false;
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(driver_->fitCalls, fits);
  gActive = true;
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(driver_->fitCalls, fits + 1);
  EXPECT_EQ(driver_->clientWidth, 1024);
}

TEST_F(GraphicsFrame, LostDeviceSkipsFramesThenResetsOnce) {
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  // The pointer stays good for the whole test, as a reset reuses the device object instead of
  // making another.
  RecordingDevice* device = Device();
  device->SimulateStatus(platform::DeviceStatus::Lost);
  const int presents = device->counts.present;
  EXPECT_FALSE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(device->counts.present, presents);
  EXPECT_EQ(device->counts.beginScene, 0);

  device->SimulateStatus(platform::DeviceStatus::NotReset);
  // Fails one reset only; the next begin tries again and succeeds.
  device->failNextReset = true;
  Events().clear();
  EXPECT_FALSE(grBeginFrame());  // a failed reset skips the frame and is tried again
  EXPECT_TRUE(Messages().empty());
  // Resources are let go before the reset is attempted, so this has happened even though the reset
  // failed.
  EXPECT_EQ(Count("unloadSprites"), 1);

  // The retry goes through the release steps once more, so the list must start empty for the order
  // below to match from its first entry.
  Events().clear();
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  // A second good frame shows that the reset message is sent once, not with every frame.
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].message, kMessageDeviceReset);
  EXPECT_EQ(Messages()[0].wParam, 0u);
  EXPECT_EQ(Messages()[0].lParam, 0);
  // Released before the reset, rebuilt after it, in that order.
  const std::vector<std::string> order = {
      "resetBatch",      "unloadAll",           "unloadSprites",
      "releaseTextures", "releaseBatchBuffers", "createBatchBuffers",
      "restoreAll",      "reloadSprites",       "createBatchBuffers"};
  ASSERT_GE(Events().size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(Events()[i], order[i]) << i;
  EXPECT_EQ(device->liveSurfaces, 2);  // the back buffer's surfaces again
  // Only the two completed frames were presented; the skipped ones added nothing.
  EXPECT_EQ(device->counts.present, presents + 2);
}

TEST_F(GraphicsFrame, ClipRectangleIsClampedAndAppliedAsViewport) {
  ASSERT_EQ(grInit(1024, 768, 32, true, 0), kGrInitOk);  // 1920 x 1080
  // Scaled by 1.40625 and moved by the 240 pixel offset: x = 240 + 14.06 -> 254, y = 28.1 -> 28,
  // width 100 -> 140.6 -> 141, height 50 -> 70.3 -> 70.
  grSetClipRect(10, 20, 110, 70);
  EXPECT_EQ(Device()->viewport.x, 254);
  EXPECT_EQ(Device()->viewport.y, 28);
  EXPECT_EQ(Device()->viewport.width, 141);
  EXPECT_EQ(Device()->viewport.height, 70);
  // The projection spans the clip rectangle's 100 x 50 logical units, not the pixels; y is negated
  // because it grows downwards on the screen.
  EXPECT_FLOAT_EQ(Device()->projection.m[0][0], 2.0f / 100.0f);
  EXPECT_FLOAT_EQ(Device()->projection.m[1][1], -2.0f / 50.0f);
  int32_t x1, y1, x2, y2;
  grSetClipRect(50, 50, 40, 60);  // inverted: ignored
  grGetClipRect(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(x2, 110);
  grSetClipRect(-30, -5, 2000, 900);
  grGetClipRect(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 1024);
  EXPECT_EQ(y2, 768);
  ScreenPoint out;
  EXPECT_EQ(grWindowToScreen(out, {240, 0}, true).x, 0);
  // This point lies in the right bar: (1919 - 240) / 1.40625 is about 1194, and the answer stops
  // at the screen's edge, 1024.
  EXPECT_EQ(grWindowToScreen(out, {1919, 5}, true).x, 1024);
}

TEST_F(GraphicsFrame, DeviceTextureSides) {
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);  // caps: 4096 x 2048
  const TextureFormat* alpha = grChooseTextureFormat(true, false);
  // Both sides must be powers of two from 2 up and within the device's limits, which differ: 4096
  // is allowed as a width but not as a height. 0x10004 has 4 in its low 16 bits, so it would pass
  // if the side were cut to 16 bits before the check.
  struct Case {
    int32_t w, h;
    bool made;
  } cases[] = {
      {2, 2, true},   {256, 64, true},   {4096, 2048, true},  {1, 4, false},     {4, 1, false},
      {0, 4, false},  {3, 4, false},     {96, 64, false},     {8192, 16, false}, {16, 4096, false},
      {-4, 4, false}, {65536, 2, false}, {0x10004, 4, false},
  };
  for (const Case& c : cases) {
    auto texture = CreateDeviceTexture(c.w, c.h, alpha);
    EXPECT_EQ(texture != nullptr, c.made) << c.w << "x" << c.h;
    if (texture) {
      EXPECT_EQ(texture->Width(), c.w);
      EXPECT_EQ(texture->Format(), platform::PixelFormat::A8R8G8B8);
    }
  }
  // This check knows nothing of the device: 32768 passes here although the caps stop at 4096. 1 is
  // refused although it is a power of two.
  EXPECT_TRUE(IsPowerOfTwoSide(32768));
  EXPECT_FALSE(IsPowerOfTwoSide(1));
  EXPECT_EQ(CreateDeviceTexture(4, 4, nullptr), nullptr);
  EXPECT_STREQ(grTextureFormatLabel(grChooseTextureFormat(false, false)), " RGB");
  EXPECT_STREQ(grTextureFormatLabel(alpha), " RGBA");
  EXPECT_STREQ(grTextureFormatLabel(nullptr), " UNK");
}

TEST_F(GraphicsFrame, DoneReleasesEverything) {
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  // Left open on purpose, so that shutdown meets a frame in progress.
  ASSERT_TRUE(grBeginFrame());
  // From here on the counts belong to grDone alone, not to the init before it.
  Events().clear();
  grDone(false);
  EXPECT_FALSE(grIsInited());
  EXPECT_EQ(grDevice(), nullptr);
  // Neither the frame it never finished nor the last one it did counts
  // for the next start.
  EXPECT_EQ(grStateCache().Stats().setRenderState, 0);
  EXPECT_EQ(grStateCache().LastFrameStats().setRenderState, 0);
  EXPECT_EQ(Count("deleteSprites"), 1);
  EXPECT_EQ(Count("deleteTextures"), 1);
  EXPECT_EQ(grFrameCounter(), 0);
  // After shutdown a frame is refused, just as when graphics never started.
  EXPECT_FALSE(grBeginFrame());
  int32_t w, h, depth;
  bool full;
  grGetVideoMode(&w, &h, &depth, &full);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(depth, 0);
}

}  // namespace
