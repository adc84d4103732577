// The prompt button and the three-part button: the prompt window shown while
// the button is active or pressed, its destruction, and the caps by state.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/graphics/graphics.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/widgets/button_ie.h"
#include "engine/ui/widgets/button_prompt.h"
#include "widget_fixture.h"

namespace {

using ui_test::LogWnd;
using widget_test::WidgetTest;

TEST_F(WidgetTest, PromptShowsWhileTheButtonIsActiveOrPressed) {
  auto* button = Make<UIWndButtonPrompt>(0, 0, 50, 20, kWndStateNormal);
  EXPECT_STREQ(button->GetTypeName(), "button text");
  auto* prompt = new LogWnd("prompt");
  button->SetPrompt(prompt);
  auto* child = new LogWnd("child");
  button->AddChild(child);
  for (int state : {0, 1, 2, 3, 1}) {
    button->state = static_cast<uint8_t>(state);
    button->UpdateSelection();
    EXPECT_EQ(prompt->IsHidden(), state < 2) << state;
  }
  EXPECT_EQ(child->selectionUpdates, 0);  // the children are not told
  // The prompt is drawn before the button (and its children).
  ui_test::gLog.clear();
  button->state = kWndStateActive;
  button->UpdateSelection();
  ASSERT_TRUE(grBeginFrame());
  button->Draw();
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(ui_test::gLog, (std::vector<std::string>{"draw prompt", "draw child"}));
  // Destroyed with the button.
  screen_.RemoveChild(button);
  EXPECT_EQ(ui_test::gDeleted, 2);
}

TEST_F(WidgetTest, AnEmptyPromptKeyDestroysThePromptWindow) {
  Put("layout.ini", "[a]\nprompt=hint\n[b]\nx=1\n");
  UIWndButtonPrompt button;
  button.SetPrompt(new LogWnd("prompt"));
  button.Load("layout.ini", "a");
  EXPECT_NE(button.prompt, nullptr);
  EXPECT_EQ(ui_test::gDeleted, 0);
  button.Load("layout.ini", "b");
  EXPECT_EQ(button.prompt, nullptr);
  EXPECT_EQ(ui_test::gDeleted, 1);
}

TEST_F(WidgetTest, ThreePartButtonLoadsItsCapsIntoTheirSlots) {
  PutImage("data/body.png", 16, 24);
  const char* caps[8] = {"li", "ln", "la", "lp", "ri", "rn", "ra", "rp"};
  std::string keys = "[w]\nnormal=data/body.png\n";
  const char* sides[2] = {"left", "right"};
  const char* states[4] = {"ignore", "normal", "active", "press"};
  for (int i = 0; i < 8; ++i) {
    PutImage(std::string("data/") + caps[i] + ".png", 4 + i, 24);
    keys += std::string(sides[i / 4]) + states[i % 4] + "=data/" + caps[i] + ".png\n";
  }
  const int32_t spritesBefore = SpriteRegistryCount();
  auto* w = Load<UIWndButtonIE>(keys);
  EXPECT_STREQ(w->GetTypeName(), "ieButton");
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(w->sprites[4 + i], nullptr) << i;
    EXPECT_EQ(w->sprites[4 + i]->GetWidth(), 4 + i) << i;
  }
  EXPECT_EQ(w->xs, 16);  // the body's size, as the base keys give it
  // A second load without caps keeps them; each draw state draws.
  Put("layout.ini", "[w]\nx=3\n");
  w->Load("layout.ini", "w");
  EXPECT_NE(w->sprites[4], nullptr);
  ASSERT_TRUE(grBeginFrame());
  for (int state = 0; state < 6; ++state) {
    w->state = static_cast<uint8_t>(state);
    EXPECT_EQ(w->Draw(), 0);
  }
  grEndFrame(nullptr, nullptr);
  screen_.RemoveChild(w);
  EXPECT_EQ(SpriteRegistryCount(), spritesBefore);  // every cap given back
}

}  // namespace
