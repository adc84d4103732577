// Layered animation scripts: reading scripts, layers and cues; layers
// stretched over their window or run on the script's clock; which depths the
// front and back draws take; cues that fire once per frame entry up to their
// count, with pan and fade; play with an explicit period; stop and reload.
#include "engine/anim/anim_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "anim_sound.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/sound/sound_script.h"

namespace {

const char kScripts[] = "data/scripts.ini";

// "strip": 4 frames of 8 x 8 over 2000 ms; "spin": 4 frames over 400 ms;
// "flash": additive.
const std::string kScriptCatalogue =
    "<Animations>\n"
    "  <Animation id=\"strip\" path=\"data/strip.png\" period=\"2000\" frames=\"4\"/>\n"
    "  <Animation id=\"spin\" path=\"data/strip.png\" period=\"400\" frames=\"4\"/>\n"
    "  <Animation id=\"flash\" path=\"data/strip.png\" period=\"400\" frames=\"4\" isAdd=\"1\"/>\n"
    "</Animations>\n";

const std::string kScriptFile =
    "[Idle]\n"
    "period=0\n"  // 2000
    "x=5\ny=7\n"
    "1=Late\n2=Cycled\n3=\n4=NotRead\n"
    "[Late]\nanim=strip\ntimeMin=0.5\ntimeMax=1.0\nlayer=-1\n"
    "[Cycled]\nanim=strip\ntimeMin=0.5\ntimeMax=1.0\nlayer=0\nisCycle=3\nxs=2\nys=0.5\n"
    "[NotRead]\nanim=strip\n"
    // A cyclic 1000 ms script whose one layer shows each frame of "spin"
    // two or three times a run.
    "[Cues]\nperiod=1000\nisCycle=1\n1=Spin\nsounds=CueSounds\n"
    "[Spin]\nanim=spin\ntimeMin=0\ntimeMax=1\nisCycle=1\n"
    "[CueSounds]\n"
    "sound0=click\nanim0=0\nframe0=0\nnum0=1\n"
    "sound1=click\nanim1=0\nframe1=2\nnum1=2\n"
    "sound2=nosuchsound\nanim2=0\nframe2=1\nnum2=5\n"
    "sound4=beyondthegap\n"
    // The same once, not cyclic.
    "[Once]\nperiod=1000\n1=Spin\n"
    // Overlays: a plain and an additive layer.
    "[Overlay]\n1=Plain\n2=Additive\n"
    "[Plain]\nanim=spin\ntimeMax=1\n"
    "[Additive]\nanim=flash\ntimeMax=1\n"
    "[Unknown]\n1=Missing\n"
    "[Missing]\nanim=nosuchanim\ntimeMax=1\nxs=2\n";

using anim_test::gPanAsked;

class AnimScriptTest : public anim_test::AnimFixture {
 protected:
  void SetUp() override {
    AnimFixture::SetUp();
    sound_ = std::make_unique<anim_test::ScopedSoundLibrary>();
    WriteCatalogue(kScriptCatalogue);
    anim_test::WriteStrip("data/strip.png", 8, 8, 4);
    ASSERT_TRUE(Catalogue().Load());
    ASSERT_TRUE(testing_support::WriteFile("data/click.wav", sound_library_fixture::MonoWav(20)));
    ASSERT_TRUE(
        testing_support::WriteFile("data/snd/sounds.ini", "[click]\nname=data/click.wav\n"));
    ASSERT_TRUE(testing_support::WriteFile(kScripts, kScriptFile));
    platform::InvalidatePathCache();
    sndLoadScript("data/snd/sounds.ini");
  }
  void TearDown() override {
    script_.reset();
    sound_.reset();
    ClearIniCache();
    AnimFixture::TearDown();
  }

