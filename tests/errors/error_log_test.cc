// ERRORLOG: the log byte for byte, where its lines and notice go, what it hands back.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "corvane/callstack.h"
#include "corvane/environment.h"
#include "corvane/error_block.h"
#include "corvane/error_record.h"
#include "corvane/objects.h"
#include "corvane/session.h"
#include "corvane/settings.h"
#include "corvane/work_area.h"
#include "dialog_script.h"
#include "error_records.h"
#include "errors/error_handling.h"
#include "file_contents.h"
#include "library/environment.h"
#include "logged_error.h"
#include "output/application.h"
#include "runtime_fixture.h"
#include "stderr_capture.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

namespace setting = corvane::setting;

const std::string kSeparator(78, '-');
// The notice as the screen and the message box give it. KVTERROR.LOG is the first name ERRORLOG
// tries, so this text holds only while nothing in dir() keeps that name from being opened or
// locked.
const char kWritten[] = "Error log was written to the file KVTERROR.LOG";

// ERRORLOG as STANDARDEH calls it in a run: start level 2, with the handler
// and the handler block between it and MAIN, which raised at line 13.
void LogFromHandler(const std::shared_ptr<corvane::ErrorRecord>& record) {
  // The three activations are named locals, so they all live until ERRORLOG has returned; a
  // temporary would be gone at the end of its own statement. Their order is the stack's, outermost
  // first. Start level 2 then passes over STANDARDEH and the block, which is why the expected log
  // lists MAIN(13) alone.
  corvane::Activation main("MAIN");
  main.Line(13);
  corvane::Activation block("(B)ERRORSYS@0000");
  corvane::Activation handler("STANDARDEH");
  const Value args[] = {AsValue(record), 2};
  aging_reset::ERRORLOG(args);
}

// The lines between the args label and the first attribute line.
std::string ArgumentLines(const std::string& log) {
  const std::string label = "oError:args         :\n";
  const std::size_t start = log.find(label);
  const std::size_t end = log.find("oError:canDefault");
  // The text returned here differs from "", which is the right answer for an empty args array. A
  // log without the section therefore cannot pass for that case.
  if (start == std::string::npos || end == std::string::npos) return "(no args section)";
  return log.substr(start + label.size(), end - start - label.size());
}

// Reads the log from disk on each call to Log(), so a test must call it after ERRORLOG has run.
// The capture is a member: it is built after the RuntimeTest base and destroyed before it, so
// dir() is there for its whole life.
class ErrorLogTest : public RuntimeTest {
 protected:
  std::string Log() const { return ReadFile(dir().File("KVTERROR.LOG")); }
  StderrCapture errors_{dir().File("stderr.txt")};
};

