// STANDARDEH: the errors it settles without a word, in both console modes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "case_name.h"
#include "corvane/error_record.h"
#include "dialog_script.h"
#include "error_records.h"
#include "file_contents.h"
#include "handler_call.h"
#include "output/application.h"
#include "runtime_fixture.h"
#include "tables/session.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// kZero and kFalse are results given with no dialog; kAsksTheUser means exactly one dialog, which
// the test answers with Retry.
enum class Settled { kZero, kFalse, kAsksTheUser };

struct DefaultCase {
  const char* name;
  std::function<void(ErrorRecord&)> make;  // applied to the open error
  Settled settled;
};

// The operands go into args in source order, so Operator(e, 12, "/", 10, 0) yields {10, 0} with
// the divisor second.
void Operator(ErrorRecord& e, int gen_code, const char* symbol, Value left, Value right) {
  e.genCode = gen_code;
  e.subSystem = "BASE";
  e.operation = symbol;
  e.args = Value::NewArray({std::move(left), std::move(right)});
}

// Neighbouring cases change one field at a time, so a failure points to the condition that
// decides. For code 71 a false result needs both osCode 32 and canDefault: 32 without the default
// asks, and so does 33 with it.
const DefaultCase kCases[] = {
    {"Code11ReturnsZeroEvenWithoutSubstitute",
     [](ErrorRecord& e) {
       e.genCode = 11;
       // Substitution is refused on purpose: the zero for code 11 must not depend on this flag.
       e.canSubstitute = false;
     },
     Settled::kZero},
    {"DivisionByZeroReturnsZero", [](ErrorRecord& e) { Operator(e, 12, "/", 10, 0); }, Settled::kZero},
    {"RemainderByZeroReturnsZero", [](ErrorRecord& e) { Operator(e, 12, "%", 10, 0); }, Settled::kZero},
    {"DivisionByTwoAsks", [](ErrorRecord& e) { Operator(e, 12, "/", 10, 2); }, Settled::kAsksTheUser},
    {"Code12OfAnotherOperatorAsksEvenForZero", [](ErrorRecord& e) { Operator(e, 12, "+", 10, 0); },
     Settled::kAsksTheUser},
    {"SharingViolationWithDefaultReturnsFalse",
     [](ErrorRecord& e) {
       e.genCode = 71;
       e.osCode = 32;
       e.canDefault = true;
     },
     Settled::kFalse},
    {"SharingViolationWithoutDefaultAsks",
     [](ErrorRecord& e) {
       e.genCode = 71;
       e.osCode = 32;
       e.canDefault = false;
     },
     Settled::kAsksTheUser},
    {"Code71WithLockViolationAsks",
     [](ErrorRecord& e) {
       e.genCode = 71;
       e.osCode = 33;
       e.canDefault = true;
     },
     Settled::kAsksTheUser},
    {"Code78WithDefaultReturnsFalse",
     [](ErrorRecord& e) {
       // osCode stays as OpenError left it, since canDefault alone decides for code 78.
       e.genCode = 78;
       e.canDefault = true;
     },
     Settled::kFalse},
    {"Code78WithoutDefaultAsks",
     [](ErrorRecord& e) {
       e.genCode = 78;
       e.canDefault = false;
     },
     Settled::kAsksTheUser},
};

// Every record runs once per application type, so the ten cases make twenty tests.
class StandardHandlerDefaultsTest : public RuntimeTest,
                                    public ::testing::WithParamInterface<std::tuple<DefaultCase, int>> {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    corvane::SetApplicationType(std::get<1>(GetParam()));
    if (std::get<1>(GetParam()) == corvane::apptype::kTextConsole) UseRootConsoleWindow();
    // A pending session error shows whether the handler touched the record.
    corvane::SetSessionError(32, "Sharing violation");
  }
};

TEST_P(StandardHandlerDefaultsTest, SettlesOrAsks) {
  const DefaultCase& c = std::get<0>(GetParam());
  const auto record = OpenError();
  c.make(*record);
  DialogScript dialogs;
  // Text mode asks through an alert and the graphical console through a message box, so an answer
  // is scripted for each. Retry makes the handler return true, which cannot be mistaken for the
  // silent false.
  dialogs.ChooseInAlert("Retry");
  dialogs.AnswerBox(4);  // Retry

  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(record));

  switch (c.settled) {
    case Settled::kZero:
    case Settled::kFalse:
      EXPECT_TRUE(c.settled == Settled::kZero ? ReturnedZero(outcome) : ReturnedLogical(outcome, false))
          << ::testing::PrintToString(outcome);
      EXPECT_TRUE(dialogs.asked().empty());
      // Had the handler gone on to its report, the pending session error would have turned the nil
      // cargo into {nil, 32, "Sharing violation"}. A cargo that is still nil shows that it
      // returned before that.
      EXPECT_TRUE(record->cargo.is_nil());
      break;
    case Settled::kAsksTheUser:
      EXPECT_TRUE(ReturnedLogical(outcome, true)) << ::testing::PrintToString(outcome);
      // Counts dialogs of either kind, so one check serves both modes.
      EXPECT_EQ(dialogs.asked().size(), 1u);
      break;
  }
  // Holds for all cases: neither a silent result nor Retry writes the log.
  EXPECT_FALSE(Exists(dir().File("KVTERROR.LOG")));
}

INSTANTIATE_TEST_SUITE_P(Records, StandardHandlerDefaultsTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(corvane::apptype::kTextConsole,
                                                              corvane::apptype::kGraphicalConsole)),
                         [](const auto& test) {
                           // The mode is part of the name because test names must be unique within
                           // a suite, as in DivisionByTwoAsksInTextMode.
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) == corvane::apptype::kTextConsole ? "InTextMode"
                                                                                             : "InConsoleWindow");
                         });

}  // namespace
}  // namespace errors_test
