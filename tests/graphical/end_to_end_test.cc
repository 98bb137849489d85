// The program in graphical mode, end to end: a missing VIDF06 brings up the
// Retry/Cancel box, and each way through it ends as it should. Standard
// input is not a terminal here, as for a program started from a desktop:
// graphical mode still shows its boxes and waits for them.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "child_process.h"
#include "file_contents.h"
#include "graphical_fixture.h"
#include "logged_error.h"
#include "program_runs.h"
#include "scratch_dir.h"
#include "silent_display.h"
#include "x_desktop.h"

namespace graphical_test {
namespace {

using errors_test::PlaceSampleTable;
using errors_test::ProgramPlaces;
using errors_test::TableIsReset;
using errors_test::TablePath;
using test_support::ChildRequest;
using test_support::ChildResult;
using test_support::Exists;
using test_support::ReadFile;
using test_support::RunChild;
using test_support::StartedChild;

const char kErrorTitle[] = "Corvane Error Message";
const char kProgram[] = "aging-reset";

class GraphicalRunTest : public GraphicalTest, protected ProgramPlaces {
 protected:
  ChildRequest Program(const std::string& display_name) const {
    return ProgramRequest("graphical", {{"DISPLAY", display_name}});
  }
  // The error box of the missing table: Retry and Cancel.
  XWindow ErrorBox() const {
    const auto box = desktop().WaitForBox(kErrorTitle);
    if (!box) ADD_FAILURE() << "no error box came up";
    return box.value_or(XWindow{});
  }
  bool LogWritten() const { return Exists(work_ + "/KVTERROR.LOG"); }
  // The console window: the one of 640 by 400 pixels under the program's
  // name, which the notice of the log shares.
  std::string ConsoleId() const {
    for (const XWindow& window : desktop().Windows()) {
      if (window.name == kProgram && window.width == 640 && window.height == 400) return window.id;
    }
    return "";
  }
  // Cancel, Yes, and the notice of the log, answered: the way out with the log.
  void ExitWithTheLog(const XWindow& box) const {
    ClickButton(box, 2, 1);  // Cancel
    const auto question = desktop().WaitForBox(kErrorTitle, box.id);
    ASSERT_TRUE(question) << "no Exit with LOG file question";
    ClickButton(*question, 2, 0);  // Yes
    const std::string console_id = ConsoleId();
    ASSERT_FALSE(console_id.empty()) << "no console window";
    const auto notice = desktop().WaitForBox(kProgram, console_id);
    ASSERT_TRUE(notice) << "no notice of the log";
    desktop().Type(*notice, "Return");
  }
};

TEST_F(GraphicalRunTest, CancelThenYesWritesTheLogAndEndsWithCode1) {
  StartedChild program(Program(display()));
  const XWindow box = ErrorBox();
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(desktop().Screenshot(ScreenshotPath("error-box")));
  ClickButton(box, 2, 1);  // Cancel
  const auto question = desktop().WaitForBox(kErrorTitle, box.id);
  ASSERT_TRUE(question) << "no Exit with LOG file question";
  ClickButton(*question, 2, 0);  // Yes
  // The console window and the notice share the program's name; the
  // console is the one of 640 by 400 pixels.
  std::string console_id;
  for (const XWindow& window : desktop().Windows()) {
    if (window.name == kProgram && window.width == 640 && window.height == 400) console_id = window.id;
  }
  ASSERT_FALSE(console_id.empty()) << "no console window";
  const auto notice = desktop().WaitForBox(kProgram, console_id);
  ASSERT_TRUE(notice) << "no notice of the log";
  EXPECT_TRUE(desktop().Screenshot(ScreenshotPath("log-notice")));
  desktop().Type(*notice, "Return");

  const ChildResult run = program.Finish();
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(LogWritten());
}

TEST_F(GraphicalRunTest, TheErrorBoxIsAModalDialogOfTheConsoleWindowOfAFixedSize) {
  StartedChild program(Program(display()));
  const XWindow box = ErrorBox();
  ASSERT_FALSE(HasFailure());
  const std::string console_id = ConsoleId();
  ASSERT_FALSE(console_id.empty()) << "no console window";
  // Above the console window, whatever is clicked.
  EXPECT_EQ(desktop().WindowProperty(box, "WM_TRANSIENT_FOR").words,
            std::vector<unsigned long>{std::stoul(console_id, nullptr, 16)});
  EXPECT_EQ(desktop().WindowProperty(box, "_NET_WM_WINDOW_TYPE").atoms,
            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
  EXPECT_EQ(desktop().WindowProperty(box, "_NET_WM_STATE").atoms, std::vector<std::string>{"_NET_WM_STATE_MODAL"});
  // Offered neither maximise nor minimise: the functions named, not all.
  constexpr unsigned long kFunctionsGiven = 1, kAll = 1, kMinimise = 8, kMaximise = 16;
  const std::vector<unsigned long> motif = desktop().WindowProperty(box, "_MOTIF_WM_HINTS").words;
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_NE(motif[0] & kFunctionsGiven, 0u);
  EXPECT_EQ(motif[1] & (kAll | kMinimise | kMaximise), 0u) << "functions " << motif[1];
  // The size fixed: the smallest and the largest are its own.
  const std::vector<unsigned long> size = desktop().WindowProperty(box, "WM_NORMAL_HINTS").words;
  ASSERT_GE(size.size(), 9u);
  constexpr unsigned long kMinSize = 16, kMaxSize = 32;
  EXPECT_EQ(size[0] & (kMinSize | kMaxSize), kMinSize | kMaxSize);
  EXPECT_EQ(size[5], static_cast<unsigned long>(box.width));
  EXPECT_EQ(size[7], static_cast<unsigned long>(box.width));
  EXPECT_EQ(size[6], static_cast<unsigned long>(box.height));
  EXPECT_EQ(size[8], static_cast<unsigned long>(box.height));
  ExitWithTheLog(box);
  EXPECT_EQ(program.Finish().exit_code, 1);
}

// A window manager that crashed leaves its check window's id on the root
// window; asked about it, the display refuses with BadWindow. The run goes
// on through its boxes, and what the display said comes in the program's
// own line.
TEST_F(GraphicalRunTest, AStaleWindowManagerCheckWindowIsSurvived) {
  const StaleWindowManagerCheck stale(display());
  ASSERT_TRUE(stale.made());
  StartedChild program(Program(display()));
  const XWindow box = ErrorBox();
  ASSERT_FALSE(HasFailure()) << program.Kill().err;
  ExitWithTheLog(box);
  ASSERT_FALSE(HasFailure()) << program.Kill().err;

  const ChildResult run = program.Finish();
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_TRUE(LogWritten());
  EXPECT_NE(run.err, "") << "the display refused nothing";
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.starts_with("aging-reset: the X display refused a request (")) << line;
  }
}

TEST_F(GraphicalRunTest, WithoutFontsThereIsNoGraphicalConsoleAndTheRunGoesOn) {
  const std::string config = dir_.File("fonts.conf");
  test_support::WriteFile(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  ChildRequest request = Program(display());
  request.environment["FONTCONFIG_FILE"] = config;
  const ChildResult run = RunChild(request);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  const std::string why = "aging-reset: no graphical console: no font is installed\n";
  ASSERT_TRUE(run.err.starts_with(why)) << run.err;
  EXPECT_TRUE(test_support::IsLoggedErrorOutput(run.err.substr(why.size()), work_));
  EXPECT_TRUE(LogWritten());
}

TEST_F(GraphicalRunTest, CancelThenNoBreaksWithoutALog) {
  StartedChild program(Program(display()));
  const XWindow box = ErrorBox();
  ASSERT_FALSE(HasFailure());
  desktop().Type(box, "Escape");  // Cancel
  const auto question = desktop().WaitForBox(kErrorTitle, box.id);
  ASSERT_TRUE(question);
  desktop().Type(*question, "Tab Return");  // No

  const ChildResult run = program.Finish();
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "aging-reset: the run was cancelled by an error\n");
  EXPECT_FALSE(LogWritten());
}

TEST_F(GraphicalRunTest, RetryOnceTheTableIsThereCarriesTheJobOn) {
  StartedChild program(Program(display()));
  const XWindow box = ErrorBox();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(PlaceSampleTable(drive_));
  ClickButton(box, 2, 0);  // Retry

  const ChildResult run = program.Finish();
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(LogWritten());
  EXPECT_TRUE(TableIsReset(drive_));
}

TEST_F(GraphicalRunTest, ADisplayLostInTheBoxEndsTheRunWithTheLog) {
  StartedChild program(Program(display()));
  ErrorBox();
  ASSERT_FALSE(HasFailure());
  server().Kill();

  const ChildResult run = program.Finish();
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(LogWritten());
  EXPECT_TRUE(run.err.starts_with("aging-reset: the connection to the display was lost\n")) << run.err;
  EXPECT_TRUE(run.err.ends_with("\nError log was written to the file KVTERROR.LOG\n")) << run.err;
}

// Lost at the question after Cancel, as at the first box: nobody said No,
// so the error is not dropped.
TEST_F(GraphicalRunTest, ADisplayLostAtTheQuestionEndsTheRunWithTheLogOfTheError) {
  StartedChild program(Program(display()));
  const XWindow box = ErrorBox();
  ASSERT_FALSE(HasFailure());
  ClickButton(box, 2, 1);  // Cancel
  ASSERT_TRUE(desktop().WaitForBox(kErrorTitle, box.id)) << "no Exit with LOG file question";
  server().Kill();

  const ChildResult run = program.Finish();
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  ASSERT_TRUE(LogWritten());
  const std::string log = ReadFile(work_ + "/KVTERROR.LOG");
  EXPECT_NE(log.find("oError:operation    : DBUSEAREA"), std::string::npos) << log;
  EXPECT_NE(log.find("oError:filename     : VIDF06.DBF"), std::string::npos) << log;
  EXPECT_TRUE(run.err.starts_with("aging-reset: the connection to the display was lost\n")) << run.err;
  EXPECT_TRUE(run.err.ends_with("\nError log was written to the file KVTERROR.LOG\n")) << run.err;
}

TEST_F(GraphicalRunTest, AStopSignalInTheBoxEndsTheRunByTheSignalWithoutALog) {
  StartedChild program(Program(display()));
  ErrorBox();
  ASSERT_FALSE(HasFailure());
  program.Signal(SIGTERM);

  const ChildResult run = program.Finish();
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.signal, SIGTERM);
  EXPECT_TRUE(run.err.starts_with("aging-reset: stopped by SIGTERM; no table was open; the error on screen was: "))
      << run.err;
  EXPECT_TRUE(run.err.find("VIDF06.DBF") != std::string::npos && run.err.find('\n') == run.err.size() - 1) << run.err;
  // The box's lines, joined as the line joins its clauses.
  EXPECT_NE(run.err.find("; Called from MAIN("), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("\\x0D"), std::string::npos) << run.err;
  EXPECT_FALSE(LogWritten());
}

