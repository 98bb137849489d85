/*
 * Puts the runtime's process-wide state back around each test and offers recorders for errors and
 * dialogs. SetUp and TearDown share one reset. The recorders' callbacks hold the fixture's this,
 * so TearDown has to uninstall them before the fixture is destroyed.
 */
#include "runtime_fixture.h"

#include "corvane/error.h"
#include "corvane/workarea.h"
#include "engines.h"
#include "process_state.h"
#include "settings_state.h"
#include "work_area.h"

namespace corvane {
namespace {

void ResetRuntime() {
  DiscardAllAreas();
  ResetEngines();
  ResetSettings();
  ResetErrorBlock();
  SetErrorLevel(0);
  SetDialogAnswerer({});
}

}  // namespace

void RuntimeTest::SetUp() { ResetRuntime(); }
void RuntimeTest::TearDown() { ResetRuntime(); }

void RuntimeTest::LoadTableEngines() {
  ASSERT_TRUE(DBELOAD("DBFDBE", true).is_true());
  ASSERT_TRUE(DBELOAD("NTXDBE", true).is_true());
  // Names the two engines loaded above, so it has to come last.
  ASSERT_TRUE(DBEBUILD("DBFNTX", "DBFDBE", "NTXDBE").is_true());
}

void RuntimeTest::InstallRecordingBlock(std::function<Value(const Value&)> answer) {
  ERRORBLOCK(NewBlock("{|e| Record(e)}", "(B)TEST@0000", [this, answer](Args args) {
    errors_.push_back(args[0]);
    return answer(args[0]);
  }));
}

void RuntimeTest::RecordDialogs() {
  SetDialogAnswerer([this](const DialogRequest& request) {
    dialogs_.push_back(request);
    return 1;
  });
}

}  // namespace corvane
