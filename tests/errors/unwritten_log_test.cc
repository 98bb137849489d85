// ERRORLOG when the log cannot be written whole (a full disk, a failed
// flush or close, met through the file seam): the error still reaches
// standard error with the state of its log, the notice names only a log
// that is whole, and the log of a failure of the log goes to the next name.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "case_name.h"
#include "corvane/environment.h"
#include "corvane/error_block.h"
#include "dialog_script.h"
#include "error_records.h"
#include "fault_env.h"
#include "file_contents.h"
#include "handler_call.h"
#include "library/environment.h"
#include "logged_error.h"
#include "output/application.h"
#include "output/console_output.h"
#include "runtime_fixture.h"
#include "stderr_capture.h"

namespace errors_test {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

const char kWritten[] = "Error log was written to the file KVTERROR.LOG";

class UnwrittenLogTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Fixed texts, so that every log of a record has the same size.
    corvane::SetEnvironmentTexts({.full_name = "/opt/reset/aging-reset",
                                  .date = corvane::Date::FromYmd(2024, 3, 5),
                                  .time = "14:07:31",
                                  .version = "1.82",
                                  .revision = "3",
                                  .os = "Linux"});
    UseFaultEnv();
  }
  std::string Log() const { return ReadFile(dir().File("KVTERROR.LOG")); }
  // The error's line, `cause` first, saying that its log may be incomplete.
  std::string IncompleteLogLine(const std::string& cause = "") const {
    return "\n" + corvane::APPNAME().string() + ": " + (cause.empty() ? "" : cause + "; ") +
           "Error DBFNTX/1001; Description : Open error; File : VIDF06.DBF; Operation : DBUSEAREA; "
           "Thread ID : 1; the log " +
           dir().File("KVTERROR.LOG") + " may be incomplete\n";
  }
  StderrCapture errors_{dir().File("stderr.txt")};
};

TEST_F(UnwrittenLogTest, WriteFailingWhileLoggingPutsTheLogOfThatFailureUnderTheNextName) {
  // A log too long for the limit; the log of its write error fits.
  const auto record = OpenError();
  record->cargo = std::string(3000, 'c');
  UseFaultEnv({.disk_full_at = 2048});
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(record));

  EXPECT_EQ(outcome.kind, HandlerOutcome::Kind::kQuit);
  EXPECT_EQ(corvane::ERRORLEVEL().number(), 1);
  // The first log keeps what reached it.
  EXPECT_EQ(Log().size(), 2048u);
  EXPECT_NE(Log().find("\noError:cargo        : ccc"), std::string::npos) << Log();
  // The nested log, whole: the write error, then the call stack down to MAIN.
  const std::string log = ReadFile(dir().File("KVTERROR.001"));
  EXPECT_NE(log.find("\noError:description  : Write error\noError:filename     : KVTERROR.LOG\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("\noError:osCode       : 112\n"), std::string::npos) << log;
  EXPECT_EQ(log.find(std::string(100, 'c')), std::string::npos) << log;
  const std::string tail = "Called from MAIN(13)\n";
  ASSERT_GE(log.size(), tail.size()) << log;
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
  EXPECT_FALSE(Exists(dir().File("KVTERROR.002")));
  // Its notice is true; the error the user met follows, and the state of its log.
  EXPECT_EQ(errors_.Text(), LogWrittenNotice("KVTERROR.001") + IncompleteLogLine(std::string(3000, 'c')));
}

TEST_F(UnwrittenLogTest, LogMissingItsLastWriteGetsNoNoticeButTheErrorIsTold) {
  corvane::SetApplicationType(corvane::apptype::kTextConsole);
  UseRootConsoleWindow();
  DialogScript dialogs;
  dialogs.ChooseInAlert("Exit with LOG file");
  CallHandlerFromMain(AsValue(OpenError()));
  const std::string whole = Log();
  ASSERT_NE(screen().find(kWritten), std::string::npos) << screen();
  std::filesystem::remove(dir().File("KVTERROR.LOG"));
  const std::size_t screen_before = screen().size();

  // Once more, with the log's very last byte past the limit; the user
  // ignores the write error.
  dialogs.ChooseInAlert("Exit with LOG file");
  dialogs.ChooseInAlert("Ignore");
  UseFaultEnv({.disk_full_at = whole.size() - 1});
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(OpenError()));

  EXPECT_EQ(outcome.kind, HandlerOutcome::Kind::kQuit);
  EXPECT_EQ(Log(), whole.substr(0, whole.size() - 1));
  const auto alerts = dialogs.asked(corvane::DialogRequest::Kind::kAlert);
  ASSERT_EQ(alerts.size(), 3u);
  EXPECT_EQ(alerts[2].text,
            "Error TERM/1002;Description : Write error;File : KVTERROR.LOG;Operation : QOUT;Thread ID : 1;"
            "Operating system error : 112;" +
                corvane::DOSERRORMESSAGE(112).string());
  EXPECT_EQ(screen().find(kWritten, screen_before), std::string::npos) << screen().substr(screen_before);
  EXPECT_EQ(errors_.Text(), IncompleteLogLine());
}