// Each round trip to the display is a wait of the network's delay, twice.
TEST_F(GraphicalRunTest, ASuccessfulRunMakesAtMostFifteenRoundTripsToTheDisplay) {
  const std::optional<DisplayNumber> traced = DisplayNumber::Claim();
  ASSERT_TRUE(traced) << "no display number free";
  ASSERT_TRUE(PlaceSampleTable(drive_));
  const std::string log = dir_.File("xtrace.log");
  ChildRequest request = Program(traced->display());
  request.argv = {"/usr/bin/xtrace", "-n", "-d", display(), "-D", traced->display(), "-o", log, "--", AGING_RESET_PATH};
  const ChildResult run = RunChild(request);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(TableIsReset(drive_));
  // The connection's set-up, and every request that the server answered.
  const std::string trace = test_support::ReadFile(log);
  int round_trips = 1;
  for (std::size_t at = 0; (at = trace.find("Reply to ", at)) != std::string::npos; ++at) ++round_trips;
  EXPECT_LE(round_trips, 15) << trace;
  EXPECT_NE(trace.find("CreateWindow"), std::string::npos) << "no console window was made";
}

struct ScreenCase {
  const char* name;
  int width;
  int height;
};

// The error box of a data directory whose table path is 1,853 characters
// long, more text than any screen here holds.
class LongPathBoxTest : public GraphicalRunTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  LongPathBoxTest() {
    width_ = GetParam().width;
    height_ = GetParam().height;
  }
  // A drive whose VIDF06 has a path of that length, made of directories of
  // 200 characters and one that makes up the rest.
  std::string LongDrive() const {
    constexpr std::size_t kPathLength = 1853;
    const std::string tail = "/Quor/Data/VIDF06.DBF";
    std::string drive = dir_.File("d");
    while (drive.size() + tail.size() < kPathLength) {
      drive += "/" + std::string(std::min<std::size_t>(200, kPathLength - tail.size() - drive.size() - 1), 'p');
    }
    std::filesystem::create_directories(drive + "/Quor/Data");
    return drive;
  }
};

