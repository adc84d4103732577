// Flying messages: the hold, the fade and the 180-pixel rise, the text and
// its icon, where the text is drawn near the screen's sides, and the record
// a map file may hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "engine/render/font_fixtures.h"
#include "engine/render/fonts/font_hooks.h"
#include "engine/render/fonts/font_text.h"
#include "engine/render/fonts/graph_font.h"
#include "game/objects/effects/flying_message.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_text_font.h"

namespace effects_test {
namespace {

using Fx::cFlyingMessage;

class FlyingMessageTest : public EffectsTest {
 protected:
  // A message made by the factory as the game model makes it, placed,
  // started and added to the map.
  cFlyingMessage* Show(const char16_t* text, const char* icon, float x, float y) {
    Map::ObjectPtr object = GetObjectFactory()->Create("fx", "flyingMessage");
    auto* message = dynamic_cast<cFlyingMessage*>(object.get());
    EXPECT_NE(message, nullptr);
    if (!message) return nullptr;
    object->SetPosition(x, y);
    IFlyingMessage* shown = object->As<IFlyingMessage>();
    shown->SetMessage(text, icon);
    shown->StartMessage();
    map_->AddObject(std::move(object));
    return message;
  }
};

TEST_F(FlyingMessageTest, HoldsFadesAndRises180PixelsThenGoes) {
  cFlyingMessage* message = Show(u"+5", "walk", 500, 400);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetLayer(), cFlyingMessage::kLayer);
  EXPECT_FALSE(message->HasFlag(Map::kFlagClickable | Map::kFlagSaveable));
  EXPECT_EQ(message->Text(), u"+5");
  EXPECT_TRUE(message->HasIcon());
  struct Moment {
    int step;
    int alphaLow, alphaHigh;
  };
  // 1000 ms fully visible, then 2000 ms of fading.
  const Moment moments[] = {
      {1, 255, 255}, {40, 255, 255}, {41, 250, 254}, {80, 125, 130}, {119, 1, 5}};
  int step = 0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.step);
    Step(m.step - step);
    step = m.step;
    ASSERT_TRUE(InMap(message));
    EXPECT_FLOAT_EQ(message->GetY(), 400.0f - 1.5f * static_cast<float>(m.step));
    EXPECT_GE(message->Alpha(), m.alphaLow);
    EXPECT_LE(message->Alpha(), m.alphaHigh);
  }
  // The 120th step, 3000 ms and 180 pixels in: gone.
  Step();
  EXPECT_FALSE(InMap(message));
}

TEST_F(FlyingMessageTest, AnEmptyTextHasNoIconYetRisesAndFadesAsLong) {
  cFlyingMessage* message = Show(u"", "walk", 100, 300);
  ASSERT_NE(message, nullptr);
  EXPECT_FALSE(message->HasIcon());
  EXPECT_EQ(StepUntil([&] { return !InMap(message); }, 200), 120);
  // A text beyond 50 characters is cut; an unknown icon is none.
  cFlyingMessage* longer = Show(std::u16string(60, u'x').c_str(), "no_such_animation", 100, 300);
  EXPECT_EQ(longer->Text().size(), 50u);
  EXPECT_FALSE(longer->HasIcon());
}

