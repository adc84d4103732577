// render_layout as people run it: its options, the sample screens drawn into
// build/artifacts with a few of their pixels probed, scripted pointer and
// key input, and clean failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "layout_viewer.h"
#include "support/png_image.h"
#include "support/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;     // the exit status, -1 when it did not exit
  std::string output;  // what it wrote, both streams
};

ToolRun RunTool(const std::vector<std::string>& args) {
  const std::string log = testing_support::MakeTempFolder("run") + "/output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> all = {QV_RENDER_LAYOUT};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ToolRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, QV_RENDER_LAYOUT, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.output = testing_support::ReadFile(log);
  return run;
}

// A picture the tool wrote.
struct Picture {
  std::vector<uint32_t> argb;
  int width = 0, height = 0;
  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

Picture Read(const std::string& path) {
  Picture picture;
  EXPECT_TRUE(testing_support::ReadPng(path, &picture.argb, &picture.width, &picture.height))
      << path;
  if (picture.width != 1024 || picture.height != 768) {
    ADD_FAILURE() << path << " is " << picture.width << " x " << picture.height;
    picture = Picture{std::vector<uint32_t>(1024 * 768), 1024, 768};
  }
  return picture;
}

// Each channel within `slack` of the wanted one.
bool Near(uint32_t argb, uint32_t wanted, int slack = 2) {
  for (int shift : {0, 8, 16, 24}) {
    if (std::abs(static_cast<int>(argb >> shift & 0xFF) -
                 static_cast<int>(wanted >> shift & 0xFF)) > slack) {
      return false;
    }
  }
  return true;
}

std::string Artifact(const char* name) {
  std::error_code error;
  fs::create_directories(QV_ARTIFACT_DIR, error);
  return (fs::path(QV_ARTIFACT_DIR) / name).string();
}

TEST(RenderLayout, OptionsAndTheirMistakes) {
  ViewerOptions options;
  std::string error;
  ASSERT_TRUE(ParseViewerArguments(
      {"-C", "sample", "--steps", "3", "--arrange", "box=a,b", "--click", "10,20@2", "--key",
       "enter", "--key", "q@1", "--reset", "typing", "--section", "Top", "l.ini", "o.png"},
      &options, &error))
      << error;
  EXPECT_EQ(options.folder, "sample");
  EXPECT_EQ(options.steps, 3);
  EXPECT_EQ(options.screenSection, "Top");
  EXPECT_EQ(options.layout, "l.ini");
  EXPECT_EQ(options.output, "o.png");
  ASSERT_EQ(options.arrangements.size(), 1u);
  EXPECT_EQ(options.arrangements[0].children, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(options.inputs.size(), 4u);
  EXPECT_EQ(options.inputs[0].kind, ScriptedInput::Kind::kClick);
  EXPECT_EQ(std::make_tuple(options.inputs[0].x, options.inputs[0].y, options.inputs[0].step),
            std::make_tuple(10, 20, 2));
  EXPECT_EQ(options.inputs[1].key, 0x0Du);
  EXPECT_EQ(options.inputs[2].key, static_cast<uint32_t>('Q'));
  EXPECT_EQ(options.inputs[2].step, 1);
  EXPECT_EQ(options.inputs[3].child, "typing");

  const std::vector<std::vector<std::string>> bad = {
      {"l.ini"},
      {"l.ini", "o.png", "extra.png"},
      {"--steps", "-1", "l.ini", "o.png"},
      {"--steps", "2x", "l.ini", "o.png"},
      {"--move", "10", "l.ini", "o.png"},
      {"--move", "10,20@", "l.ini", "o.png"},
      {"--key", "nokey", "l.ini", "o.png"},
      {"--key", "300", "l.ini", "o.png"},
      {"--arrange", "box", "l.ini", "o.png"},
      {"--arrange", "box=a,,b", "l.ini", "o.png"},
      {"--click", "1,1@1", "l.ini", "o.png"},  // beyond the one step
      {"--frobnicate", "1", "l.ini", "o.png"},
      {"l.ini", "o.png", "--steps"},
  };
  for (const std::vector<std::string>& args : bad) {
    ViewerOptions ignored;
    EXPECT_FALSE(ParseViewerArguments(args, &ignored, &error)) << args[0] << " " << args.back();
    EXPECT_FALSE(error.empty());
  }
}

// The sample core widgets screen with its layouts filled and its typing text
// typing: pictures of it in build/artifacts.
TEST(RenderLayout, SampleCoreWidgetsScreen) {
  const std::string out = Artifact("layout_core_demo.png");
  const ToolRun run =
      RunTool({"-C", QV_SAMPLE_DIR, "--steps", "40", "--arrange", "box=b1,b2,b3", "--arrange",
               "table=t1,t2,t3,t4,t5", "--reset", "typing", "data/menu/core_demo.ini", out});
  ASSERT_EQ(run.status, 0) << run.output;
  std::printf("core widgets screen: %s\n", out.c_str());
  const Picture p = Read(out);
  // The box centres its three 160-pixel buttons, 20 apart, on the screen.
  for (int x : {252, 432, 612}) EXPECT_EQ(p.At(x + 6, 660 + 18), 0xFF2F6DB5u) << x;
  EXPECT_EQ(p.At(250, 678), 0xFF000000u);
  // The table fills columns of two from the right: 1 and 2, 3 and 4, 5.
  const int cells[5][2] = {{656, 330}, {656, 378}, {608, 330}, {608, 378}, {560, 330}};
  for (const auto& cell : cells) EXPECT_EQ(p.At(cell[0] + 4, cell[1] + 26), 0xFFE86A4Cu);
  EXPECT_EQ(p.At(560 + 4, 378 + 26), 0xFF000000u);
  // Frames: the blue panel's side and its mirror, the gold panel's second
  // set, the ribbon's middle plain and under the frozen fade.
  EXPECT_EQ(p.At(21, 160), 0xFF2F6DB5u);
  EXPECT_EQ(p.At(318, 160), 0xFF2F6DB5u);
  EXPECT_EQ(p.At(341, 160), 0xFFD9A62Eu);
  EXPECT_EQ(p.At(700, 240), 0xFF163A22u);
  EXPECT_TRUE(Near(p.At(950, 240), 0xFF08160D)) << std::hex << p.At(950, 240);
  // The typing text has typed the start of its line, not the end.
  const uint32_t gold = 0xFF3A2E18;
  auto written = [&](int x0, int x1) {
    int count = 0;
    for (int y = 82; y < 100; ++y) {
      for (int x = x0; x < x1; ++x) count += p.At(x, y) != gold;
    }
    return count;
  };
  EXPECT_GT(written(360, 460), 0);
  EXPECT_EQ(written(560, 620), 0);
}

TEST(RenderLayout, SampleEngineWidgetsScreen) {
  const std::string out = Artifact("layout_widgets_demo.png");
  const ToolRun run = RunTool({"-C", QV_SAMPLE_DIR, "data/menu/widgets_demo.ini", out});
  ASSERT_EQ(run.status, 0) << run.output;
  std::printf("engine widgets screen: %s\n", out.c_str());
  const Picture p = Read(out);
  // The buttons in the four states the file loads them in: disabled, normal,
  // hovered and pressed.
  const uint32_t faces[4] = {0xFF707478, 0xFF2F6DB5, 0xFF4C9BE8, 0xFF1D4A80};
  for (int column = 0; column < 4; ++column) {
    EXPECT_EQ(p.At(220 + 200 * column + 6, 110 + 18), faces[column]) << column;
    EXPECT_EQ(p.At(220 + 200 * column + 6, 182 + 18), faces[column]) << column;
  }
  // Every cell of a row whose look the layout's state decides differs from
  // the row's normal one. The switches and the plain bar (rows 4 to 6) take
  // theirs from presses, choices and values, as the line under them says.
  const auto cell = [&](int column, int row) {
    std::vector<uint32_t> pixels;
    for (int y = 110 + 72 * row; y < 110 + 72 * row + 36; ++y) {
      for (int x = 220 + 200 * column; x < 220 + 200 * column + 160; ++x)
        pixels.push_back(p.At(x, y));
    }
    return pixels;
  };
  for (int row : {0, 1, 2, 3, 7, 8}) {
    for (int column : {0, 2, 3}) EXPECT_NE(cell(column, row), cell(1, row)) << row << " " << column;
  }
}

// The sample keyframed animation screen at four moments: the title's letters
// drop in one by one, the caption types itself out and the button grows in
// and then idles. Pictures in build/artifacts, named by the time in ms.
TEST(RenderLayout, SampleKeyframedAnimationScreen) {
  struct Moment {
    int steps;
    int titleLetters;    // pixels of the title's letters
    int captionLetters;  // pixels of the caption's
  };
  std::vector<Moment> moments;
  for (int steps : {4, 20, 60, 120}) {
    const std::string name = "layout_keyframe_demo_" + std::to_string(steps * 25) + "ms.png";
    const std::string out = Artifact(name.c_str());
    const ToolRun run = RunTool({"-C", QV_SAMPLE_DIR, "--steps", std::to_string(steps),
                                 "data/menu/keyframe_demo.ini", out});
    ASSERT_EQ(run.status, 0) << run.output;
    std::printf("keyframed animation screen: %s\n", out.c_str());
    const Picture p = Read(out);
    auto lit = [&p](int x0, int y0, int x1, int y1) {
      int count = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += (p.At(x, y) & 0xFFFFFF) != 0;
      }
      return count;
    };
    moments.push_back({steps, lit(312, 200, 712, 280), lit(312, 290, 712, 350)});
    // The button's face (64 pixels across) has grown to its full width and
    // colour after its 0.3 s appearance; at 0.1 s it is narrower and faint.
    const uint32_t green = 0xFF5D9E3B;
    EXPECT_EQ(Near(p.At(484, 500), green, 12), steps >= 20) << steps;
    const uint32_t centre = p.At(512, 500);
    EXPECT_EQ(Near(centre, green, 12), steps >= 20) << steps;
    EXPECT_NE(centre & 0xFFFFFF, 0u) << steps;
  }
  for (size_t i = 1; i < moments.size(); ++i) {
    EXPECT_GE(moments[i].titleLetters, moments[i - 1].titleLetters) << moments[i].steps;
    EXPECT_GT(moments[i].captionLetters + moments[i].titleLetters,
              moments[i - 1].captionLetters + moments[i - 1].titleLetters)
        << moments[i].steps;
  }
  EXPECT_EQ(moments[0].captionLetters, 0);
}

// A bar in a folder of its own: a click at its middle and then the Right
// key in the next step leave it at 0.6.
TEST(RenderLayout, ScriptedPointerAndKeys) {
  const std::string folder = testing_support::MakeTempFolder("bar");
  auto solid = [](uint32_t argb) { return std::vector<uint32_t>(200 * 20, argb); };
  ASSERT_TRUE(testing_support::WritePng(folder + "/back.png", solid(0xFF282828), 200, 20));
  ASSERT_TRUE(testing_support::WritePng(folder + "/fill.png", solid(0xFF00C800), 200, 20));
  std::string ini =
      "[Main]\nxs=1024\nys=768\n[bar]\ntype=progress\nx=100\ny=100\nxs=200\nys=20\n"
      "stage=2\n0=back\n1=fill\n";
  for (const char* part : {"back", "fill"}) {
    ini += std::string("[") + part + "]\n";
    for (const char* key : {"ignore", "normal", "active", "press"}) {
      ini += std::string(key) + "=" + part + ".png\n";
    }
  }
  ASSERT_TRUE(testing_support::WriteFile(folder + "/bar.ini", ini));
  const std::string out = folder + "/bar.png";
  // The picture's path counts from where the tool starts, not from -C.
  const ToolRun run = RunTool({"-C", folder, "--steps", "3", "--click", "200,110", "--key",
                               "right@1", "bar.ini", fs::relative(out).string()});
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture p = Read(out);
  EXPECT_EQ(p.At(100, 110), 0xFF00C800u);
  EXPECT_EQ(p.At(219, 110), 0xFF00C800u);
  EXPECT_EQ(p.At(221, 110), 0xFF282828u);
  EXPECT_EQ(p.At(299, 110), 0xFF282828u);
}

TEST(RenderLayout, FailsCleanlyWithAMessage) {
  const std::string folder = testing_support::MakeTempFolder("fail");
  ASSERT_TRUE(
      testing_support::WriteFile(folder + "/l.ini", "[Main]\n[b]\ntype=box\n[w]\ntype=nothing\n"));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"-C", folder, "missing.ini", "o.png"}, 1, "cannot read missing.ini"},
      {{"-C", folder + "/nowhere", "l.ini", "o.png"}, 1, "cannot work in"},
      {{"-C", folder, "--arrange", "b=w", "l.ini", "o.png"}, 1, "no window w"},
      {{"-C", folder, "--arrange", "x=b", "l.ini", "o.png"}, 1, "no layout x"},
      {{"-C", folder, "--reset", "w", "l.ini", "o.png"}, 1, "no window w"},
      {{"-C", folder, "l.ini", folder + "/no/such/folder/o.png"}, 1, "cannot write"},
      {{"--steps"}, 2, "usage:"},
      {{"--help"}, 0, "--arrange"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  // A type that makes no window is told, and the rest is still drawn.
  const ToolRun run = RunTool({"-C", folder, "l.ini", folder + "/o.png"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[w] makes no window of type \"nothing\""), std::string::npos);
}

}  // namespace
