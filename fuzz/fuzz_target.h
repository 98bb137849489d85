// What the fuzz targets and their seeds share: the engine's names they work
// with, the table's name in the memory env, its journal's name as the engine
// makes it, and a check whose failure the fuzzer reports with the input.
#ifndef CORVANE_FUZZ_FUZZ_TARGET_H_
#define CORVANE_FUZZ_FUZZ_TARGET_H_

#include <cstdlib>
#include <string>

#include "dbf/journal.h"
#include "dbf/table.h"

namespace corvane::fuzz {

using dbf::Status;
using dbf::Table;

inline constexpr const char* kTable = "T.DBF";
inline const std::string kJournal = dbf::Journal::PathFor(kTable);

inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace corvane::fuzz

#endif  // CORVANE_FUZZ_FUZZ_TARGET_H_