TEST_F(ErrorLogTest, WritesTheRecordInFull) {
  // Every text that would vary from run to run or machine to machine is fixed here, since the log
  // is compared byte for byte. Version and revision come out joined, as 1.82.294.
  corvane::SetEnvironmentTexts({.full_name = "C:\\APPS\\RESET.EXE",
                                .date = corvane::Date::FromYmd(2024, 3, 5),
                                .time = "14:07:31",
                                .version = "1.82",
                                .revision = "294",
                                .os = "Windows XP"});
  // With this format 5 March 2024 must read 05/03/2024. Day and month differ, so a swap of the two
  // would show.
  corvane::SET(setting::kDateFormat, "dd/mm/yyyy");
  const auto record = OpenError();
  // A code other than 0 adds the "Operating system error" part to the line on standard error.
  // OpenError() leaves it 0, and the tests that keep it so expect no such part.
  record->osCode = 32;
  LogFromHandler(record);

  // The whole file is compared, so a second report or a stray byte at the end fails too. Attribute
  // names are padded to the 13 characters of canSubstitute, which keeps the colons in one column.
  EXPECT_EQ(Log(),
            "\n"
            "------------------------------------------------------------------------------\n"
            "ERROR LOG of \"C:\\APPS\\RESET.EXE\" Date: 05/03/2024 14:07:31\n"
            "\n"
            "Corvane version     : 1.82.294\n"
            "Operating system    : Windows XP\n"
            "------------------------------------------------------------------------------\n"
            "oError:args         :\n"
            "           -> NIL\n"
            "oError:canDefault   : .F.\n"
            "oError:canRetry     : .T.\n"
            "oError:canSubstitute: .F.\n"
            "oError:cargo        : NIL\n"
            "oError:description  : Open error\n"
            "oError:filename     : VIDF06.DBF\n"
            "oError:genCode      : 21\n"
            "oError:operation    : DBUSEAREA\n"
            "oError:osCode       : 32\n"
            "oError:severity     : 2\n"
            "oError:subCode      : 1001\n"
            "oError:subSystem    : DBFNTX\n"
            "oError:thread       : 1\n"
            "oError:tries        : 0\n"
            "------------------------------------------------------------------------------\n"
            "CALLSTACK:\n"
            "------------------------------------------------------------------------------\n"
            "Called from MAIN(13)\n");
  // Without a text console the screen shows nothing; the error and the
  // notice go to standard error.
  EXPECT_EQ(screen(), "");
  // The header of the log shows the full path of the program, but the line on standard error
  // starts with its last part alone, RESET.EXE.
  EXPECT_EQ(errors_.Text(), LoggedErrorOutput("RESET.EXE",
                                              std::string(kOpenErrorText) + "; Operating system error : 32; " +
                                                  corvane::DOSERRORMESSAGE(32).string(),
                                              dir().path()));
}

TEST_F(ErrorLogTest, ErrorLineHoldsTheCargoUnwrappedAndOutsideTextEscaped) {
  const auto record = OpenError();
  // The bytes 0x1B, 0x07 and 0xFF must come out as the visible texts \x1B, \x07 and \xFF; a
  // terminal would take the raw sequence as an order to change its title. The bell is written \a
  // because a hex escape swallows every hex digit after it, here the F06 that follows.
  record->fileName = "VID\x1b]0;owned\aF06\xff.DBF";
  // Of this triple the first text opens the line, unbroken and ahead of the headline, and the
  // third closes it. The number 32 in the middle does not appear, and as osCode is still 0 there
  // is no operating system part either.
  record->cargo = Value::NewArray({std::string(kInUseText) + " by the nightly backup", 32, "Sharing violation"});
  LogFromHandler(record);

  EXPECT_EQ(errors_.Text(),
            LoggedErrorOutput(corvane::APPNAME().string(),
                              std::string(kInUseText) +
                                  " by the nightly backup; Error DBFNTX/1001; Description : Open error; "
                                  "File : VID\\x1B]0;owned\\x07F06\\xFF.DBF; Operation : DBUSEAREA; "
                                  "Thread ID : 1; Sharing violation",
                              dir().path()));
}

// One value for the record's args, and the exact text ArgumentLines() must then cut out of the
// log.
struct ArgsCase {
  const char* name;
  Value args;
  std::string lines;
};

class ErrorLogArgsTest : public ErrorLogTest, public ::testing::WithParamInterface<ArgsCase> {};

TEST_P(ErrorLogArgsTest, WritesOneLinePerElement) {
  const auto record = OpenError();
  record->args = GetParam().args;
  LogFromHandler(record);
  EXPECT_EQ(ArgumentLines(Log()), GetParam().lines);
}

// Anything but an array gives the single NIL line, even the number 7, while an empty array gives
// none. That NIL line is indented one space more than the lines for elements. GoogleTest builds
// these values when it registers the tests, before any fixture exists, so the session object must
// be obtainable that early.
INSTANTIATE_TEST_SUITE_P(
    Args, ErrorLogArgsTest,
    ::testing::Values(ArgsCase{"NilGivesOneNilLine", Value(), "           -> NIL\n"},
                      ArgsCase{"NumberGivesTheNilLineToo", 7, "           -> NIL\n"},
                      ArgsCase{"EmptyArrayGivesNoLine", Value::NewArray({}), ""},
                      ArgsCase{"TextAndObjectGiveValueAndClassLines",
                               Value::NewArray({"abc", corvane::Send(corvane::DacSession(), "getDefault")}),
                               "          -> VALTYPE: C VALUE: abc\n"
                               "          -> VALTYPE: O CLASS: DacSession\n"},
                      ArgsCase{"NilElementGivesAValueLine", Value::NewArray({Value()}),
                               "          -> VALTYPE: U VALUE: NIL\n"}),
    CaseName());

