// The sample widgets screen (sample/data/menu/widgets_demo.ini): its images
// are this folder's maker's own, and the screen, loaded as the game loads
// layouts, is drawn with every widget kind in its four states and written to
// build/artifacts/widgets_demo.png for people to look at.
//
// QV_UPDATE_SAMPLE=1 in the environment makes the first test write the
// images into the sample folder instead of comparing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_images.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/font_fixtures.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/widget_factory.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "engine/ui/widgets/switch_base.h"
#include "pixel_fixture.h"
#include "platform/window/input_codes.h"

namespace {

namespace fs = std::filesystem;
using widget_demo::DemoImage;
using widget_demo::Picture;
using widget_test::WidgetPixels;

const fs::path kSampleDemo = fs::path(QV_SAMPLE_DIR) / "data/menu/widgets_demo";
constexpr const char* kLayout = "data/menu/widgets_demo.ini";

// The pixels of a PNG file as 0xAARRGGBB; an empty picture when unreadable.
Picture ReadPng(const fs::path& path) {
  Picture picture(0, 0);
  if (!testing_support::ReadPng(path.string(), &picture.argb, &picture.width, &picture.height)) {
    return Picture(0, 0);
  }
  return picture;
}

// The sample texture font files, as the font fixtures make them.
std::vector<std::string> FontFiles() {
  return {"sample.fxml", "sample.png", "sample_disabled.png", "sample_selected.png",
          "sample_pressed.png"};
}

TEST(WidgetsDemoImages, AreTheMakersOwn) {
  testing_support::ScopedWorkingFolder work("maker");
  ASSERT_TRUE(font_fixtures::WriteSampleFonts());
  const bool update = std::getenv("QV_UPDATE_SAMPLE") != nullptr;
  if (update) fs::create_directories(kSampleDemo);
  for (const std::string& file : FontFiles()) {
    SCOPED_TRACE(file);
    const fs::path made = fs::path("data/fonts") / file;
    if (update) fs::copy_file(made, kSampleDemo / file, fs::copy_options::overwrite_existing);
    if (file.ends_with(".fxml")) {
      EXPECT_EQ(testing_support::ReadFile((kSampleDemo / file).string()),
                testing_support::ReadFile(made.string()));
    } else {
      const Picture committed = ReadPng(kSampleDemo / file), own = ReadPng(made);
      EXPECT_EQ(committed.argb, own.argb);
    }
  }
  for (const DemoImage& image : widget_demo::MakeDemoImages()) {
    SCOPED_TRACE(image.name);
    const fs::path path = kSampleDemo / image.name;
    if (update) {
      ASSERT_TRUE(image.picture.Save(path.string()));
    }
    const Picture committed = ReadPng(path);
    EXPECT_EQ(committed.width, image.picture.width);
    EXPECT_EQ(committed.height, image.picture.height);
    EXPECT_TRUE(committed.argb == image.picture.argb);
  }
}

class WidgetsDemo : public WidgetPixels {
 protected:
  void SetUp() override {
    WidgetPixels::SetUp();
    if (IsSkipped()) return;
    const fs::path menus = fs::path(work_.Path()) / "data/menu";
    fs::create_directories(menus);
    fs::copy(fs::path(QV_SAMPLE_DIR) / "data/menu", menus, fs::copy_options::recursive);
    platform::InvalidatePathCache();
    RegisterEngineWidgets();
  }
  void TearDown() override {
    for (const char* keyword : {"sprite", "ieButton", "text", "label", "switch", "progress",
                                "progress2", "switchselect", "ieEdit", "checkBox"}) {
      UnregisterWidgetType(keyword);
    }
    WidgetPixels::TearDown();
  }
};

// The column of a widget section "<kind>.<column>", -1 for other windows.
int ColumnOf(const UIWnd& w) {
  const std::string& name = w.GetName();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 2 != name.size()) return -1;
  if (name.compare(0, dot, "row") == 0 || name.compare(0, dot, "heading") == 0) return -1;
  return name[dot + 1] - '0';
}

