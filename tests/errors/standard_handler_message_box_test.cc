// STANDARDEH in the graphical console window: the message box and what each answer does.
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
#include "output/application.h"
#include "runtime_fixture.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

using corvane::DialogRequest;

// Added to the icon in every style expected here, for example 131072 + 48 = 131120.
constexpr int kStyleAboveIcon = 131072;
const char kTitle[] = "Corvane Error Message";

class StandardHandlerMessageBoxTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    corvane::SetApplicationType(corvane::apptype::kGraphicalConsole);
  }
  // The first message box the handler showed.
  DialogRequest FirstBox() const {
    // Asking for one kind leaves out the notice about the written log, which is a kMessageBox.
    // With no box shown, an empty request is returned, so that the caller's comparison fails
    // instead of front() being called on an empty vector.
    const auto boxes = dialogs_.asked(DialogRequest::Kind::kConfirmBox);
    return boxes.empty() ? DialogRequest{} : boxes.front();
  }
  DialogScript dialogs_;
};

// The box separates its lines with a carriage return, where the text mode alert uses ";". The
// system's own text is taken from DOSERRORMESSAGE, so the test does not fix its wording.
TEST_F(StandardHandlerMessageBoxTest, ShowsTheMessageAndTheCallStackOnLinesOfTheirOwn) {
  const auto record = OpenError();
  record->osCode = 32;
  dialogs_.AnswerBox(4);
  CallHandlerFromMain(AsValue(record));
  EXPECT_EQ(FirstBox().title, kTitle);
  EXPECT_EQ(FirstBox().text,
            "Error DBFNTX/1001\rDescription : Open error\rFile : VIDF06.DBF\rOperation : DBUSEAREA\r"
            "Thread ID : 1\rOperating system error : 32\r" +
                corvane::DOSERRORMESSAGE(32).string() + "\rCalled from MAIN(13)");
}

struct ButtonsCase {
  const char* name;
  bool can_default;
  bool can_retry;
  int buttons;
};

class MessageBoxButtonsTest : public StandardHandlerMessageBoxTest,
                              public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(MessageBoxButtonsTest, OffersTheButtonsTheRecordAllows) {
  // Mind the order: OpenErrorAllowing takes retry first, while ButtonsCase lists default first.
  // Swapping them would exchange the results 5 and 1 of the two cases with a single flag.
  const auto record = OpenErrorAllowing(GetParam().can_retry, GetParam().can_default);
  // Cancel leads to a second box, and No there makes the handler break with the record, so no log
  // is written and the program does not end.
  dialogs_.AnswerBox(2);  // Cancel
  dialogs_.AnswerBox(7);  // No
  CallHandlerFromMain(AsValue(record));
  EXPECT_EQ(FirstBox().buttons, GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(Flags, MessageBoxButtonsTest,
                         ::testing::Values(ButtonsCase{"DefaultAndRetryAbortRetryIgnore", true, true, 2},
                                           ButtonsCase{"RetryOnlyRetryCancel", false, true, 5},
                                           ButtonsCase{"DefaultOnlyOkCancel", true, false, 1},
                                           ButtonsCase{"NeitherOk", false, false, 0}),
                         CaseName());

// Severities 3 and 2 share icon 16 and severity 1 has 48. Both 0 and 4 give 64, so a value above
// the known range is treated like zero.
struct IconCase {
  const char* name;
  int severity;
  int icon;
};

class MessageBoxIconTest : public StandardHandlerMessageBoxTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(MessageBoxIconTest, ShowsTheIconOfTheSeverity) {
  const auto record = OpenError();
  record->severity = GetParam().severity;
  dialogs_.AnswerBox(4);
  CallHandlerFromMain(AsValue(record));
  // For severity 1 this expects 48 + 131072 = 131120.
  EXPECT_EQ(FirstBox().style, GetParam().icon + kStyleAboveIcon);
}

INSTANTIATE_TEST_SUITE_P(Severities, MessageBoxIconTest,
                         ::testing::Values(IconCase{"ThreeStop", 3, 16}, IconCase{"TwoStop", 2, 16},
                                           IconCase{"OneExclamation", 1, 48}, IconCase{"ZeroInformation", 0, 64},
                                           IconCase{"FourInformation", 4, 64}),
                         CaseName());

// One scripted run: the answers are given in the order the boxes appear, and the remaining fields
// say how the handler must end and what it leaves behind.
struct AnswerCase {
  const char* name;
  std::vector<int> answers;
  HandlerOutcome::Kind kind;
  // Cases that break or quit return no value and put false here.
  bool truth;  // of the value returned
  bool asks_to_confirm;
  bool logs;  // and ends the program with exit code 1
};

class MessageBoxAnswerTest : public StandardHandlerMessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswerTest, ActsOnTheAnswer) {
  // One record with both flags serves all cases, including OK and Cancel, which are not among its
  // Abort, Retry and Ignore buttons; the script supplies the answer's number directly.
  const auto record = OpenErrorAllowing(true, true);
  for (int answer : GetParam().answers) dialogs_.AnswerBox(answer);
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(record));

  // A fatal failure inside the helper would end only the helper; the macro ends this test as well.
  ASSERT_NO_FATAL_FAILURE(ExpectOutcome(outcome, GetParam().kind, GetParam().truth, AsValue(record)));

  const auto boxes = dialogs_.asked(DialogRequest::Kind::kConfirmBox);
  // Asserted rather than expected, because boxes[1] is read below. Only Cancel brings up the
  // second box.
  ASSERT_EQ(boxes.size(), GetParam().asks_to_confirm ? 2u : 1u);
  if (GetParam().asks_to_confirm) {
    EXPECT_EQ(boxes[1].text, "Exit with LOG file");
    EXPECT_EQ(boxes[1].title, kTitle);
    EXPECT_EQ(boxes[1].buttons, 4);
    // The same sum as for severity 1: 131072 + 48.
    EXPECT_EQ(boxes[1].style, 131120);
  }
  EXPECT_EQ(Exists(dir().File("KVTERROR.LOG")), GetParam().logs);
  // The exit code stays 0 unless the log was written, so breaking with the record does not set it.
  EXPECT_EQ(corvane::ERRORLEVEL().number(), GetParam().logs ? 1 : 0);
  const auto notices = dialogs_.asked(DialogRequest::Kind::kMessageBox);
  if (GetParam().logs) {
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Error log was written to the file KVTERROR.LOG");
  } else {
    EXPECT_TRUE(notices.empty());
  }
}

// Answer 2 is settled by the second box, where 6 writes the log and 7 breaks. Answers 1 and 3
// write it without asking again.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxAnswerTest,
    ::testing::Values(
        AnswerCase{"RetryReturnsTrue", {4}, HandlerOutcome::Kind::kReturned, true, false, false},
        AnswerCase{"IgnoreReturnsFalse", {5}, HandlerOutcome::Kind::kReturned, false, false, false},
        AnswerCase{"CancelThenNoBreaksWithTheRecord", {2, 7}, HandlerOutcome::Kind::kBroke, false, true, false},
        AnswerCase{"CancelThenYesWritesTheLogAndEnds", {2, 6}, HandlerOutcome::Kind::kQuit, false, true, true},
        AnswerCase{"OkWritesTheLogAndEnds", {1}, HandlerOutcome::Kind::kQuit, false, false, true},
        AnswerCase{"AbortWritesTheLogAndEnds", {3}, HandlerOutcome::Kind::kQuit, false, false, true}),
    CaseName());

}  // namespace
}  // namespace errors_test