TEST_P(LongPathBoxTest, FitsTheScreenWithItsButtonsAtHand) {
  const std::string drive = LongDrive();
  ASSERT_EQ(TablePath(drive).size(), 1853u);
  ChildRequest request = Program(display());
  request.environment["CORVANE_DRIVE_C"] = drive;
  StartedChild program(request);
  const XWindow box = ErrorBox();
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(desktop().Screenshot(ScreenshotPath(std::string("long-path-") + GetParam().name)));
  EXPECT_GE(box.x, 0);
  EXPECT_GE(box.y, 0);
  EXPECT_LE(box.x + box.width, width_);
  EXPECT_LE(box.y + box.height, height_);
  ClickButton(box, 2, 1);  // Cancel
  const auto question = desktop().WaitForBox(kErrorTitle, box.id);
  ASSERT_TRUE(question) << "the Cancel button did not answer";
  ClickButton(*question, 2, 1);  // No

  const ChildResult run = program.Finish();
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "aging-reset: the run was cancelled by an error\n");
}

INSTANTIATE_TEST_SUITE_P(Screens, LongPathBoxTest,
                         ::testing::Values(ScreenCase{"Xga", 1024, 768}, ScreenCase{"Small", 600, 400}),
                         test_support::CaseName());

// Without a display, or without the plug-in, the run is the one without
// graphical mode: no terminal here, so no dialog, the log and code 1.
class WithoutGraphicsTest : public ::testing::Test, protected ProgramPlaces {
 protected:
  // The one line that says why, then the error and the notice of its log.
  ::testing::AssertionResult SaysWhyThenLogs(const std::string& err, const std::string& why) const {
    if (!err.starts_with(why)) return ::testing::AssertionFailure() << "no line \"" << why << "\" first:\n" << err;
    return test_support::IsLoggedErrorOutput(err.substr(why.size()), work_);
  }
};

