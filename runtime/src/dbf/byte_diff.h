// Where two equally long byte ranges differ, found a machine word at a time.
//
// The record window compares a whole window with its loaded copy at every
// spill; nearly all of it is equal, so the scans step over equal stretches
// eight bytes per comparison and look at single bytes only near the ends.
#ifndef CORVANE_RUNTIME_DBF_BYTE_DIFF_H_
#define CORVANE_RUNTIME_DBF_BYTE_DIFF_H_

#include <cstddef>

namespace corvane::dbf {

// The first i in [begin, end) with a[i] != b[i], or end when there is none.
size_t FirstDifference(const char* a, const char* b, size_t begin, size_t end);
// The last i in [begin, end) with a[i] != b[i], or end when there is none.
size_t LastDifference(const char* a, const char* b, size_t begin, size_t end);

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_BYTE_DIFF_H_
