// dBASE tools written elsewhere (Debian's python3-dbf and python3-dbfread,
// libdbd-xbase-perl's dbf_dump, pgdbf), run as the cross-checks run them.
// The tools come with the test environment; a missing one fails the test.
#ifndef CORVANE_TESTS_SUPPORT_TABLE_TOOLS_H_
#define CORVANE_TESTS_SUPPORT_TABLE_TOOLS_H_

#include <string>
#include <vector>

#include "child_process.h"

namespace test_support {

inline constexpr const char* kPython = "/usr/bin/python3";
inline constexpr const char* kDbfDump = "/usr/bin/dbf_dump";

// Runs a tool to its end; a run that times out or exits other than with 0
// fails the test, with what the tool said.
ChildResult RunTool(const std::vector<std::string>& argv);

// The table's records as python3-dbfread reads them: the live ones, then
// the deleted ones, a line each, "live|" or "deleted|" and then the values
// in field order joined by '|' (as Python prints them; a blank one empty).
std::string DbfreadRecords(const std::string& table);

// The table's records as python3-dbf reads them, in file order, a line
// each: "live|" or "deleted|" and then the values in field order joined by
// '|': text without its trailing blanks, a NULL empty, a float put through
// the printf-style `float_format` and anything else as Python prints it.
std::string DbfRecords(const std::string& table, const std::string& float_format = "%s");

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_TABLE_TOOLS_H_
