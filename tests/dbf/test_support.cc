/*
 * Builds table images in memory, moves whole files between disk and strings, and runs a small job
 * through the engine. The image is put together from a 32-byte header, field descriptors and fixed
 * rows without calling the engine, so it can serve as an independent reference for what the engine
 * reads and writes. File helpers throw on failure.
 */
#include "test_support.h"

#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace corvane::dbf::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dbf-test-XXXXXX").string();
  // mkdtemp creates the directory and overwrites the six X's in place, so `pattern` holds the real
  // path only after this call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::string& path) {
  // Opening at the end makes tellg() give the file size; a read that comes up short then sets the
  // fail state and throws.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) throw std::runtime_error("cannot read " + path);
  return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

void PutU16(std::string* bytes, size_t offset, uint32_t value) {
  (*bytes)[offset] = static_cast<char>(value & 0xFF);
  (*bytes)[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Low half first: 4 becomes 04 00 00 00. Four bytes from `offset` must already exist, since
// nothing is extended.
void PutU32(std::string* bytes, size_t offset, uint32_t value) {
  PutU16(bytes, offset, value & 0xFFFF);
  PutU16(bytes, offset + 2, value >> 16);
}

namespace {

void AddField(std::string* header, const char* name, char type, uint8_t length, uint8_t decimals) {
  std::string descriptor(32, '\0');
  // Replaces as many zeros as the name has characters, so the descriptor stays 32 bytes; ten
  // characters at most leave a zero before the type.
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
  // The rows repeat every four records, so records 3, 7, 11 and so on are the deleted ones.
  for (uint32_t i = 0; i < records; ++i) bytes += kRows[i % 4];
  bytes += '\x1A';
  return bytes;
}

std::string TodayStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<char>(local.tm_year), static_cast<char>(local.tm_mon + 1),
          static_cast<char>(local.tm_mday)};
}

// The first failure returns before the commit, leaving earlier changes for the caller to commit or
// roll back. In the clean table, UNITS changes only in record 1, CURRENT in 1 and 2.
Status RunAgingJob(Table& table) {
  int units = table.FindField("UNITS");
  int current = table.FindField("CURRENT");
  for (uint32_t n = 1; n <= table.record_count(); ++n) {
    Status status = table.GoTo(n);
    if (!status.ok()) return status;
    if (table.IsDeleted()) continue;
    double value = 0;
    status = table.GetNumber(units, &value);
    if (status.ok() && value < 0) status = table.PutNumber(units, 0);
    if (status.ok()) status = table.PutNumber(current, 0);
    if (!status.ok()) return status;
  }
  return table.Commit();
}

}  // namespace corvane::dbf::testing
