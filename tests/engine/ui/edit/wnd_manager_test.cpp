// The layout editor: its list of panels, navigation while shown, editing
// the marked children while hidden, and saving them into the panel's file so
// that the next load reproduces the edited layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "engine/anim/anim_fixture.h"
#include "engine/ui/edit/wnd_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "engine/ui/widgets/wnd_sprite.h"

namespace {

using Core::cWndManager;
using widget_test::At;

class LayoutEditor : public edit_test::EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    RegisterEngineWidgets();
    editor_.reset(cWndManager::Create());
    ASSERT_NE(editor_, nullptr);
  }
  void TearDown() override {
    editor_.reset();
    EditTest::TearDown();
  }
  // A panel of the screen loaded from the file, its children docked or
  // placed relative to it.
  UIWnd* LoadPanel(const char* file, const std::vector<const char*>& docked,
                   const std::vector<const char*>& relative = {}) {
    auto* panel = new UIWnd;
    screen_.AddChild(panel);
    panel->Load(file, "Main");
    for (const char* s : docked) LoadChildWindowDocked(panel, file, s);
    for (const char* s : relative) LoadChildWindow(panel, file, s, 1);
    return panel;
  }
  void Key(uint32_t key, int64_t lParam = 0) {
    editor_->OnKeyDown(key, lParam);
    editor_->OnKeyUp(key, lParam);
  }
  std::unique_ptr<cWndManager> editor_;
};

TEST_F(LayoutEditor, OneEditorAtATime) {
  EXPECT_EQ(cWndManager::GetInstance(), editor_.get());
  EXPECT_EQ(cWndManager::Create(), nullptr);
  EXPECT_TRUE(editor_->IsHidden());
  editor_.reset();
  EXPECT_EQ(cWndManager::GetInstance(), nullptr);
}

TEST_F(LayoutEditor, PanelsLeaveTheListWhenRemovedOrDestroyed) {
  UIWnd* a = ui_test::AddLogChild(&screen_, "a", 0, 0, 10, 10);
  UIWnd* b = ui_test::AddLogChild(&screen_, "b", 0, 0, 10, 10);
  UIWnd* c = ui_test::AddLogChild(&screen_, "c", 0, 0, 10, 10);
  editor_->RegisterWindow(a, "a.ini", 0, 0);
  EXPECT_EQ(editor_->selectedEntry, 0);
  editor_->RegisterWindow(b, "b.ini", 1, 0);
  editor_->RegisterWindow(c, "c.ini", 0, 1);
  editor_->selectedEntry = 2;
  // Removing the chosen panel's predecessor keeps the same panel chosen.
  editor_->RemoveWindow(a);
  ASSERT_EQ(editor_->entries.size(), 2u);
  EXPECT_EQ(editor_->entries[static_cast<size_t>(editor_->selectedEntry)].window, c);
  editor_->RemoveWindow(nullptr);
  editor_->RemoveWindow(&screen_);
  EXPECT_EQ(editor_->entries.size(), 2u);
  // A destroyed panel unregisters itself.
  screen_.RemoveChild(c);
  ASSERT_EQ(editor_->entries.size(), 1u);
  EXPECT_EQ(editor_->entries[0].window, b);
  EXPECT_EQ(editor_->selectedEntry, 0);
}

TEST_F(LayoutEditor, NavigationChoosesPanelsAndMarksNamedChildren) {
  UIWnd* first = ui_test::AddLogChild(&screen_, "first", 0, 0, 10, 10);
  UIWnd* panel = ui_test::AddLogChild(&screen_, "panel", 0, 0, 10, 10);
  ui_test::AddLogChild(panel, "one", 0, 0, 10, 10);
  ui_test::AddLogChild(panel, "", 0, 0, 10, 10);
  ui_test::AddLogChild(panel, "three", 0, 0, 10, 10);
  editor_->RegisterWindow(first, "first.ini", 0, 0);
  editor_->RegisterWindow(panel, "panel.ini", 0, 0);
  editor_->SetHidden(false);
  Key(platform::kKeyUp);  // from the first to the last
  EXPECT_EQ(editor_->selectedEntry, 1);
  Key(platform::kKeyDown);
  EXPECT_EQ(editor_->selectedEntry, 0);
  Key(platform::kKeyDown);
  Key(platform::kKeyRight);
  cWndManager::Entry& entry = editor_->entries[1];
  EXPECT_EQ(entry.childCursor, 0);
  Key(platform::kKeyReturn);
  EXPECT_EQ(entry.marked, std::vector<int32_t>{0});
  Key(platform::kKeyDown);
  Key(platform::kKeyReturn);  // no name: not marked
  EXPECT_EQ(entry.marked, std::vector<int32_t>{0});
  Key(platform::kKeyDown);
  Key(platform::kKeyDown);  // wraps to the first child
  EXPECT_EQ(entry.childCursor, 0);
  Key(platform::kKeyReturn);
  EXPECT_TRUE(entry.marked.empty());
  Key(platform::kKeyA);
  EXPECT_EQ(entry.marked, (std::vector<int32_t>{0, 2}));
  Key(platform::kKeyA + 'Z' - 'A');
  EXPECT_TRUE(entry.marked.empty());
  Key(platform::kKeyLeft);
  EXPECT_EQ(entry.childCursor, -1);
  // The whole screen goes black under the list; hidden, nothing is drawn.
  EXPECT_FALSE(anim_test::FrameVertices([&] { editor_->Draw(); }).empty());
  editor_->SetHidden(true);
  EXPECT_TRUE(anim_test::FrameVertices([&] { editor_->Draw(); }).empty());
}

