/*
 * Feeds XML texts held in memory to a resource manager and checks which record, if any, each
 * lookup returns. One well-formed catalogue with repeated names and paths shows how clashes are
 * settled, and a set of malformed texts shows that a failed load leaves nothing to find. Each
 * manager is filled by a single LoadFromMemory, and the lookups follow it, since before a load
 * they return null.
 */
#include "engine/core/settings/res_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The repeats are deliberate: two names share one sprite path, one sprite name has two paths, and
// one sound name comes twice with no path at all.
const char kCatalogue[] = R"(<?xml version="1.0" encoding="utf-8"?>
<properties>
  <sprites_properties>
    <sprite name="worker" path="data/person/worker.png" quality="2" anim="yes" frames="8" time="400"/>
    <sprite name="worker_alias" path="data/person/worker.png" quality="9"/>
    <sprite name="moved" path="data/a.png"/>
    <sprite name="moved" path="data/b.png" localized="true"/>
  </sprites_properties>
  <fonts_properties><font name="main" path="data/fonts/main.fxml" quality="1"/></fonts_properties>
  <sounds_properties>
    <sound name="click" minVol="0.5" maxVol="1" pan="-0.25" once="1"/>
    <sound name="click" minVol="0.1"/>
  </sounds_properties>
  <events_properties>
    <event name="chop"><s name="a"/><s name="b"/><s/><s name="c"/></event>
  </events_properties>
  <music_properties><track name="music1" path="data/music/m1.ogg" maxVol="0.8"/></music_properties>
</properties>)";

TEST(ResManager, RecordsByPathAndName) {
  cResManagerImpl res;
  EXPECT_EQ(res.FindSprite("worker"), nullptr);  // nothing before a load
  // The length leaves out the literal's closing NUL, so the parser gets the document's text and
  // nothing after it.
  res.LoadFromMemory(kCatalogue, sizeof kCatalogue - 1);

  const SpriteRecord* worker = res.FindSprite("worker");
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(worker->path, "data\\person\\worker.png");
  EXPECT_EQ(worker->quality, 2);
  EXPECT_TRUE(worker->anim);
  EXPECT_EQ(worker->frames, 8);
  // The same path under another name: the first record serves both names.
  EXPECT_EQ(res.FindSprite("worker_alias"), worker);
  EXPECT_EQ(res.FindSprite("data\\person\\worker.png"), worker);
  EXPECT_EQ(res.FindSprite("data/person/worker.png"), nullptr);  // stored with backslashes
  // A name given again with another path moves to the later record.
  ASSERT_NE(res.FindSprite("moved"), nullptr);
  EXPECT_EQ(res.FindSprite("moved")->path, "data\\b.png");
  EXPECT_TRUE(res.FindSprite("moved")->localized);
  EXPECT_EQ(res.FindSprite("WORKER"), nullptr);  // exact, case-sensitive

  // Without a path, the first record of a name wins.
  const SoundRecord* click = res.FindSound("click");
  ASSERT_NE(click, nullptr);
  // The second click has minVol 0.1, so 0.5 here shows that it did not replace the first.
  EXPECT_FLOAT_EQ(click->minVol, 0.5f);
  EXPECT_FLOAT_EQ(click->pan, -0.25f);
  EXPECT_TRUE(click->once);

  const EventRecord* chop = res.FindEvent("chop");
  ASSERT_NE(chop, nullptr);
  // The element without a name keeps its place as an empty string, so "c" stays at index 3.
  EXPECT_EQ(chop->names, (std::vector<std::string>{"a", "b", "", "c"}));
  ASSERT_NE(res.FindFont("main"), nullptr);
  EXPECT_EQ(res.FindFont("main")->quality, 1);
  ASSERT_NE(res.FindMusic("music1"), nullptr);
  EXPECT_FLOAT_EQ(res.FindMusic("music1")->maxVol, 0.8f);
  EXPECT_EQ(res.FindMusic(nullptr), nullptr);
}

TEST(ResManager, BrokenDocumentsAddNothing) {
  const std::string cases[] = {
      "",
      "<properties><sprites_properties><s name='x' path='p'/>",  // truncated
      "<other><sprites_properties><s name='x'/></sprites_properties></other>",
      "\xff\xfe garbage",
  };
  for (const std::string& text : cases) {
    // A fresh manager for each text keeps a record from one case from hiding or causing a result
    // in the next.
    cResManagerImpl res;
    res.LoadFromMemory(text.data(), text.size());
    EXPECT_EQ(res.FindSprite("x"), nullptr) << text;
  }
}

}  // namespace
