// The program and its runtime load no window system: the graphical console
// is a plug-in, so both run on machines without X or toolkit libraries.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "child_process.h"

namespace program_test {
namespace {

using test_support::ChildRequest;
using test_support::ChildResult;

TEST(WindowSystemFreeTest, NeitherTheProgramNorTheRuntimeNeedsXOrTheToolkit) {
  for (const std::string& binary : {std::string(AGING_RESET), std::string(BUILT_RUNTIME) + "/libcorvane.so"}) {
    SCOPED_TRACE(binary);
    ChildRequest request;
    request.argv = {"/usr/bin/ldd", binary};
    const ChildResult ldd = test_support::RunChild(request);
    ASSERT_EQ(ldd.exit_code, 0) << ldd.err;
    std::istringstream lines(ldd.out);
    for (std::string line; std::getline(lines, line);) {
      for (const char* library : {"libX", "libxcb", "libfltk", "libfontconfig", "libfreetype"}) {
        EXPECT_EQ(line.find(library), std::string::npos) << line;
      }
    }
  }
}

}  // namespace
}  // namespace program_test
