// STANDARDEH in text mode: the alert, its choices in order, and what each choice does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "corvane/environment.h"
#include "corvane/error_block.h"
#include "corvane/work_area.h"
#include "dialog_script.h"
#include "error_records.h"
#include "file_contents.h"
#include "handler_call.h"
#include "logged_error.h"
#include "output/application.h"
#include "runtime_fixture.h"
#include "stderr_capture.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

using corvane::DialogRequest;
using Labels = std::vector<std::string>;

// Lines are parted by ";" here, and no "Called from MAIN(13)" follows, although MAIN is on the
// call stack during the call.
const char kMessage[] =
    "Error DBFNTX/1001;Description : Open error;File : VIDF06.DBF;Operation : DBUSEAREA;Thread ID : 1";

// Gives the handler both things it needs before it asks: the text console type and an application
// window. Answers are queued in dialogs_ before the handler is called, because the call comes back
// only once the alert has been dealt with.
class StandardHandlerAlertTest : public RuntimeTest {
 protected:
  void SetUp() override {
    // Has to come first: it resets the application type to kNoConsole, which would undo the next
    // line.
    RuntimeTest::SetUp();
    corvane::SetApplicationType(corvane::apptype::kTextConsole);
    UseRootConsoleWindow();
  }
  DialogScript dialogs_;
};

struct OptionsCase {
  const char* name;
  bool can_retry;
  bool can_default;
  // Compared as a whole, so the order counts: Retry, when allowed, stands before Ignore.
  Labels labels;
};

class AlertOptionsTest : public StandardHandlerAlertTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(AlertOptionsTest, OffersTheChoicesTheRecordAllows) {
  const auto record = OpenErrorAllowing(GetParam().can_retry, GetParam().can_default);
  // Cancel is offered in all four cases, so one answer serves them all; the break it causes is
  // caught in CallHandlerFromMain.
  dialogs_.ChooseInAlert("Cancel");
  CallHandlerFromMain(AsValue(record));
  ASSERT_EQ(dialogs_.asked().size(), 1u);
  EXPECT_EQ(dialogs_.asked()[0].labels, GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, AlertOptionsTest,
    ::testing::Values(OptionsCase{"Neither", false, false, {"Cancel", "Exit with LOG file"}},
                      OptionsCase{"RetryOnly", true, false, {"Cancel", "Exit with LOG file", "Retry"}},
                      OptionsCase{"DefaultOnly", false, true, {"Cancel", "Exit with LOG file", "Ignore"}},
                      OptionsCase{"RetryAndDefault", true, true, {"Cancel", "Exit with LOG file", "Retry", "Ignore"}}),
    CaseName());

struct ChoiceCase {
  const char* name;
  const char* label;
  HandlerOutcome::Kind kind;
  // Looked at only when kind is kReturned; the break and quit rows hold false as a filler.
  bool truth;  // of the value returned
  bool logs;   // and ends the program with exit code 1
};

class AlertChoiceTest : public StandardHandlerAlertTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AlertChoiceTest, ActsOnTheChoice) {
  // Both flags are set so that each of the four labels is on offer, whichever one the case picks.
  const auto record = OpenErrorAllowing(true, true);
  dialogs_.ChooseInAlert(GetParam().label);
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(record));

  // A wrong kind of outcome ends the test here, before the log and exit code are compared.
  ASSERT_NO_FATAL_FAILURE(ExpectOutcome(outcome, GetParam().kind, GetParam().truth, AsValue(record)));
  EXPECT_EQ(Exists(dir().File("KVTERROR.LOG")), GetParam().logs);
  // SetUp put the error level at 0, so a 0 here means the handler left it at that, and a 1 that
  // this call set it.
  EXPECT_EQ(corvane::ERRORLEVEL().number(), GetParam().logs ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, AlertChoiceTest,
    ::testing::Values(ChoiceCase{"IgnoreReturnsFalse", "Ignore", HandlerOutcome::Kind::kReturned, false, false},
                      ChoiceCase{"RetryReturnsTrue", "Retry", HandlerOutcome::Kind::kReturned, true, false},
                      ChoiceCase{"CancelBreaksWithTheRecord", "Cancel", HandlerOutcome::Kind::kBroke, false, false},
                      ChoiceCase{"ExitWritesTheLogAndEnds", "Exit with LOG file", HandlerOutcome::Kind::kQuit, false,
                                 true}),
    CaseName());

TEST_F(StandardHandlerAlertTest, ShowsTheMessageWithoutCallStack) {
  dialogs_.ChooseInAlert("Retry");
  CallHandlerFromMain(AsValue(OpenError()));
  ASSERT_EQ(dialogs_.asked().size(), 1u);
  EXPECT_EQ(dialogs_.asked()[0].kind, DialogRequest::Kind::kAlert);
  EXPECT_EQ(dialogs_.asked()[0].text, kMessage);
}

// Two alerts are left and the third is answered with Retry, so three requests are recorded and the
// handler returns true.
TEST_F(StandardHandlerAlertTest, AlertLeftWithoutAChoiceIsShownAgain) {
  dialogs_.ChooseInAlert("");
  dialogs_.ChooseInAlert("");
  dialogs_.ChooseInAlert("Retry");
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(OpenError()));

  EXPECT_TRUE(ReturnedLogical(outcome, true)) << ::testing::PrintToString(outcome);
  ASSERT_EQ(dialogs_.asked().size(), 3u);
  // Each repeat must carry the same text and choices as the first alert. Ignore is absent because
  // this record allows only a retry.
  for (const DialogRequest& request : dialogs_.asked()) {
    EXPECT_EQ(request.text, kMessage);
    EXPECT_EQ(request.labels, (Labels{"Cancel", "Exit with LOG file", "Retry"}));
  }
}

using StandardHandlerWithoutWindowTest = RuntimeTest;

// Runs on the plain RuntimeTest, whose SetUp makes no application window. With the console type
// set as in the alert tests, the missing window is what sends the handler straight to the log.
TEST_F(StandardHandlerWithoutWindowTest, WritesTheLogWithoutAskingAndEnds) {
  corvane::SetApplicationType(corvane::apptype::kTextConsole);
  // Gets no answers; it is here to show that no dialog was requested.
  DialogScript dialogs;
  // Starts before the call, since the handler writes the error and the log notice to standard
  // error while it runs.
  StderrCapture errors(dir().File("stderr.txt"));
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(OpenError()));

  EXPECT_EQ(outcome.kind, HandlerOutcome::Kind::kQuit) << ::testing::PrintToString(outcome);
  EXPECT_TRUE(dialogs.asked().empty());
  EXPECT_TRUE(Exists(dir().File("KVTERROR.LOG")));
  EXPECT_EQ(errors.Text(), LoggedErrorOutput(corvane::APPNAME().string(), kOpenErrorText, dir().path()));
  EXPECT_EQ(corvane::ERRORLEVEL().number(), 1);
}

}  // namespace
}  // namespace errors_test