TEST_F(WidgetsDemo, ScreenOfEveryWidgetInItsStates) {
  auto* root = new UIWnd;
  UISetRootWindow(root);
  // A screen joins the root first and then loads, keeping its own font.
  auto* screen = SetCurrentScreen(new UIWnd, 0);
  screen->Load(kLayout, "Main");
  std::vector<char> names(1 << 16);
  GetIniSectionNames(kLayout, names.data(), names.size());
  int widgets = 0;
  for (const char* name = names.data(); *name; name += std::string(name).size() + 1) {
    if (std::string(GetIniString(kLayout, name, "type", "")).empty()) continue;
    ASSERT_NE(LoadChildWindow(screen, kLayout, name, 0), nullptr) << name;
    ++widgets;
  }
  EXPECT_EQ(widgets, 1 + 4 + 9 + 9 * 4 + 1);

  // Every widget takes its column's state as a screen gives it (SetState,
  // which the arrow switch passes on to its arrows and shown position);
  // column 2 is hovered, as the selection makes the window under the
  // pointer; column 3 is pressed with the left button near its right end,
  // over the arrow switch's right arrow. A switch draws its shown position,
  // which takes the switch's state when it is pressed or chosen: the hovered
  // switch is clicked once, the disabled one has its value set by the
  // screen. The bars show a value growing along the row; the edit fields
  // keep their caret after the first letter.
  const float values[3] = {0.25f, 0.5f, 0.7f};
  for (int i = 0; i < screen->GetChildCount(); ++i) {
    UIWnd* w = screen->PeekChild(i);
    const int column = ColumnOf(*w);
    if (column < 0) continue;
    if (w->GetName().starts_with("progress") && column < 3) w->SetValue(values[column]);
    if (w->GetName().starts_with("ieEdit")) w->SetValue(1);
    w->SetState(std::min(column, static_cast<int>(kWndStateActive)));
    if (auto* sw = dynamic_cast<UISwitchBase*>(w); sw && w->GetName().starts_with("switch.")) {
      const int64_t centre = platform::PackPoint(w->x + w->xs / 2, w->y + w->ys / 2);
      if (column == 0) sw->SelectNext();
      if (column == 2) {
        sw->OnKeyDown(platform::kKeyMouseLeft, centre);
        sw->OnKeyUp(platform::kKeyMouseLeft, centre);
      }
    }
    if (column == 3) {
      w->OnKeyDown(platform::kKeyMouseLeft,
                   platform::PackPoint(w->x + w->xs - 12, w->y + w->ys / 2));
      // The edit field has no press of its own: shown in its press look.
      if (w->state != kWndStatePress) w->SetState(kWndStatePress);
    }
  }
  {
    UIDispatchScope step;
    root->Update(600);  // the caret's lit half
  }
  Frame([&] {
    UIDispatchScope frame;
    root->Draw();
  });

  const fs::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  fs::create_directories(artifacts, error);
  const std::string path = (artifacts / "widgets_demo.png").string();
  ASSERT_TRUE(testing_support::WritePng(path, pixels_, 1024, 768));
  std::printf("widgets demo: %s\n", path.c_str());

  // Every widget left something on the screen, the buttons and switches show
  // the face of their state, and no cell looks like the normal one of its row.
  const uint32_t faces[4] = {0xFF707478, 0xFF2F6DB5, 0xFF4C9BE8, 0xFF1D4A80};
  const auto cell = [&](const UIWnd& w) {
    std::vector<uint32_t> pixels;
    for (int y = w.y; y < w.y + w.ys; ++y) {
      for (int x = w.x; x < w.x + w.xs; ++x) pixels.push_back(At(x, y));
    }
    return pixels;
  };
  for (int i = 0; i < screen->GetChildCount(); ++i) {
    const UIWnd* w = screen->PeekChild(i);
    SCOPED_TRACE(w->GetName());
    const widget_test::Box drawn = [&] {
      widget_test::Box box;
      for (int y = w->y; y < w->y + w->ys; ++y) {
        for (int x = w->x; x < w->x + w->xs; ++x) {
          if (At(x, y) != 0xFF000000u) return widget_test::Box{x, y, x, y};
        }
      }
      return box;
    }();
    EXPECT_FALSE(drawn.Empty());
    const int column = ColumnOf(*w);
    if (column >= 0 &&
        (w->GetName().starts_with("sprite.") || w->GetName().starts_with("ieButton.") ||
         w->GetName().starts_with("switch."))) {
      EXPECT_EQ(At(w->x + 6, w->y + 18), faces[column]);
    }
    if (column >= 0 && column != 1) {
      const std::string kind = w->GetName().substr(0, w->GetName().size() - 1);
      const UIWnd* normal = screen->FindChild((kind + "1").c_str());
      ASSERT_NE(normal, nullptr);
      EXPECT_NE(cell(*w), cell(*normal));
    }
  }
  SaveOnFailure("widgets_demo");
}

}  // namespace
