// Shared by the engine's tests: scratch directories, whole-file reads and
// writes, and the one clean table every malformed variant is built from.
//
// The clean table is built byte by byte, not by the engine: NAME C(8),
// UNITS N(5,0), CURRENT N(10,2), WHEN D(8), OK L(1); four records, the
// third deleted; header length 193, record length 33; a final 0x1A.
#ifndef CORVANE_TESTS_DBF_TEST_SUPPORT_H_
#define CORVANE_TESTS_DBF_TEST_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "dbf/table.h"

namespace corvane::dbf::testing {

// A fresh directory removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// Layout of the clean table.
inline constexpr size_t kCleanHeaderLength = 193;
inline constexpr size_t kCleanRecordLength = 33;
inline constexpr size_t kCleanRecords = 4;
inline constexpr size_t kUnitsOffset = 9;     // within a record
inline constexpr size_t kCurrentOffset = 14;  // within a record
inline constexpr size_t kUnitsLength = 5;
inline constexpr size_t kCurrentLength = 10;
// Values of UNITS in records 1-4: "   -3", "   12", "   -7", "    0".

std::string CleanTable();
// The same table with `records` records, repeating the four rows.
std::string CleanTableWith(uint32_t records);
inline size_t RecordStart(size_t recno) {
  return kCleanHeaderLength + (recno - 1) * kCleanRecordLength;
}

// Little-endian patches of header fields.
void PutU16(std::string* bytes, size_t offset, uint32_t value);
void PutU32(std::string* bytes, size_t offset, uint32_t value);

// The program's job in miniature: on every live record, negative UNITS and
// any CURRENT become 0; then commit.
Status RunAgingJob(Table& table);

// Header bytes 1-3 for today, as the engine stamps them.
std::string TodayStamp();

}  // namespace corvane::dbf::testing

#endif  // CORVANE_TESTS_DBF_TEST_SUPPORT_H_
