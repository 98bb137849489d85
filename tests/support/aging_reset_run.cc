// Runs of the built program, with the drive given by CORVANE_DRIVE_C.
#include "aging_reset_run.h"

#include <utility>

namespace program_test {

test_support::ChildResult RunAgingReset(const std::string& drive_root, std::map<std::string, std::string> environment) {
  environment["CORVANE_DRIVE_C"] = drive_root;
  return test_support::RunChild({.argv = {AGING_RESET},
                                 .directory = drive_root,
                                 .environment = std::move(environment),
                                 .unset = kUnsetInChildren});
}

}  // namespace program_test
