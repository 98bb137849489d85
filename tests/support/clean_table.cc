// The clean table, byte by byte, and the aging job on the engine.
#include "clean_table.h"

#include <string>
#include <vector>

namespace corvane::dbf::testing {

// Builds a small table image in memory from fixed header bytes, field descriptors and row text,
// then offers edits to run on a table opened through the engine. The integer writers store the low
// byte first and overwrite bytes that must already exist in the string. The edits walk records
// from 1, select one with GoTo and change its fields by index. Errors travel as Status values, and
// the first one ends the work.
void PutU16(std::string* bytes, size_t offset, uint32_t value) {
  (*bytes)[offset] = static_cast<char>(value & 0xFF);
  (*bytes)[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string* bytes, size_t offset, uint32_t value) {
  PutU16(bytes, offset, value & 0xFFFF);
  PutU16(bytes, offset + 2, value >> 16);
}

namespace {

void AddField(std::string* header, const char* name, char type, uint8_t length, uint8_t decimals) {
  std::string descriptor(32, '\0');
  // The count excludes the closing NUL, and replacing as many bytes as the name has keeps the
  // descriptor at 32 bytes. A name may have ten characters at most if a zero is to stay before the
  // type in byte 11.
  descriptor.replace(0, std::char_traits<char>::length(name), name);
  descriptor[11] = type;
  descriptor[16] = static_cast<char>(length);
  descriptor[17] = static_cast<char>(decimals);
  *header += descriptor;
}

}  // namespace

std::string CleanTable() { return CleanTableWith(kCleanRecords); }

std::string CleanTableWith(uint32_t records) {
  std::string bytes(32, '\0');
  bytes[0] = 0x03;
  bytes[1] = 101;  // 2001-01-01, so a fresh stamp is visible
  bytes[2] = 1;
  bytes[3] = 1;
  PutU32(&bytes, 4, records);
  PutU16(&bytes, 8, kCleanHeaderLength);
  PutU16(&bytes, 10, kCleanRecordLength);
  AddField(&bytes, "NAME", 'C', 8, 0);
  AddField(&bytes, "UNITS", 'N', 5, 0);
  AddField(&bytes, "CURRENT", 'N', 10, 2);
  AddField(&bytes, "WHEN", 'D', 8, 0);
  AddField(&bytes, "OK", 'L', 1, 0);
  // The 32 fixed bytes, five descriptors of 32 and this terminator make 193, so another field also
  // means new length constants.
  bytes += '\x0D';
  static const char* const kRows[] = {
      " ALPHA      -3     10.50"
      "20240131"
      "T",
      " BETA       12  -1234.50"
      "20231231"
      "F",
      "*GAMMA      -7      0.00"
      "        "
      "?",
      " DELTA       0      2.25"
      "20220615"
      "T",
  };
  // Each row has to be 33 bytes: a deletion flag, then 8 + 5 + 10 + 8 + 1. With seven records the
  // last uses row 6 % 4 = 2, the deleted GAMMA.
  for (uint32_t i = 0; i < records; ++i) bytes += kRows[i % 4];
  bytes += '\x1A';
  return bytes;
}

void OpenAndSpill(const std::string& path, std::unique_ptr<Table>* table, Status* status) {
  Table::Options options;
  options.window_bytes = 4 * kCleanRecordLength;
  *status = Table::Open(path, Table::Access::kExclusive, options, table);
  // Index 2 is CURRENT, counting fields from 0. There is no GoTo before it, so the change falls on
  // the record that Open selects.
  if (status->ok()) *status = (*table)->PutNumber(2, 0);
  if (status->ok()) *status = (*table)->GoTo(40);
}

Status ZeroCurrentUncommitted(Table& table) {
  const int current = table.FindField("CURRENT");
  for (uint32_t n = 1; n <= table.record_count(); ++n) {
    Status status = table.GoTo(n);
    if (status.ok() && !table.IsDeleted()) status = table.PutNumber(current, 0);
    if (!status.ok()) return status;
  }
  return Status::Ok();
}

Status RunAgingJob(Table& table) {
  const int units = table.FindField("UNITS");
  std::vector<int> aging;
  for (const char* name : {"CURRENT", "THIRTY", "SIXTY", "NINETY", "ONE_TWENT"}) {
    const int field = table.FindField(name);
    // A negative index means the table lacks the column; in the clean table just CURRENT is kept.
    if (field >= 0) aging.push_back(field);
  }
  for (uint32_t n = 1; n <= table.record_count(); ++n) {
    Status status = table.GoTo(n);
    if (!status.ok()) return status;
    if (table.IsDeleted()) continue;
    double value = 0;
    status = table.GetNumber(units, &value);
    // Zero and positive values are not rewritten, so among the clean rows only ALPHA's -3 changes.
    if (status.ok() && value < 0) status = table.PutNumber(units, 0);
    for (const int field : aging) {
      if (status.ok()) status = table.PutNumber(field, 0);
    }
    if (!status.ok()) return status;
  }
  // Reached only when every record went through; an earlier return leaves the changes uncommitted.
  return table.Commit();
}

}  // namespace corvane::dbf::testing
