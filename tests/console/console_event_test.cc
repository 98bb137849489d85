// The console's control events delivered as the system delivers them: the
// runtime's routine called on a thread of its own, and for the console's
// closing, logoff and shutdown the process ended as soon as it returns.
// Under wine these cannot reach a program from outside: its console on a
// terminal refuses to generate Ctrl-Break (error 6) and ends the process at
// the terminal's hangup without a close event; the close, logoff and
// shutdown events no program can send. So the test plays the system's part.
// The routine must not return from the ending events before the run has
// rolled the table back and said so, and must return by itself when the run
// never gets to act on the stop.
// Once user32 is loaded the console tells nothing of logoff and shutdown;
// the session's end then comes to the runtime's hidden window as the system
// sends it to every top-level window: WM_QUERYENDSESSION, then
// WM_ENDSESSION with TRUE (the end) or FALSE (the end cancelled). This test
// calls user32 itself, so user32 is loaded from its start.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "corvane/field_ref.h"
#include "corvane/work_area.h"
#include "file_contents.h"
#include "runtime_fixture.h"
#include "scoped_env.h"
#include "scratch_drive.h"
#include "table_image.h"
#include "tables/console_events.h"
#include "tables/stop_signals.h"

namespace corvane {
namespace {

using program_test::ScratchDrive;
using program_test::TableImage;
using test_support::ReadFile;

constexpr int kStoppedByTheRun = static_cast<int>(0xC000013AU);  // STATUS_CONTROL_C_EXIT
// The system's end of the process once the routine has returned, after the
// rollback or before it.
constexpr int kEndedAfterTheRollback = 3;
constexpr int kEndedBeforeTheRollback = 4;
// The session's end fails to reach the hidden window as the system sends it.
constexpr int kNoSessionWindow = 5;
constexpr int kQuestionRefused = 6;
constexpr int kStoppedByTheQuestion = 7;
// The run went on to its commit.
constexpr int kRunWentOn = 8;

std::string Table() {
  std::vector<program_test::Row> rows(300, program_test::Row{false, {"-5"}});
  return TableImage(0x03, {{"UNITS", 'N', 5}}, rows);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The runtime's hidden window, a top-level window of this process, started
// by WatchSessionEnd() on a thread of its own.
HWND StartedSessionWindow() {
  WatchSessionEnd();
  HWND found = nullptr;
  const auto find = [](HWND window, LPARAM result) -> BOOL {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t kind[64];
    if (process != GetCurrentProcessId() || GetClassNameW(window, kind, 64) == 0 ||
        std::wstring_view(kind) != L"CorvaneSessionEnd") {
      return TRUE;
    }
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
  };
  // Its thread makes it soon after the call; only a window that never
  // comes ends the wait.
  for (int tries = 0; found == nullptr; ++tries) {
    if (tries == 10000) std::_Exit(kNoSessionWindow);
    EnumWindows(find, reinterpret_cast<LPARAM>(&found));
    if (found == nullptr) Sleep(1);
  }
  return found;
}

// Asks the hidden window whether the session may end: it must agree, and
// the question alone must not stop the run.
HWND AskWhetherTheSessionMayEnd() {
  const HWND window = StartedSessionWindow();
  if (SendMessageW(window, WM_QUERYENDSESSION, 0, 0) != TRUE) std::_Exit(kQuestionRefused);
  if (noted_stop_signal.load() != 0) std::_Exit(kStoppedByTheQuestion);
  return window;
}

// What the system does to a console program's windows at logoff or
// shutdown once the answers are yes.
void EndTheSession() { SendMessageW(AskWhetherTheSessionMayEnd(), WM_ENDSESSION, TRUE, 0); }

template <DWORD kEvent>
void RaiseConsoleEvent() {
  AnswerConsoleEvent(kEvent);
}

struct EventCase {
  const char* name;
  void (*deliver)();
  const char* stop_name;
};
void PrintTo(const EventCase& event, std::ostream* out) { *out << event.name; }

class ConsoleEvent : public test_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    LoadTableEngines();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Windows of a few records, so that the changes reach the table and
    // their old bytes the journal before the event comes.
    env_.Set("CORVANE_TABLE_WINDOW_BYTES", "300");
  }

  // Zeroes every record's UNITS without a commit: the changes have reached
  // the table, their old bytes the journal.
  void ChangeTheTable() {
    CatchStopSignals();
    if (!DBUSEAREA(true, {}, path_, "T", false, false).is_true()) std::_Exit(10);
    const FieldRef units("T", "UNITS");
    for (DBGOTOP(); !EOF_().is_true(); DBSKIP()) units.Put(0);
    if (!Exists(path_ + "-journal")) std::_Exit(11);
  }

  // The event on a thread of the system's, which ends the process as soon
  // as the routine returns; its exit code tells what it found then.
  void DeliverAsTheSystemDoes(void (*deliver)()) {
    std::thread([this, deliver] {
      deliver();
      const bool rolled_back = !Exists(path_ + "-journal") && ReadFile(path_) == original_;
      TerminateProcess(GetCurrentProcess(), rolled_back ? kEndedAfterTheRollback : kEndedBeforeTheRollback);
    }).detach();
  }

  void ExpectTheTableAsItWas() {
    EXPECT_TRUE(ReadFile(path_) == original_) << "not a byte of the change may stay";
    EXPECT_EQ(drive_.Listing(), std::vector<std::string>{"S.DBF"}) << "no journal, no log";
  }

