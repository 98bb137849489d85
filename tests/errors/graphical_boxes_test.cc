// The standard handler's message boxes as the window system gets them, and
// a display lost while one is up.
#include <gtest/gtest.h>

#include <string>

#include "core/process_state.h"
#include "corvane/dialogs.h"
#include "corvane/error_block.h"
#include "corvane/work_area.h"
#include "error_records.h"
#include "fake_window_system.h"
#include "file_contents.h"
#include "handler_call.h"
#include "runtime_fixture.h"
#include "stderr_capture.h"

namespace errors_test {
namespace {

using namespace test_support;

const char kTitle[] = "Corvane Error Message";
const char kMessage[] =
    "Error DBFNTX/1001\nDescription : Open error\nFile : VIDF06.DBF\nOperation : DBUSEAREA\nThread ID : 1\n"
    "Called from MAIN(13)";

class GraphicalBoxesTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    UseFakeWindowSystem(&desktop_);
  }
  FakeDesktop desktop_;
};

TEST_F(GraphicalBoxesTest, TheBoxGetsTheMessageLinesTheButtonsAndTheIcon) {
  desktop_.answers = {4};
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(OpenError()));

  EXPECT_TRUE(ReturnedLogical(outcome, true)) << ::testing::PrintToString(outcome);
  ASSERT_EQ(desktop_.boxes.size(), 1u);
  EXPECT_EQ(desktop_.boxes[0].text, kMessage);
  EXPECT_EQ(desktop_.boxes[0].title, kTitle);
  EXPECT_EQ(desktop_.boxes[0].buttons, 5);
  EXPECT_EQ(desktop_.boxes[0].style, 16 + 131072);
}

TEST_F(GraphicalBoxesTest, ControlCharactersFromOutsideAreEscapedAndTheLineBreaksKept) {
  // A carriage return ends a line of the box; every other control
  // character, a line feed after a break too, is escaped as the log escapes it.
  desktop_.answers = {1};
  corvane::CONFIRMBOX({}, "File : a\x1B[31mb\x7F\tc\r\nnext\rlast\nx\x07", "Title", 0, 64);
  ASSERT_EQ(desktop_.boxes.size(), 1u);
  EXPECT_EQ(desktop_.boxes[0].text, "File : a\\x1B[31mb\\x7F\\x09c\n\\x0Anext\nlast\\x0Ax\\x07");
}

TEST_F(GraphicalBoxesTest, CancelYesThenTheLogNoticeInABoxOfItsOwn) {
  desktop_.answers = {2, 6, 1};
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(OpenError()));

  EXPECT_EQ(outcome.kind, HandlerOutcome::Kind::kQuit);
  ASSERT_EQ(desktop_.boxes.size(), 3u);
  EXPECT_EQ(desktop_.boxes[1].text, "Exit with LOG file");
  EXPECT_EQ(desktop_.boxes[1].buttons, 4);
  EXPECT_EQ(desktop_.boxes[2].text, "Error log was written to the file KVTERROR.LOG");
  EXPECT_EQ(desktop_.boxes[2].title, corvane::ProgramShortName());
  EXPECT_EQ(desktop_.boxes[2].buttons, 0);
  EXPECT_EQ(desktop_.boxes[2].style, 64);
  EXPECT_TRUE(Exists(dir().File("KVTERROR.LOG")));
  EXPECT_EQ(screen(), "");
}

TEST_F(GraphicalBoxesTest, ADisplayLostInTheBoxEndsTheRunWithTheLog) {
  HandlerOutcome outcome;
  std::string err;
  {
    StderrCapture capture(dir().File("stderr"));
    outcome = CallHandlerFromMain(AsValue(OpenError()));  // no answer: the display is gone
    err = capture.Text();
  }

  EXPECT_EQ(outcome.kind, HandlerOutcome::Kind::kQuit);
  EXPECT_EQ(corvane::ERRORLEVEL().number(), 1);
  EXPECT_TRUE(Exists(dir().File("KVTERROR.LOG")));
  EXPECT_EQ(desktop_.boxes.size(), 1u);  // the notice does not try the lost display again
  EXPECT_EQ(err, corvane::ProgramShortName() + ": the connection to the display was lost\n" + kTitle + ": " + kMessage +
                     "\nError log was written to the file KVTERROR.LOG\n");
}

}  // namespace
}  // namespace errors_test
