// The tools run as children, python3-dbfread through one reader script.
#include "table_tools.h"

#include <gtest/gtest.h>

namespace test_support {

namespace {

constexpr const char* kReadWithDbfread = R"(
import dbfread, sys
t = dbfread.DBF(sys.argv[1], load=True)
for tag, rows in (('live', t.records), ('deleted', t.deleted)):
    for r in rows:
        print('|'.join([tag] + ['' if v is None else str(v) for v in r.values()]))
)";

}  // namespace

ChildResult RunTool(const std::vector<std::string>& argv) {
  const ChildResult run = RunChild({.argv = argv});
  EXPECT_FALSE(run.timed_out) << argv[0] << " did not end";
  EXPECT_EQ(run.exit_code, 0) << argv[0] << " failed:\n" << run.out << run.err;
  return run;
}

std::string DbfreadRecords(const std::string& table) { return RunTool({kPython, "-c", kReadWithDbfread, table}).out; }

}  // namespace test_support