TEST_F(LayoutEditor, HiddenItMovesResizesPlacesAndCentresTheMarkedChildren) {
  UIWnd* panel = ui_test::AddLogChild(&screen_, "panel", 0, 0, 500, 500);
  UIWnd* a = ui_test::AddLogChild(panel, "a", 10, 10, 40, 20);
  UIWnd* b = ui_test::AddLogChild(panel, "b", 100, 10, 40, 20);
  UIWnd* inner = ui_test::AddLogChild(a, "inner", 12, 12, 4, 4);
  editor_->RegisterWindow(panel, "panel.ini", 0, 0);
  cWndManager::Entry& entry = editor_->entries[0];
  entry.marked = {0};
  // Nothing moves until the child list was entered.
  Key(platform::kKeyRight);
  EXPECT_EQ(a->x, 10);
  entry.childCursor = 0;
  Key(platform::kKeyRight);
  EXPECT_EQ(a->x, 11);
  EXPECT_EQ(inner->x, 13);  // moved along
  EXPECT_EQ(b->x, 100);
  // Shift held: the arrows resize.
  editor_->OnKeyDown(platform::kKeyShift, 0);
  Key(platform::kKeyDown);
  editor_->OnKeyUp(platform::kKeyShift, 0);
  EXPECT_EQ(a->ys, 21);
  Key(platform::kKeyDown);
  EXPECT_EQ(a->y, 11);
  // Tab held: a click places the child at the pointer.
  editor_->OnKeyDown(platform::kKeyTab, 0);
  editor_->OnKeyDown(platform::kKeyMouseLeft, At(300, 400));
  editor_->OnKeyUp(platform::kKeyTab, 0);
  EXPECT_EQ(a->x, 300);
  EXPECT_EQ(a->y, 400);
  EXPECT_EQ(editor_->editorMode, cWndManager::kModeMove);
  Key(platform::kKeyA + 'X' - 'A');
  Key(platform::kKeyA + 'Y' - 'A');
  EXPECT_EQ(a->x, 512 - 20);
  EXPECT_EQ(a->y, 384 - 10);
}

TEST_F(LayoutEditor, SavedLayoutLoadsAgainAsEditedAndKeepsTheFile) {
  const std::string file =
      "; the shop panel\n[Main]\nx=100\ny=500\nxs=400\nys=200\n\n"
      "; docked to the bottom edge\n[ok]\ntype=sprite\nstage=1\ndockY=1\ny=-40\nx=0\nxs=30\n"
      "\n[title]\ntype=sprite\nx=5\ny=5\n";
  Put("shop.ini", file);
  UIWnd* panel = LoadPanel("shop.ini", {"ok"}, {"title"});
  editor_->RegisterWindow(panel, "shop.ini", 1, 0);
  UIWnd* ok = panel->PeekChild(0);
  UIWnd* title = panel->PeekChild(1);
  ASSERT_EQ(ok->y, 660);
  ASSERT_EQ(title->x, 105);
  cWndManager::Entry& entry = editor_->entries[0];
  entry.childCursor = 0;
  entry.marked = {0};
  for (int i = 0; i < 10; ++i) Key(platform::kKeyDown);
  EXPECT_EQ(ok->y, 670);
  // Saving only the marked child: dockY 1 under a panel at y 500, 200
  // high, with the child at y 670, writes y = -30.
  Key(platform::kKey0);
  EXPECT_EQ(Disk("shop.ini"),
            "; the shop panel\n[Main]\nx=100\ny=500\nxs=400\nys=200\n\n"
            "; docked to the bottom edge\n[ok]\ntype=sprite\nstage=1\ndockY=1\ny=-30\nx=0\nxs=30\n"
            "xsSpr=0\nysSpr=0\n\n[title]\ntype=sprite\nx=5\ny=5\n");
  // Everything: the title moved by 7 across is written relative to the
  // panel.
  title->MoveBy(7, 0);
  Key(platform::kKeySpace);
  EXPECT_EQ(GetIniInt("shop.ini", "title", "x", 0), 12);
  auto* again = LoadPanel("shop.ini", {"ok"}, {"title"});
  EXPECT_EQ(again->PeekChild(0)->y, 670);
  EXPECT_EQ(again->PeekChild(0)->x, ok->x);
  EXPECT_EQ(again->PeekChild(1)->x, 112);
  // Without a file name nothing is written.
  editor_->entries[0].panelIniFile.clear();
  EXPECT_FALSE(editor_->SaveLayout(false));
}

}  // namespace