TEST_F(UnwrittenLogTest, DiskFullForEveryLogLeavesNoLogAndNamesTheFullDisk) {
  UseFaultEnv({.error = ENOSPC, .failing_writes = true});
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(OpenError()));

  EXPECT_EQ(outcome.kind, HandlerOutcome::Kind::kQuit);
  EXPECT_EQ(corvane::ERRORLEVEL().number(), 1);
  // The log and the log of its write error took not a byte; the error the
  // user met is told, and why there is no log.
  EXPECT_EQ(errors_.Text(), "\n" + corvane::APPNAME().string() +
                                ": Error DBFNTX/1001; Description : Open error; File : VIDF06.DBF; Operation : "
                                "DBUSEAREA; Thread ID : 1; cannot write an error log in " +
                                dir().path() + ": No space left on device\n");
  // The empty files go with the end of the run.
  ASSERT_TRUE(Exists(dir().File("KVTERROR.LOG")));
  corvane::DiscardCopyFile();
  EXPECT_FALSE(Exists(dir().File("KVTERROR.LOG")));
  EXPECT_FALSE(Exists(dir().File("KVTERROR.001")));
}

struct LogCloseFault {
  const char* name;
  FaultEnv::Plan plan;
};

class FailedLogClose : public UnwrittenLogTest, public ::testing::WithParamInterface<LogCloseFault> {};

TEST_P(FailedLogClose, KeepsTheLogAndPutsTheLogOfTheFailureUnderTheNextName) {
  UseFaultEnv(GetParam().plan);
  const HandlerOutcome outcome = CallHandlerFromMain(AsValue(OpenError()));

  EXPECT_EQ(outcome.kind, HandlerOutcome::Kind::kQuit);
  EXPECT_EQ(corvane::ERRORLEVEL().number(), 1);
  // The log stays as it was written, whole down to its last line.
  const std::string first = Log();
  EXPECT_NE(first.find("\noError:genCode      : 21\n"), std::string::npos) << first;
  EXPECT_TRUE(first.ends_with("\nCalled from MAIN(13)\n")) << first;
  const std::string second = ReadFile(dir().File("KVTERROR.001"));
  for (const std::string& line :
       std::vector<std::string>{"oError:description  : Close error", "oError:filename     : KVTERROR.LOG",
                                "oError:subCode      : 1004", "oError:osCode       : 29"}) {
    EXPECT_NE(second.find("\n" + line + "\n"), std::string::npos) << line << " missing in\n" << second;
  }
  EXPECT_FALSE(Exists(dir().File("KVTERROR.002")));
  EXPECT_EQ(errors_.Text(), LogWrittenNotice("KVTERROR.001") + IncompleteLogLine());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedLogClose,
    ::testing::Values(LogCloseFault{"Sync", {.error = EIO, .failing_syncs = true, .path_suffix = "KVTERROR.LOG"}},
                      LogCloseFault{"Close", {.error = EIO, .failing_close = true, .path_suffix = "KVTERROR.LOG"}}),
    CaseName());

}  // namespace
}  // namespace errors_test
