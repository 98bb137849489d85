// STANDARDEH's report: the session's pending error in the cargo, the OS error in the message.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "corvane/environment.h"
#include "corvane/work_area.h"
#include "dialog_script.h"
#include "error_records.h"
#include "handler_call.h"
#include "output/application.h"
#include "runtime_fixture.h"
#include "tables/session.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// The report for a record from OpenError with no OS code and no session error; the tests append
// the lines they expect after it.
const std::string kMessage =
    "Error DBFNTX/1001;Description : Open error;File : VIDF06.DBF;Operation : DBUSEAREA;Thread ID : 1";

class StandardHandlerReportTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    corvane::SetApplicationType(corvane::apptype::kTextConsole);
    UseRootConsoleWindow();
    // Retry makes the handler return, so the test can go on to examine the record it changed.
    dialogs_.ChooseInAlert("Retry");
  }
  // Gives an empty string when nothing was asked, so a missing dialog fails the comparison instead
  // of indexing an empty list.
  std::string Shown() const { return dialogs_.asked().empty() ? "" : dialogs_.asked()[0].text; }
  DialogScript dialogs_;
};

// The old cargo moves to the first element, followed by the session's error code and its
// description. The report then shows the cargo's text and the description, but not the 32, because
// the record's own osCode was not set.
TEST_F(StandardHandlerReportTest, PendingSessionErrorMakesTheCargoATriple) {
  corvane::SetSessionError(32, "Sharing violation");
  const auto record = OpenError();
  record->cargo = kInUseText;
  CallHandlerFromMain(AsValue(record));

  ASSERT_TRUE(record->cargo.is_array());
  const corvane::Array& triple = record->cargo.array();
  ASSERT_EQ(triple.size(), 3u);
  EXPECT_EQ(triple[0].string(), kInUseText);
  EXPECT_EQ(triple[1].number(), 32);
  EXPECT_EQ(triple[2].string(), "Sharing violation");
  EXPECT_EQ(Shown(), kMessage +
                         ";The table is in use by another program and cannot;be opened for exclusive use;"
                         "Sharing violation");
}

// Nil still takes the first place, so the code and description stay at indexes 1 and 2. It adds no
// line to the report, which goes straight on to "File not found".
TEST_F(StandardHandlerReportTest, PendingSessionErrorKeepsANilCargoAsFirstElement) {
  corvane::SetSessionError(2, "File not found");
  const auto record = OpenError();
  CallHandlerFromMain(AsValue(record));

  ASSERT_TRUE(record->cargo.is_array());
  ASSERT_EQ(record->cargo.array().size(), 3u);
  EXPECT_TRUE(record->cargo.array()[0].is_nil());
  EXPECT_EQ(Shown(), kMessage + ";File not found");
}

// Without a session error the cargo stays a plain string, and its text is not shown either: the
// report is kMessage alone.
TEST_F(StandardHandlerReportTest, SessionWithoutErrorLeavesTheCargo) {
  const auto record = OpenError();
  record->cargo = kInUseText;
  CallHandlerFromMain(AsValue(record));
  ASSERT_TRUE(record->cargo.is_string());
  EXPECT_EQ(record->cargo.string(), kInUseText);
  EXPECT_EQ(Shown(), kMessage);
}

struct OsCodeCase {
  const char* name;
  int os_code;
};

class OsCodeLineTest : public StandardHandlerReportTest, public ::testing::WithParamInterface<OsCodeCase> {};

TEST_P(OsCodeLineTest, FollowsTheMessage) {
  const auto record = OpenError();
  // This is the record's own code, separate from the session's error, which is not set in these
  // tests.
  record->osCode = GetParam().os_code;
  CallHandlerFromMain(AsValue(record));
  // The text is the system's (the texts themselves: platform_codes_test).
  const int code = GetParam().os_code;
  // Code 2, for instance, adds ";Operating system error : 2;" and the system's text, while 0 adds
  // nothing.
  const std::string line =
      code == 0 ? ""
                : ";Operating system error : " + std::to_string(code) + ";" + corvane::DOSERRORMESSAGE(code).string();
  EXPECT_EQ(Shown(), kMessage + line);
}

INSTANTIATE_TEST_SUITE_P(Codes, OsCodeLineTest,
                         ::testing::Values(OsCodeCase{"ZeroGivesNoLine", 0},
                                           OsCodeCase{"SharingViolationGivesItsText", 32},
                                           OsCodeCase{"FileNotFoundGivesItsText", 2}),
                         CaseName());

}  // namespace
}  // namespace errors_test