  cAnimScript& Script() {
    if (!script_) script_ = std::make_unique<cAnimScript>();
    return *script_;
  }
  int Plays() const { return sound_->Count("play once"); }
  // Steps the script `count` times by dt ms.
  void Step(int count, int32_t dt = 25) {
    for (int i = 0; i < count; ++i) Script().Update(dt);
  }
  size_t QuadsDrawn(bool front, bool overlay = false) {
    return DrawnVertices([&] {
             if (front)
               Script().DrawFront({100, 100}, overlay, DrawState(), 0x80FFFFFF);
             else
               Script().DrawBack({100, 100}, overlay, DrawState(), 0x80FFFFFF);
           }).size() /
           4;
  }

  std::unique_ptr<anim_test::ScopedSoundLibrary> sound_;
  std::unique_ptr<cAnimScript> script_;
};

TEST_F(AnimScriptTest, LoadReadsScriptsLayersAndCues) {
  Script().Load(kScripts, "Idle");
  Script().Load(kScripts, "Cues");
  Script().Load("data/none.ini", "Idle");  // missing file
  Script().Load(kScripts, "");
  Script().Load(nullptr, "Idle");
  ASSERT_EQ(Script().Scripts().size(), 2u);
  EXPECT_EQ(Script().File(), kScripts);
  const cAnimScriptEntry& idle = Script().Scripts()[0];
  EXPECT_EQ(idle.name, GetNameId("Idle"));
  EXPECT_EQ(idle.period, 2000);
  EXPECT_FALSE(idle.isCycle);
  EXPECT_EQ(idle.x, 5);
  EXPECT_EQ(idle.y, 7);
  EXPECT_EQ(idle.cueCount, 0);
  // Layer 3 is empty, so layer 4 is not read.
  ASSERT_EQ(Script().Layers().size(), 3u);
  const cAnimScriptLayer& late = Script().Layers()[0];
  const cAnimScriptLayer& cycled = Script().Layers()[1];
  EXPECT_EQ(late.name, "Late");
  EXPECT_EQ(late.xs, 1.0f);  // both absent: 1
  EXPECT_EQ(late.ys, 1.0f);
  EXPECT_EQ(late.layer, -1);
  EXPECT_EQ(late.flags, 0u);
  EXPECT_TRUE(late.anim.HoldsReference());
  EXPECT_EQ(cycled.xs, 2.0f);
  EXPECT_EQ(cycled.ys, 0.5f);
  EXPECT_EQ(cycled.flags, cAnimScriptLayer::isCycle);  // odd counts as true

  const cAnimScriptEntry& cues = Script().Scripts()[1];
  EXPECT_TRUE(cues.isCycle);
  EXPECT_EQ(cues.sounds, "CueSounds");
  // sound3 is empty: sound4 is not read. An unknown sound gives a silent cue.
  ASSERT_EQ(cues.cueCount, 3);
  EXPECT_TRUE(cues.Cue(0).sound);
  EXPECT_EQ(cues.Cue(1).frame, 2);
  EXPECT_EQ(cues.Cue(1).num, 2);
  EXPECT_FALSE(cues.Cue(2).sound);
  EXPECT_EQ(cues.Cue(7).num, 0);  // beyond the count: the empty cue
}

TEST_F(AnimScriptTest, LayersStretchedOverTheirWindowOrOnTheScriptClock) {
  Script().Load(kScripts, "Idle");
  ASSERT_TRUE(Script().Play(0, "Idle"));
  const cAnimScriptLayer& late = Script().Layers()[0];
  const cAnimScriptLayer& cycled = Script().Layers()[1];
  Step(39);  // 975 ms: before the window
  EXPECT_FALSE(Script().IsActive(late));
  EXPECT_EQ(QuadsDrawn(true) + QuadsDrawn(false), 0u);
  Step(1);  // 1000 ms: the window opens
  EXPECT_TRUE(Script().IsActive(late));
  EXPECT_EQ(Script().GetLayerTime(late), 0);
  EXPECT_EQ(Script().GetLayerTime(cycled), 0);
  Step(20);  // 1500 ms
  // Stretched: half the window is half the 2000 ms animation (double speed);
  // on the clock: 500 ms into it.
  EXPECT_EQ(Script().GetLayerTime(late), 1000);
  EXPECT_EQ(late.anim.GetFrameAt(Script().GetLayerTime(late)), 2);
  EXPECT_EQ(Script().GetLayerTime(cycled), 500);
  EXPECT_EQ(cycled.anim.GetFrameAt(Script().GetLayerTime(cycled)), 1);

  // The back draw takes depth -1 only, the front draw depth 0 only. Both sit
  // at the point plus the layer's and the script's offsets (centred).
  EXPECT_EQ(DrawnRectOf([&] {
              Script().DrawBack({100, 100}, false, DrawState(), 0);
            }),
            (anim_test::DrawnRect{101, 103, 8, 8, 0xFFFFFFFF}));
  // xs 2, ys 0.5: twice as wide, half as high.
  EXPECT_EQ(DrawnRectOf([&] {
              Script().DrawFront({100, 100}, false, DrawState(), 0);
            }),
            (anim_test::DrawnRect{97, 105, 16, 4, 0xFFFFFFFF}));
  // The scale moves the offsets too.
  Script().scale = 2.0f;
  EXPECT_EQ(DrawnRectOf([&] {
              Script().DrawBack({100, 100}, false, DrawState(), 0);
            }),
            (anim_test::DrawnRect{102, 106, 16, 16, 0xFFFFFFFF}));
  Script().scale = 1.0f;
  Script().hidden = true;
  EXPECT_EQ(QuadsDrawn(false), 0u);
  Script().hidden = false;

  // The script's own period loops through the timer.
  Step(18);
  EXPECT_FALSE(Script().Update(25));
  EXPECT_TRUE(Script().Update(25));
  EXPECT_FALSE(Script().Timer().IsFinished());
  EXPECT_EQ(Script().Timer().current, 0);
}

TEST_F(AnimScriptTest, ExplicitPeriodRunsOnce) {
  Script().Load(kScripts, "Once");
  Script().Load(kScripts, "Cues");
  ASSERT_TRUE(Script().Play(500, "Once"));
  EXPECT_EQ(Script().Timer().period, 500);
  Step(19);
  EXPECT_EQ(QuadsDrawn(true), 1u);
  EXPECT_EQ(QuadsDrawn(false), 0u);  // depth 0 is a front layer
  EXPECT_TRUE(Script().Update(25));
  EXPECT_TRUE(Script().Timer().IsFinished());
  EXPECT_EQ(QuadsDrawn(true), 0u);
  Step(40);
  EXPECT_EQ(QuadsDrawn(true), 0u);

  // A cyclic script played with a period restarts after each one.
  ASSERT_TRUE(Script().Play(500, "Cues"));
  for (int run = 0; run < 3; ++run) {
    Step(19);
    EXPECT_TRUE(Script().Update(25)) << run;
    EXPECT_FALSE(Script().Timer().IsFinished());
    EXPECT_EQ(QuadsDrawn(true), 1u);
  }

  // A name no script has keeps the old period and draws nothing; no name
  // does nothing at all.
  EXPECT_FALSE(Script().Play(0, "Nobody"));
  EXPECT_EQ(Script().Timer().period, 500);
  EXPECT_EQ(QuadsDrawn(true), 0u);
  EXPECT_FALSE(Script().Play(0, ""));
  EXPECT_EQ(Script().Current(), GetNameId("Nobody"));
}

TEST_F(AnimScriptTest, CuesPlayOncePerFrameEntryUpToTheirCount) {
  Script().Load(kScripts, "Cues");
  Script().panX = 768;
  ASSERT_TRUE(Script().Play(0, "Cues"));
  // Frame 0 shows three times a run, frame 2 twice: the cue of num 1 plays
  // once, the cue of num 2 twice.
  Step(40);
  EXPECT_EQ(Plays(), 3);
  EXPECT_EQ(Script().Scripts()[0].Cue(0).played, 0);  // the restart reset the counts
  Step(40);
  EXPECT_EQ(Plays(), 6);
  // Each play is panned from panX.
  EXPECT_EQ(gPanAsked, std::vector<int>(6, 768));

  // Without a pan the cue keeps its own; hidden scripts and silenced ones
  // play nothing.
  sound_->ClearCalls();
  gPanAsked.clear();
  Script().panX = cAnimScript::kNoPan;
  Step(40);
  EXPECT_EQ(Plays(), 3);
  EXPECT_TRUE(gPanAsked.empty());
  Script().hidden = true;
  Step(40);
  Script().hidden = false;
  Script().soundsOn = false;
  Step(40);
  EXPECT_EQ(Plays(), 3);
}

TEST_F(AnimScriptTest, FadeReachesZeroOnThe101stUpdateAndSilencesCues) {
  Script().Load(kScripts, "Cues");
  ASSERT_TRUE(Script().Play(0, "Cues"));
  Script().fading = true;
  Step(100);
  EXPECT_GT(Script().alpha, 0.0f);
  const int plays = Plays();
  EXPECT_GT(plays, 0);
  Step(1);
  EXPECT_EQ(Script().alpha, 0.0f);
  Step(200);
  EXPECT_EQ(Script().alpha, 0.0f);
  EXPECT_EQ(Plays(), plays);
}

TEST_F(AnimScriptTest, OverlayDrawsNonAdditiveLayersTwice) {
  Script().Load(kScripts, "Overlay");
  Script().Load(kScripts, "Unknown");
  ASSERT_EQ(Script().Layers().size(), 3u);
  const cAnimScriptLayer& missing = Script().Layers()[2];
  EXPECT_EQ(missing.anim.GetSprite(), nullptr);
  EXPECT_EQ(missing.xs, 2.0f);  // one scale given: the other stays 0
  EXPECT_EQ(missing.ys, 0.0f);
  ASSERT_TRUE(Script().Play(0, "Overlay"));
  EXPECT_EQ(QuadsDrawn(true, false), 2u);
  EXPECT_EQ(QuadsDrawn(true, true), 3u);
  // The second pass of the plain layer takes the owner's colour.
  const std::vector<sVertexXYZDST2> v = DrawnVertices([&] {
    Script().DrawFront({0, 0}, true, DrawState(), 0x80FFFFFF);
  });
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[4].diffuse, 0x80FFFFFFu);
  // A layer whose animation the catalogue lacks draws nothing.
  ASSERT_TRUE(Script().Play(0, "Unknown"));
  EXPECT_EQ(QuadsDrawn(true, true), 0u);
}

TEST_F(AnimScriptTest, StopReleasesEverythingAndLoadsAgain) {
  Script().Load(kScripts, "Cues");
  Script().Load(kScripts, "Idle");
  Script().Play(0, "Cues");
  Step(10);
  Script().fading = true;
  Script().scale = 3.0f;
  Script().Stop();
  EXPECT_TRUE(Script().Scripts().empty());
  EXPECT_TRUE(Script().Layers().empty());
  EXPECT_TRUE(Script().Timer().IsFinished());
  EXPECT_TRUE(Script().fading);
  EXPECT_EQ(Script().scale, 3.0f);
  EXPECT_EQ(Script().File(), kScripts);
  // The layers gave their catalogue references back.
  EXPECT_EQ(Catalogue().FindEntry("spin")->refCount, 0);
  EXPECT_EQ(Catalogue().FindEntry("strip")->refCount, 0);
  Script().Load(kScripts, "Idle");
  EXPECT_EQ(Catalogue().FindEntry("strip")->refCount, 2);
  ASSERT_TRUE(Script().Play(0, "Idle"));
  Step(60);
  EXPECT_EQ(QuadsDrawn(true), 1u);
}

}  // namespace
