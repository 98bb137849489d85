// A test of the runtime in this process: every piece of its global state is
// put back as a fresh run finds it, before the test and after it.
#ifndef CORVANE_TESTS_RUNTIME_RUNTIME_FIXTURE_H_
#define CORVANE_TESTS_RUNTIME_RUNTIME_FIXTURE_H_

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "corvane/value.h"
#include "dialogs.h"

namespace corvane {

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads DBFDBE and NTXDBE and builds DBFNTX, as DBESYS does.
  static void LoadTableEngines();
  // Installs an error block that appends each record to errors() and
  // answers with answer(record).
  void InstallRecordingBlock(std::function<Value(const Value&)> answer);
  // Answers every dialog with 1 and keeps what it was asked.
  void RecordDialogs();

  std::vector<Value> errors_;
  std::vector<DialogRequest> dialogs_;
};

}  // namespace corvane

#endif  // CORVANE_TESTS_RUNTIME_RUNTIME_FIXTURE_H_
