// The menus' dialog: the 400 ms fades, the keys that press its buttons, and
// the one report of the button that closed it, from the step that ends the
// closing fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "game/screens/hud/dialog.h"
#include "support/test_support.h"

namespace {

// Drives the menus' dialog by hand, with Update calls of 25 ms in place of a running game, and
// checks its state between them. The fixture writes a small dialog.ini holding the four buttons
// and makes itself the owner of an Opener, which is set as the dialog's listener. A click or key
// only starts the closing fade; the button's name reaches the Opener's list when that fade ends.
class Opener : public UIWnd {
 public:
  int OnClick(UIWnd* sender) override {
    reports.push_back(sender ? sender->GetName() : "");
    return 1;
  }
  std::vector<std::string> reports;
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineWidgets();
    std::string ini =
        "[Main]\nx=0\ny=0\nxs=1024\nys=768\n[Exit]\ntype=wnd\nx=10\ny=10\nxs=50\nys=20\n";
    for (const char* name : {"DialogYes", "DialogNo", "DialogCancel", "WarningOk"})
      ini += std::string("[") + name + "]\ntype=text\nx=100\ny=100\nxs=80\nys=30\nstage=1\n";
    ASSERT_TRUE(testing_support::WriteFile(work_.Path() + "/data/menu/dialog.ini", ini));
    ClearIniCache();
  }
  // The caller deletes the dialog. The opener is a fixture member, so it outlives the dialog that
  // points to it.
  Menu::UIDialog* Open(const char* question = "Exit") {
    Menu::UIDialog* dialog = Menu::UIDialog::CreateYesNo(question);
    dialog->listener = &opener;
    return dialog;
  }
  testing_support::ScopedWorkingFolder work_{"dialog"};
  Opener opener;
};

TEST_F(DialogTest, OpensIn400MsAndReportsTheClosingButtonOnceAfterItsFade) {
  Menu::UIDialog* dialog = Open();
  // 15 steps make 375 ms, still short of 400; the sixteenth step below reaches it.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(dialog->Update(25), 0);
  EXPECT_EQ(dialog->state, Menu::UIDialog::kOpening);
  dialog->Update(25);
  EXPECT_EQ(dialog->state, Menu::UIDialog::kOpen);
  EXPECT_FLOAT_EQ(dialog->dimFade.value, 150.0f);
  // Two closing clicks: the fades start again and only the second counts.
  dialog->OnClick(dialog->FindChild("DialogNo"));
  for (int i = 0; i < 8; ++i) dialog->Update(25);
  dialog->OnClick(dialog->FindChild("DialogYes"));
  // The first click's fade was 200 ms in, so without a restart the report would come at the eighth
  // of these steps.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(dialog->Update(25), 0);
  EXPECT_TRUE(opener.reports.empty());
  EXPECT_EQ(dialog->Update(25), 1);
  EXPECT_EQ(opener.reports, std::vector<std::string>{"DialogYes"});
  delete dialog;
}

TEST_F(DialogTest, EscapePressesNoOrElseCancelAndEnterPressesYes) {
  const struct {
    bool hideNo;
    uint32_t key;
    const char* pressed;
  } cases[] = {{false, 27, "DialogNo"}, {true, 27, "DialogCancel"}, {false, 13, "DialogYes"}};
  for (const auto& c : cases) {
    Menu::UIDialog* dialog = Open();
    // With No hidden, Escape has to fall through to Cancel.
    if (c.hideNo) dialog->FindChild("DialogNo")->SetHidden(true);
    EXPECT_EQ(dialog->OnKeyDown(c.key, 0), 0);
    EXPECT_EQ(dialog->state, Menu::UIDialog::kClosing) << c.pressed;
    ASSERT_NE(dialog->pendingButton, nullptr);
    EXPECT_EQ(dialog->pendingButton->GetName(), c.pressed);
    delete dialog;
  }
}

TEST_F(DialogTest, AWarningClosesWithItsOneButton) {
  Menu::UIWarning* warning = Menu::UIWarning::Create("Exit");
  warning->listener = &opener;
  // The ini does have a DialogYes section, so its absence here is the warning's own choice.
  EXPECT_EQ(warning->FindChild("DialogYes"), nullptr);
  // No Update has run yet: the key closes the warning even before it has finished opening.
  warning->OnKeyDown(13, 0);
  EXPECT_EQ(warning->state, Menu::UIDialog::kClosing);
  for (int i = 0; i < 16; ++i) warning->Update(25);
  EXPECT_EQ(opener.reports, std::vector<std::string>{"WarningOk"});
  delete warning;
}

}  // namespace
