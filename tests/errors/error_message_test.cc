// ERRORMESSAGE: the dialog text of an error record, attribute by attribute.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "case_name.h"
#include "corvane/error_record.h"
#include "corvane/work_area.h"
#include "error_records.h"
#include "errors/error_handling.h"
#include "runtime_fixture.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// The lines that follow the headline of the open error.
const std::string kBody = ";Description : Open error;File : VIDF06.DBF;Operation : DBUSEAREA;Thread ID : 1";

// One change to a fresh open error and the whole text ERRORMESSAGE must give for it. In that text
// ";" stands for a line break of the dialog.
struct MessageCase {
  const char* name;
  std::function<void(ErrorRecord&)> change;  // applied to the open error
  std::string expected;
};

// Uses kBody while it is being initialised, so kBody must stay defined above it in the same source
// file. The records' values are built inside the lambdas, when the test runs.
const MessageCase kCases[] = {
    {"SessionTripleWrapsTheCargoAfterCannot",
     [](ErrorRecord& e) {
       // The first text breaks after "cannot", at 49 characters; the next word would bring the
       // line to 52. The number 32 is not shown.
       e.cargo = Value::NewArray({kInUseText, 32, "Sharing violation"});
     },
     "Error DBFNTX/1001;Description : Open error;File : VIDF06.DBF;Operation : DBUSEAREA;Thread ID : 1;"
     "The table is in use by another program and cannot;be opened for exclusive use;Sharing violation"},
    {"WithoutFileOperationAndCargoTheShortForm",
     [](ErrorRecord& e) {
       // An empty file name or operation drops its line, unlike an empty description, which keeps
       // its label.
       e.fileName = "";
       e.operation = "";
     },
     "Error DBFNTX/1001;Description : Open error;Thread ID : 1"},
    {"SeverityZeroIsAWarning", [](ErrorRecord& e) { e.severity = 0; }, "Warning DBFNTX/1001" + kBody},
    {"SeverityOneIsAWarning", [](ErrorRecord& e) { e.severity = 1; }, "Warning DBFNTX/1001" + kBody},
    {"SeverityTwoIsAnError", [](ErrorRecord& e) { e.severity = 2; }, "Error DBFNTX/1001" + kBody},
    {"SeverityThreeIsAnError", [](ErrorRecord& e) { e.severity = 3; }, "Error DBFNTX/1001" + kBody},
    {"NoSubsystemAndNoSubCodeShowQuestionMarks",
     [](ErrorRecord& e) {
       e.severity = 1;
       e.subSystem = Value();
       e.subCode = Value();
     },
     "Warning ????"
     "/????" +
         kBody},
    {"SubCodeGivenAsTextShowsQuestionMarks", [](ErrorRecord& e) { e.subCode = "1001"; }, "Error DBFNTX/????" + kBody},
    {"DescriptionThatIsNoTextLeavesItsLineOut", [](ErrorRecord& e) { e.description = Value(); },
     "Error DBFNTX/1001;File : VIDF06.DBF;Operation : DBUSEAREA;Thread ID : 1"},
    {"EmptyDescriptionKeepsItsLine", [](ErrorRecord& e) { e.description = ""; },
     "Error DBFNTX/1001;Description : ;File : VIDF06.DBF;Operation : DBUSEAREA;Thread ID : 1"},
    {"SeparatorInsideTheDescriptionStays", [](ErrorRecord& e) { e.description = "Open error;try later"; },
     "Error DBFNTX/1001;Description : Open error;try later;File : VIDF06.DBF;Operation : DBUSEAREA;Thread ID : 1"},
    {"NilFileNameAndOperationLeaveTheirLinesOut",
     [](ErrorRecord& e) {
       // NIL has the same effect here as the empty text above.
       e.fileName = Value();
       e.operation = Value();
     },
     "Error DBFNTX/1001;Description : Open error;Thread ID : 1"},
    {"CargoOfTwoElementsAddsNothing",
     [](ErrorRecord& e) {
       // The cargo counts only as an array of exactly three elements. This case and the next stand
       // on either side of that length.
       e.cargo = Value::NewArray({kInUseText, 32});
     },
     "Error DBFNTX/1001" + kBody},
    {"CargoOfFourElementsAddsNothing",
     [](ErrorRecord& e) {
       e.cargo = Value::NewArray({kInUseText, 32, "Sharing violation", "more"});
     },
     "Error DBFNTX/1001" + kBody},
    {"CargoThatIsTextAddsNothing", [](ErrorRecord& e) { e.cargo = kInUseText; }, "Error DBFNTX/1001" + kBody},
    {"TripleWithoutTextFirstAddsOnlyTheSessionMessage",
     [](ErrorRecord& e) {
       // The first and third elements are judged apart: a first one that is no text adds no line,
       // and the third is still appended.
       e.cargo = Value::NewArray({Value(), 2, "File not found"});
     },
     "Error DBFNTX/1001" + kBody + ";File not found"},
    {"TripleWithEmptySessionMessageEndsInASeparator",
     [](ErrorRecord& e) {
       // An empty third element still brings its separator, so the text ends in ";". The 22
       // characters of the first element fit on one line.
       e.cargo = Value::NewArray({"Table cannot be opened", 13, ""});
     },
     "Error DBFNTX/1001" + kBody + ";Table cannot be opened;"},
};

class ErrorMessageTest : public RuntimeTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ErrorMessageTest, GivesTheExactText) {
  // Each case changes a record of its own, so no change can reach the next case.
  const auto record = OpenError();
  GetParam().change(*record);
  const Value args[] = {AsValue(record)};
  const Value text = aging_reset::ERRORMESSAGE(args);
  // Must come before string() is called on the result, which might be no text.
  ASSERT_TRUE(text.is_string());
  EXPECT_EQ(text.string(), GetParam().expected);
}

// CaseName makes the test names from the `name` fields, so these must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Records, ErrorMessageTest, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace errors_test
