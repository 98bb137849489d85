// The runtime reset fixture: the runtime's private reset seams, called in turn.
#include "runtime_fixture.h"

#include <filesystem>
#include <utility>

#include "corvane/application.h"
#include "corvane/engines.h"
#include "corvane/env.h"
#include "corvane/error_block.h"
#include "corvane/objects.h"
#include "output/application.h"
#include "output/console_output.h"
#include "run/runtime_reset.h"
#include "terminal_input.h"

namespace test_support {
namespace {

void ResetRuntimeState() {
  corvane::ResetRuntime();
  corvane::SetApplicationType(corvane::apptype::kNoConsole);
}

}  // namespace

void RuntimeTest::SetUpTestSuite() {
  // Run by hand from a shell, the tests must not take the developer's
  // terminal as the text console: the runtime only opens one on a terminal.
  DetachTerminalInput();
}

void RuntimeTest::SetUp() {
  previous_directory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir_.path());
  ResetRuntimeState();
  corvane::SetScreenWriter([this](std::string_view text) { screen_ += text; });
}

void RuntimeTest::TearDown() {
  ResetRuntimeState();
  // Put back only after the test: a fixture's member may have installed
  // its own answerer before SetUp runs.
  corvane::SetDialogAnswerer({});
  corvane::SetScreenWriter({});
  std::filesystem::current_path(previous_directory_);
}

void RuntimeTest::UseRootConsoleWindow() { corvane::SETAPPWINDOW(corvane::Send(corvane::ROOTCRT(), "New")); }

void RuntimeTest::LoadTableEngines() {
  ASSERT_TRUE(corvane::DBELOAD("DBFDBE", true).is_true());
  ASSERT_TRUE(corvane::DBELOAD("NTXDBE", true).is_true());
  ASSERT_TRUE(corvane::DBEBUILD("DBFNTX", "DBFDBE", "NTXDBE").is_true());
}

void RuntimeTest::InstallRecordingBlock(std::function<corvane::Value(const corvane::Value&)> answer) {
  corvane::ERRORBLOCK(corvane::NewBlock("{|e| Record(e)}", "(B)TEST@0000", [this, answer](corvane::Args args) {
    recorded_errors_.push_back(args[0]);
    return answer(args[0]);
  }));
}

FaultEnv& RuntimeTest::UseFaultEnv(FaultEnv::Plan plan) {
  fault_env_.ChangePlan([&](FaultEnv::Plan& current) { current = std::move(plan); });
  corvane::UseEnv(&fault_env_);
  return fault_env_;
}

void RuntimeTest::RecordDialogs() {
  corvane::SetDialogAnswerer([this](const corvane::DialogRequest& request) {
    recorded_dialogs_.push_back(request);
    return 1;
  });
}

}  // namespace test_support