TEST(FlyingMessageCentre, KeepsTheTextClearOfTheScreenSides) {
  struct Case {
    int32_t x0, width, centre;
  };
  const Case cases[] = {
      {1010, 100, 954},  // ends at 1004
      {5, 60, 50},       // starts at 20
      {500, 80, 500},   {954, 100, 954}, {50, 60, 50}, {5, 0, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cFlyingMessage::CentreOnScreen(c.x0, c.width), c.centre) << c.x0 << " " << c.width;
}

// A message 100 x 20 drawn clear of the screen's top and foot and of what
// the screen draws over the map: under a box it rises towards it stops; of
// one it starts level with it stands aside or lifts above it, whichever
// moves it less; one it starts above it, or beside it, leaves it be.
TEST(FlyingMessagePlace, KeepsOnTheScreenAndClearOfTheBoxesOverTheMap) {
  // A tall board down the left side, a wide bar along the foot.
  const std::vector<ScreenBox> boxes = {{8, 8, 60, 258}, {300, 700, 720, 764}};
  struct Case {
    const char* what;
    int32_t x0, y0, startY;
    IntPair at;
  };
  const Case cases[] = {
      {"in the open", 500, 300, 400, {500, 300}},
      {"at the top", 500, 2, 150, {500, 14}},
      {"at the foot", 900, 766, 766, {900, 754}},
      {"risen to the board from below", 100, 200, 330, {100, 272}},
      {"not yet at the board", 100, 300, 330, {100, 300}},
      {"started beside the board", 90, 150, 150, {114, 150}},
      {"started on the foot's bar", 500, 710, 710, {500, 686}},
      {"started above the bar", 500, 600, 650, {500, 600}},
      {"right of the board", 200, 100, 250, {200, 100}},
  };
  for (const Case& c : cases) {
    const IntPair at = cFlyingMessage::PlaceClear(c.x0, c.y0, c.startY, 100, 20, &boxes);
    EXPECT_EQ(at.x, c.at.x) << c.what;
    EXPECT_EQ(at.y, c.at.y) << c.what;
  }
  // No boxes: the screen's top alone.
  EXPECT_EQ(cFlyingMessage::PlaceClear(500, -30, 100, 100, 20, nullptr).y, 14);
}

TEST_F(FlyingMessageTest, DrawsTheTextInTheGameFontAndTheIconRightOfTheCentre) {
  InstallFontHooks();
  ASSERT_TRUE(font_fixtures::WriteSampleFonts());
  WriteIni("data/fonts/fonts.ini", "[TextFont]\nname=data/fonts/sample\nfont=1\n");
  LoadGameTextFont();
  CGraphFont* font = GetGameTextFont();
  ASSERT_NE(font, nullptr);
  const int32_t textWidth = GetTextWidth(font, u"+5", kWholeText);
  ASSERT_GT(textWidth, 0);
  const int32_t width = textWidth + 16;  // the icon's picture is 16 wide

  for (float x : {1010.0f, 500.0f}) {
    SCOPED_TRACE(x);
    cFlyingMessage* message = Show(u"+5", "walk", x, 300);
    ASSERT_NE(message, nullptr);
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { map_->Draw(); });
    ASSERT_GT(v.size(), 4u);
    const int32_t centre = cFlyingMessage::CentreOnScreen(static_cast<int32_t>(x), width);
    // The icon is the last quad, centred right of the centre.
    const auto icon = v.end() - 4;
    const float iconX =
        (std::min_element(icon, v.end(), [](auto& a, auto& b) { return a.x < b.x; })->x +
         std::max_element(icon, v.end(), [](auto& a, auto& b) { return a.x < b.x; })->x) /
        2.0f;
    EXPECT_NEAR(iconX, static_cast<float>(centre + 10), 0.5f);
    float textLeft = 1e9f;
    for (auto it = v.begin(); it != icon; ++it) textLeft = std::min(textLeft, it->x);
    EXPECT_NEAR(textLeft, static_cast<float>(centre - width / 2), 0.5f);
    EXPECT_EQ(v.front().diffuse >> 24, 255u);
    message->Delete();
    Step();
  }
  ReleaseGameTextFont();
}

TEST_F(FlyingMessageTest, AMessageInAMapFileTakesItsWholeRecord) {
  cFlyingMessage written;
  written.SetType("fx");
  written.SetSubType("flyingMessage");
  written.SetPosition(30, 40);
  BinWriter writer;
  written.SaveBinary(writer);
  writer.WriteInt(77);  // the next record

  BinReader reader;
  reader.Assign(writer.Bytes().data(), writer.Bytes().size());
  cFlyingMessage read;
  read.SetType(reader.ReadString());
  read.SetSubType(reader.ReadString());
  ASSERT_TRUE(read.LoadBinary(reader));
  EXPECT_EQ(read.GetIntPosition(), (IntPair{30, 40}));
  EXPECT_EQ(reader.ReadInt(), 77);
  // Never started, it stands still and stays.
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(read.Update(25));
  EXPECT_EQ(read.GetIntPosition(), (IntPair{30, 40}));
}

}  // namespace
}  // namespace effects_test
