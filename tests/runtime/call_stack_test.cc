// PROCNAME and PROCLINE across nested activations and a code block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/callstack.h"
#include "runtime_fixture.h"

namespace corvane {
namespace {

class CallStack : public test_support::RuntimeTest {};

TEST_F(CallStack, LevelsCountOutwardsFromInnermostAndEndEmpty) {
  Activation outer("OUTER");
  outer.Line(10);
  std::vector<std::string> names;
  std::vector<double> lines;
  {
    // The inner scope ends this activation before the last two checks, which must then see OUTER
    // as the innermost level.
    Activation inner("INNER");
    inner.Line(20);
    // The block runs as a level of its own, so level 0 inside it is the block and INNER moves to
    // level 1.
    const Value block = NewBlock("{|| ProcName()}", "(B)INNER@0000", [&](Args) {
      for (int level = 0; level <= 3; ++level) {
        names.push_back(PROCNAME(level).string());
        lines.push_back(PROCLINE(level).number());
      }
      return Value();
    });
    EVAL(block);
  }

  EXPECT_EQ(names, (std::vector<std::string>{"(B)INNER@0000", "INNER", "OUTER", ""}));
  EXPECT_EQ(lines, (std::vector<double>{0, 20, 10, 0}));
  EXPECT_EQ(PROCNAME().string(), "OUTER");
  EXPECT_EQ(PROCLINE().number(), 10);
}

}  // namespace
}  // namespace corvane
