// The runtime as a fresh run finds it, for in-process tests of the error
// road: its global state reset before and after each test, the screen
// caught in a string, and a scratch directory as the current directory,
// where the error log goes.
#ifndef CORVANE_TESTS_ERRORS_RUNTIME_FIXTURE_H_
#define CORVANE_TESTS_ERRORS_RUNTIME_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "scratch_dir.h"

namespace errors_test {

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

 private:
  ScratchDir dir_;
  std::string screen_;
  std::string previous_directory_;
};

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_RUNTIME_FIXTURE_H_
