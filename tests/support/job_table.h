// The job's table VIDF06 as the tests lay it out: before the reset, and as
// the reset must leave it.
//
// Five records: UNITS -5, 0, 7 and blank on live ones, -3 on a deleted one,
// the aging columns non-zero (some a cent or a few from zero) or blank; beside them a C, a D and an L field
// and, in Visual FoxPro tables, a binary I field holding NUL, 0x1A and 0x0D.
#ifndef CORVANE_TESTS_SUPPORT_JOB_TABLE_H_
#define CORVANE_TESTS_SUPPORT_JOB_TABLE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "table_image.h"

namespace program_test {

inline constexpr uint8_t kDbase3 = 0x03;
inline constexpr uint8_t kVisualFoxPro = 0x30;

enum class FieldNames { kUpperCase, kLowerCase };

struct JobTable {
  std::vector<Field> fields;
  std::vector<Row> before;
  std::vector<Row> after;
};

// The five aging columns are N(aging_width, 2); from 6 to 20 wide.
JobTable StandardJobTable(uint8_t version, FieldNames names = FieldNames::kUpperCase, uint8_t aging_width = 10);

// The field's position in the table, by name ignoring case.
size_t FieldIndex(const JobTable& table, const std::string& name);

}  // namespace program_test

#endif  // CORVANE_TESTS_SUPPORT_JOB_TABLE_H_