TEST_F(WithoutGraphicsTest, NoDisplaySaysSoInOneLineAndGoesOn) {
  ChildRequest request = ProgramRequest("graphical");
  request.unset = {"DISPLAY"};
  const ChildResult run = RunChild(request);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(SaysWhyThenLogs(run.err, "aging-reset: no graphical console: DISPLAY is not set\n"));
  EXPECT_TRUE(Exists(work_ + "/KVTERROR.LOG"));
}

TEST_F(WithoutGraphicsTest, ADisplayThatDoesNotOpenSaysSoInOneLineAndGoesOn) {
  const ChildResult run = RunChild(ProgramRequest("graphical", {{"DISPLAY", dir_.File("no-such-server") + ":0"}}));
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(SaysWhyThenLogs(run.err, "aging-reset: no graphical console: the X display cannot be opened\n"));
}

// What the display says when it refuses the connection comes in the
// program's line, escaped like all text from outside, never raw.
TEST_F(WithoutGraphicsTest, ADisplayThatRefusesTheConnectionIsQuotedEscapedInTheOneLine) {
  const auto refusing = RefusingDisplay::Open("Authorization required\x1B]0;owned\x07, come back later\n");
  ASSERT_TRUE(refusing) << "no display number free";
  const ChildResult run = RunChild(ProgramRequest("graphical", {{"DISPLAY", refusing->display()}}));
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(SaysWhyThenLogs(run.err,
                              "aging-reset: no graphical console: the X display cannot be opened: Authorization "
                              "required\\x1B]0;owned\\x07, come back later\n"));
}

TEST_F(WithoutGraphicsTest, ADisplayThatNeverAnswersIsGivenUpAndTheJobIsDone) {
  const std::optional<SilentDisplay> silent = SilentDisplay::Open();
  ASSERT_TRUE(silent) << "no display number free";
  ASSERT_TRUE(PlaceSampleTable(drive_));
  const ChildResult run = RunChild(ProgramRequest("graphical", {{"DISPLAY", silent->display()}}));
  ASSERT_FALSE(run.timed_out) << "the run hung on the display";
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "aging-reset: no graphical console: the X display did not answer\n");
  EXPECT_TRUE(TableIsReset(drive_));
}

TEST_F(WithoutGraphicsTest, ARuntimeWithoutThePluginBesideItSaysSo) {
  // The same runtime library, loaded from a directory of its own; the
  // plug-in beside the build's runtime, and one in the working directory,
  // are not its plug-in.
  const std::string lonely = dir_.File("runtime");
  std::filesystem::create_directory(lonely);
  std::filesystem::copy_file(std::string(RUNTIME_DIR) + "/libcorvane.so.1", lonely + "/libcorvane.so.1");
  std::filesystem::copy_file(PLUGIN_PATH, work_ + "/libcorvane-graphical.so");
  const ChildResult run =
      RunChild(ProgramRequest("graphical", {{"LD_LIBRARY_PATH", lonely + ":" + RUNTIME_DIR}, {"DISPLAY", ":0"}}));
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(SaysWhyThenLogs(run.err,
                              "aging-reset: no graphical console: libcorvane-graphical.so is not installed beside the "
                              "runtime library\n"));
}

}  // namespace
}  // namespace graphical_test
