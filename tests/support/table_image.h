// Table files for the program's fixtures, written byte by byte.
//
// Deliberately tiny: a header with a fixed last-update date (2024-03-31), the
// field descriptors, the records and a final 0x1A. Visual FoxPro versions
// get their zeroed backlink. Nothing here reads tables; that is the
// program's job under test.
#ifndef CORVANE_TESTS_SUPPORT_TABLE_IMAGE_H_
#define CORVANE_TESTS_SUPPORT_TABLE_IMAGE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace program_test {

struct Field {
  std::string name;
  char type;
  uint8_t length;
  uint8_t decimals = 0;
};

struct Row {
  bool deleted;
  // One per field: N and F right-aligned in blanks, anything shorter than
  // its field left-aligned, a value of the field's length as it is.
  std::vector<std::string> values;
};

std::string TableImage(uint8_t version, const std::vector<Field>& fields, const std::vector<Row>& rows);

// The image with its header date replaced by today's, as a commit made
// today stamps it.
std::string StampedToday(std::string image);

}  // namespace program_test

#endif  // CORVANE_TESTS_SUPPORT_TABLE_IMAGE_H_
