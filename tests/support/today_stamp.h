// The last-update date of a table's header (bytes 1-3: years since 1900,
// month, day) as the engine stamps it on a commit made today.
#ifndef CORVANE_TESTS_SUPPORT_TODAY_STAMP_H_
#define CORVANE_TESTS_SUPPORT_TODAY_STAMP_H_

#include <string>

namespace test_support {

std::string TodayStamp();

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_TODAY_STAMP_H_