  // A death test's child runs the test again from its start, in a process
  // of its own: it takes the parent's table, named in the environment it
  // inherits, so that what the parent finds afterwards is what the child left.
  std::string SharedTable() {
    constexpr const char* kParentsTable = "CORVANE_EVENT_TEST_TABLE";
    const char* parents = std::getenv(kParentsTable);
    if (parents != nullptr && !GTEST_FLAG_GET(internal_run_death_test).empty()) return parents;
    const std::string path = drive_.Put("S.DBF", original_);
    env_.Set(kParentsTable, path);
    return path;
  }

  test_support::ScopedEnv env_;
  ScratchDrive drive_;
  const std::string original_ = Table();
  const std::string path_ = SharedTable();
};

// Ctrl-C and Ctrl-Break leave the process to the run: the routine notes the
// stop and returns at once, and the run rolls back at its next table
// operation.
TEST_F(ConsoleEvent, CtrlCAndCtrlBreakAreNotedAndActedOnByTheRun) {
  for (const auto& [event, stop_name] : {std::pair<DWORD, const char*>{CTRL_C_EVENT, "Ctrl-C"},
                                         std::pair<DWORD, const char*>{CTRL_BREAK_EVENT, "Ctrl-Break"}}) {
    SCOPED_TRACE(stop_name);
    EXPECT_EXIT(
        {
          ChangeTheTable();
          bool answered = false;
          std::thread([&] { answered = AnswerConsoleEvent(event); }).join();
          if (!answered || !Exists(path_ + "-journal")) std::_Exit(12);
          DBGOTOP();
          std::_Exit(13);
        },
        ::testing::ExitedWithCode(kStoppedByTheRun),
        std::string("stopped by ") + stop_name + "; S.DBF was rolled back to its last commit");
    ExpectTheTableAsItWas();
  }
}

// The console's closing, logoff and shutdown, and the session's end as a
// window hears of it: the system ends the process as soon as the routine
// (or the window's answer to WM_ENDSESSION) returns.
class ConsoleEndingEvent : public ConsoleEvent, public ::testing::WithParamInterface<EventCase> {};

// The run acts on the stop at its next table operation: the routine is
// still waiting when the rollback is done and the line written, whichever
// then ends the process first.
TEST_P(ConsoleEndingEvent, RoutineReturnsOnlyOnceTheTableIsRolledBack) {
  EXPECT_EXIT(
      {
        ChangeTheTable();
        DeliverAsTheSystemDoes(GetParam().deliver);
        for (;;) DBGOTOP();
      },
      [](int code) { return code == kStoppedByTheRun || code == kEndedAfterTheRollback; },
      std::string("stopped by ") + GetParam().stop_name + "; S.DBF was rolled back to its last commit");
  ExpectTheTableAsItWas();
}

// The run never reaches a table operation: the routine gives up before the
// system's patience ends, so the system, not a forced kill, ends the
// process; the journal left puts the table back at its next open.
TEST_P(ConsoleEndingEvent, RoutineReturnsByItselfWhenTheRunNeverActs) {
  EXPECT_EXIT(
      {
        ChangeTheTable();
        DeliverAsTheSystemDoes(GetParam().deliver);
        Sleep(INFINITE);
      },
      ::testing::ExitedWithCode(kEndedBeforeTheRollback), "");
  ASSERT_TRUE(DBUSEAREA(true, {}, path_, "T", false, false).is_true());
  DBCLOSEAREA();
  ExpectTheTableAsItWas();
}

INSTANTIATE_TEST_SUITE_P(Events, ConsoleEndingEvent,
                         ::testing::Values(EventCase{"ConsoleClosed", RaiseConsoleEvent<CTRL_CLOSE_EVENT>,
                                                     "the console's closing"},
                                           EventCase{"Logoff", RaiseConsoleEvent<CTRL_LOGOFF_EVENT>, "logoff"},
                                           EventCase{"Shutdown", RaiseConsoleEvent<CTRL_SHUTDOWN_EVENT>, "shutdown"},
                                           EventCase{"SessionEnd", EndTheSession, "the session's end"}),
                         [](const ::testing::TestParamInfo<EventCase>& event) { return event.param.name; });

// Another program refused the end: WM_ENDSESSION with FALSE after the
// question leaves the run going, on to its commit.
TEST_F(ConsoleEvent, SessionEndCancelledLeavesTheRunGoing) {
  EXPECT_EXIT(
      {
        ChangeTheTable();
        std::thread([] { SendMessageW(AskWhetherTheSessionMayEnd(), WM_ENDSESSION, FALSE, 0); }).join();
        DBGOTOP();
        if (noted_stop_signal.load() != 0) std::_Exit(12);
        DBCOMMIT();
        DBCLOSEAREA();
        std::_Exit(kRunWentOn);
      },
      ::testing::ExitedWithCode(kRunWentOn), "");
  EXPECT_EQ(drive_.Listing(), std::vector<std::string>{"S.DBF"}) << "no journal, no log";
  ASSERT_TRUE(DBUSEAREA(true, {}, path_, "T", false, false).is_true());
  const FieldRef units("T", "UNITS");
  int not_zeroed = 0;
  for (DBGOTOP(); !EOF_().is_true(); DBSKIP()) not_zeroed += Value(units.Get()).number() != 0 ? 1 : 0;
  EXPECT_EQ(not_zeroed, 0) << "the run's commit holds every change";
  DBCLOSEAREA();
}

}  // namespace
}  // namespace corvane