TEST_F(ErrorLogTest, CallStackWithNothingAboveTheStartLevelEndsWithTheSeparator) {
  // MAIN is left out on purpose: start level 2 passes over both activations and no "Called from"
  // line remains.
  corvane::Activation block("(B)ERRORSYS@0000");
  corvane::Activation handler("STANDARDEH");
  const Value args[] = {AsValue(OpenError()), 2};
  aging_reset::ERRORLOG(args);
  const std::string log = Log();
  const std::string tail = "CALLSTACK:\n" + kSeparator + "\n";
  // Without this check a log shorter than the tail would make the unsigned subtraction below wrap
  // around, and substr would throw instead of reporting a plain failure.
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

TEST_F(ErrorLogTest, PutsBackTheSettingsAndTheErrorBlock) {
  // ERRORLOG turns printer and extra off for its own work, so they are on beforehand; had they
  // been off, a missing restore would go unnoticed.
  corvane::SET(setting::kPrinter, "ON");
  corvane::SET(setting::kConsole, "ON");
  corvane::SET(setting::kAlternateFile, "EARLIER.TXT");
  corvane::SET(setting::kAlternate, "ON");
  corvane::SET(setting::kExtra, "ON");
  // What the block does is of no interest, only its identity: SameAs() below asks for this very
  // block, not for one with equal source text.
  const Value block = corvane::NewBlock("{|e| Earlier(e)}", "(B)TEST@0000", [](corvane::Args) { return Value(); });
  corvane::ERRORBLOCK(block);
  LogFromHandler(OpenError());

  EXPECT_TRUE(corvane::SET(setting::kPrinter).is_true());
  EXPECT_TRUE(corvane::SET(setting::kConsole).is_true());
  EXPECT_EQ(corvane::SET(setting::kAlternateFile).string(), "EARLIER.TXT");
  EXPECT_TRUE(corvane::SET(setting::kAlternate).is_true());
  EXPECT_TRUE(corvane::SET(setting::kExtra).is_true());
  EXPECT_TRUE(corvane::ERRORBLOCK().SameAs(block));
  // Console output was off for the log and the notice, whatever it was before.
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(errors_.Text(), LoggedErrorOutput(corvane::APPNAME().string(), kOpenErrorText, dir().path()));
}

TEST_F(ErrorLogTest, TextConsoleShowsTheLogOnTheScreenToo) {
  // The application type and the window must be in place before ERRORLOG runs, since they decide
  // where its lines and its notice go.
  corvane::SetApplicationType(corvane::apptype::kTextConsole);
  UseRootConsoleWindow();
  LogFromHandler(OpenError());

  // The log ends in a line break of its own, so the added "\n" leaves an empty line before the
  // notice. Comparing with the file itself spares this test from fixing date and time.
  EXPECT_EQ(screen(), Log() + "\n" + kWritten);
  EXPECT_EQ(errors_.Text(), "");
}

TEST_F(ErrorLogTest, ConsoleWindowGivesTheNoticeInAMessageBox) {
  corvane::SetApplicationType(corvane::apptype::kGraphicalConsole);
  // Must outlive the call below, because its destructor takes the answerer away again. No answer
  // is queued: the script replies to a plain message box by itself and only records it.
  DialogScript dialogs;
  LogFromHandler(OpenError());

  // Stops the test before asked()[0] is read from an empty list.
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].kind, corvane::DialogRequest::Kind::kMessageBox);
  EXPECT_EQ(dialogs.asked()[0].text, kWritten);
  EXPECT_EQ(errors_.Text(), "");
  EXPECT_TRUE(Exists(dir().File("KVTERROR.LOG")));
}

}  // namespace
}  // namespace errors_test
