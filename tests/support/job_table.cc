/*
 * Lays out one table as field definitions plus two sets of rows, the input of the job and the
 * result expected from it. Rows are text values in field order, so the field list and the row
 * builder have to change together. The options alter the aging column width, the case of the names
 * and whether a binary column is added.
 */
#include "job_table.h"

#include <strings.h>

#include <cctype>
#include <stdexcept>

namespace program_test {

JobTable StandardJobTable(uint8_t version, FieldNames names, uint8_t aging_width) {
  const bool binary = version == kVisualFoxPro;
  JobTable table;
  table.fields = {{"CUSTNO", 'C', 8}, {"UNITS", 'N', 5}};
  for (const char* name : {"CURRENT", "THIRTY", "SIXTY", "NINETY", "ONE_TWENT"}) {
    table.fields.push_back({name, 'N', aging_width, 2});
  }
  table.fields.insert(table.fields.end(), {{"LASTSALE", 'D', 8}, {"ACTIVE", 'L', 1}});
  if (binary) table.fields.push_back({"TAG", 'I', 4});
  if (names == FieldNames::kLowerCase) {
    for (Field& field : table.fields) {
      for (char& c : field.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }

  auto row = [&](bool deleted, const char* custno, const char* units, std::vector<std::string> aging, const char* tag) {
    Row r{deleted, {custno, units}};
    r.values.insert(r.values.end(), aging.begin(), aging.end());
    r.values.insert(r.values.end(), {"20240131", deleted ? "F" : "T"});
    // The explicit length keeps all four bytes; taken as a C string, "\x01\x00\x1a\x0d" would stop
    // after the first.
    if (binary) r.values.emplace_back(tag, 4);
    return r;
  };
  const std::vector<std::string> zero(5, "0.00");
  // "99999.99" needs eight characters, so narrower columns get "999.99", which just fits a width
  // of 6.
  table.before = {
      row(false, "C0000001", "-5", {"12.50", "3.00", "-4.25", "0.01", aging_width < 8 ? "999.99" : "99999.99"},
          "\x01\x00\x1a\x0d"),
      row(false, "C0000002", "0", {"1.00", "0.09", "2.00", "0.00", "3.00"}, "\x00\x00\x00\x00"),
      row(false, "C0000003", "7", {"-1.50", "2.50", "0.00", "0.00", "0.05"}, "\xff\xff\xff\x7f"),
      row(true, "C0000004", "-3", {"5.00", "6.00", "7.00", "8.00", "9.00"}, "\x0d\x0a\x1a\x00"),
      row(false, "C0000005", "", {"-0.50", "", "", "", ""}, "\x20\x20\x20\x20"),
  };
  // Only the negative UNITS of a live row turns to 0: 7 and the blank stay. Blank aging values do
  // become 0.00, and the deleted row is taken over unchanged.
  table.after = {
      row(false, "C0000001", "0", zero, "\x01\x00\x1a\x0d"), row(false, "C0000002", "0", zero, "\x00\x00\x00\x00"),
      row(false, "C0000003", "7", zero, "\xff\xff\xff\x7f"), table.before[3],
      row(false, "C0000005", "", zero, "\x20\x20\x20\x20"),
  };
  return table;
}

size_t FieldIndex(const JobTable& table, const std::string& name) {
  for (size_t i = 0; i < table.fields.size(); ++i) {
    // The names may be in lower case, yet callers can ask for "UNITS" either way.
    if (strcasecmp(table.fields[i].name.c_str(), name.c_str()) == 0) return i;
  }
  throw std::invalid_argument("no field " + name);
}

}  // namespace program_test
