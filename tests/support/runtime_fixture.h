// A test of the runtime in this process: every piece of its global state is
// put back as a fresh run finds it, before the test and after it; the
// screen is caught in a string; a scratch directory is the current
// directory, where files such as the error log go.
#ifndef CORVANE_TESTS_SUPPORT_RUNTIME_FIXTURE_H_
#define CORVANE_TESTS_SUPPORT_RUNTIME_FIXTURE_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corvane/value.h"
#include "fault_env.h"
#include "library/dialogs.h"
#include "scratch_dir.h"

namespace test_support {

class RuntimeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Everything written to the screen since the test began.
  const std::string& screen() const { return screen_; }
  const ScratchDir& dir() const { return dir_; }

  // Makes a root console the application window, as APPSYS does in text
  // mode, without opening a terminal for it.
  static void UseRootConsoleWindow();
  // Loads DBFDBE and NTXDBE and builds DBFNTX, as DBESYS does.
  static void LoadTableEngines();
  // Installs an error block that appends each record to recorded_errors()
  // and answers with answer(record).
  void InstallRecordingBlock(std::function<corvane::Value(const corvane::Value&)> answer);
  // Answers every dialog with 1 and keeps what it was asked in
  // recorded_dialogs().
  void RecordDialogs();
  const std::vector<corvane::Value>& recorded_errors() const { return recorded_errors_; }
  const std::vector<corvane::DialogRequest>& recorded_dialogs() const { return recorded_dialogs_; }
  // Puts the runtime's files behind the fixture's FaultEnv, its plan now
  // `plan`, for the rest of the test. The fixture holds it so that it
  // outlives the files and tables the tear-down closes.
  FaultEnv& UseFaultEnv(FaultEnv::Plan plan = {});

 private:
  ScratchDir dir_;
  std::string screen_;
  std::string previous_directory_;
  std::vector<corvane::Value> recorded_errors_;
  std::vector<corvane::DialogRequest> recorded_dialogs_;
  FaultEnv fault_env_{{}};
};

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_RUNTIME_FIXTURE_H_
