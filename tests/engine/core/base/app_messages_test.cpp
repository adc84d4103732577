/*
 * Checks that message boxes and prompts reach an installed hook, and what a prompt answers when
 * there is neither hook nor display. A prompt hands its answer to a callback, which stores it in a
 * global for the tests to read.
 */
#include "engine/core/base/app_messages.h"

#include <gtest/gtest.h>

#include "platform/system/message_box.h"
#include "support/test_support.h"

namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxResult;

int gAnswer = -1;
void Remember(int answer) {
  gAnswer = answer;
}

TEST(AppMessages, BoxesGoThroughTheHook) {
  testing_support::MessageBoxRecorder recorder(MessageBoxResult::Cancel);
  // The box takes its text first and its caption second, while appPrompt takes the caption first.
  EXPECT_EQ(appMessageBox("Program inited sound with sndInit()",
                          "Program must deinited sound with sndDone()", kMessageBoxOk),
            kMessageBoxAnswerCancel);
  appPrompt("QVEngine version error", "bad \xC3", "Continue", 0, Remember);
  ASSERT_EQ(recorder.Requests().size(), 2u);
  EXPECT_EQ(recorder.Requests()[0].caption, "Program must deinited sound with sndDone()");
  EXPECT_EQ(recorder.Requests()[0].buttons, MessageBoxButtons::Ok);
  EXPECT_EQ(recorder.Requests()[1].text, "?");  // not valid UTF-8
  EXPECT_EQ(recorder.Requests()[1].buttons, MessageBoxButtons::OkCancel);
  EXPECT_EQ(gAnswer, 1);
}

TEST(AppMessages, WithoutHookAndDisplayTheAnswerIsOk) {
  auto previous = platform::SetMessageBoxHook({});
  ASSERT_FALSE(platform::DisplayAvailable());  // tests run with the offscreen driver
  // -1 is neither answer, so a callback that never ran cannot pass for OK.
  gAnswer = -1;
  appPrompt("caption", "text", "OK", 0, Remember);
  EXPECT_EQ(gAnswer, 0);
  platform::SetMessageBoxHook(previous);
}

}  // namespace
