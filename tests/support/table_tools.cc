// The tools run as children, python3-dbfread and python3-dbf each through
// one reader script.
#include "table_tools.h"

#include <gtest/gtest.h>

namespace test_support {

namespace {

// Run with -c, so sys.argv[1] is the table's path. dbfread keeps live and deleted records in
// separate lists, which is why file order is lost between the two groups.
constexpr const char* kReadWithDbfread = R"(
import dbfread, sys
t = dbfread.DBF(sys.argv[1], load=True)
for tag, rows in (('live', t.records), ('deleted', t.deleted)):
    for r in rows:
        print('|'.join([tag] + ['' if v is None else str(v) for v in r.values()]))
)";

// Only floats go through sys.argv[2]: with "%.2f", 1.5 prints as 1.50, while an integer stays as
// it is.
constexpr const char* kReadWithDbf = R"(
import dbf, sys
def shown(v):
    if v is None: return ''
    if isinstance(v, str): return v.rstrip()
    if isinstance(v, float): return sys.argv[2] % v
    return str(v)
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
for r in t:
    print('|'.join(['deleted' if dbf.is_deleted(r) else 'live'] + [shown(v) for v in r]))
t.close()
)";

}  // namespace

ChildResult RunTool(const std::vector<std::string>& argv) {
  const ChildResult run = RunChild({.argv = argv});
  // EXPECT rather than ASSERT, which cannot be used in a function returning a value: the test is
  // marked failed, yet the caller still gets the run and its output.
  EXPECT_FALSE(run.timed_out) << argv[0] << " did not end";
  EXPECT_EQ(run.exit_code, 0) << argv[0] << " failed:\n" << run.out << run.err;
  return run;
}

std::string DbfreadRecords(const std::string& table) { return RunTool({kPython, "-c", kReadWithDbfread, table}).out; }

std::string DbfRecords(const std::string& table, const std::string& float_format) {
  return RunTool({kPython, "-c", kReadWithDbf, table, float_format}).out;
}

}  // namespace test_support
