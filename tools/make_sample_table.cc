// make-sample-table [--] DIR [RECORDS]
//
// Writes DIR/Quor/Data/VIDF06.DBF: a dBASE III table of customer aging
// rows of 136 bytes with deterministic content in the shape of a real
// ledger (every fifth UNITS negative, non-zero aging amounts, one record in a
// hundred deleted), for trying and benchmarking the program. Records are produced and written in blocks, so any count
// runs in the same small memory. The engine never creates tables; this is the one writer, and it shares the engine's
// layout constants and number formatter.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "dbf/file.h"
#include "dbf/format.h"
#include "dbf/numeric_field.h"
#include "new_file.h"

namespace {

namespace format = corvane::dbf::format;

// One field of the table; length is its width in bytes within a record, decimals the digits after
// the point.
struct Column {
  const char* name;
  char type;
  uint8_t length;
  uint8_t decimals;
};

// The order here is the order in the file. FillRecord picks the first three columns by index and
// the rest by type, so moving or inserting a column means changing it too. The widths add up to
// 135, and the deletion flag makes 136.
constexpr Column kFields[] = {
    {"CUSTNO", 'C', 8, 0},   {"NAME", 'C', 20, 0},   {"UNITS", 'N', 8, 0},   {"CURRENT", 'N', 12, 2},
    {"THIRTY", 'N', 12, 2},  {"SIXTY", 'N', 12, 2},  {"NINETY", 'N', 12, 2}, {"ONE_TWENT", 'N', 12, 2},
    {"LASTSALE", 'D', 8, 0}, {"STREET", 'C', 31, 0},
};
constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];
// The year is stored as years since 1900, so 124 stands for 2024.
constexpr uint8_t kHeaderDate[format::kDateSize] = {124, 3, 31};  // 2024-03-31, fixed for diffs
constexpr size_t kBlockBytes = size_t{1} << 20;

constexpr const char* kNames[] = {"ACME SUPPLY", "BAKER & SONS", "CORNER DELI", "DELTA FREIGHT",
                                  "EAST MILLS",  "FOX HARDWARE", "GRAND HOTEL", "HILL FARMS"};

uint32_t RecordLength() {
  uint32_t length = format::kDeletionFlagSize;
  for (const Column& field : kFields) length += field.length;
  return length;
}

// The buffer starts zeroed, so header bytes not set here stay zero and each name, copied without
// its terminator, is padded with NULs. The length is the fixed part, one descriptor per column and
// the terminator byte: 32 + 10 * 32 + 1 = 353 in the dBASE III layout.
std::vector<uint8_t> Header(uint32_t records) {
  uint32_t header_length = static_cast<uint32_t>(format::kHeaderSize + kFieldCount * format::kDescriptorSize + 1);
  std::vector<uint8_t> header(header_length, 0);
  header[format::kVersionOffset] = 0x03;
  std::memcpy(&header[format::kDateOffset], kHeaderDate, format::kDateSize);
  format::StoreU32(&header[format::kRecordCountOffset], records);
  format::StoreU16(&header[format::kHeaderLengthOffset], header_length);
  format::StoreU16(&header[format::kRecordLengthOffset], RecordLength());
  for (size_t i = 0; i < kFieldCount; ++i) {
    uint8_t* descriptor = &header[format::kHeaderSize + i * format::kDescriptorSize];
    std::memcpy(descriptor, kFields[i].name, std::strlen(kFields[i].name));
    descriptor[format::kFieldTypeOffset] = static_cast<uint8_t>(kFields[i].type);
    descriptor[format::kFieldLengthOffset] = kFields[i].length;
    descriptor[format::kFieldDecimalsOffset] = kFields[i].decimals;
  }
  header[header_length - 1] = format::kTerminator;
  return header;
}

// Left-aligns the text and pads it with blanks; longer text is cut at width. No NUL is written,
// since fields lie directly against each other in the record.
void PutText(char* out, size_t width, const std::string& text) {
  std::memset(out, ' ', width);
  std::memcpy(out, text.data(), std::min(width, text.size()));
}

void PutNumber(char* out, const Column& field, double value) {
  if (!corvane::dbf::FormatNumber(value, field.length, field.decimals, out)) {
    std::memset(out, '*', field.length);  // cannot happen for the values below
  }
}

// Record i (0-based): UNITS negative for every fifth record, aging amounts
// in cents derived from i, every eleventh record's negative (credits).
void FillRecord(uint32_t i, char* record) {
  // Marks records 5, 105, 205 and so on (counted from 1) as deleted, so even the default 12
  // records contain one.
  record[0] = i % 100 == 4 ? format::kDeletedFlag : format::kLiveFlag;
  char* field = record + format::kDeletionFlagSize;
  char custno[16];
  // The letter and seven digits fill the eight bytes of CUSTNO: i = 0 gives C0000001.
  std::snprintf(custno, sizeof custno, "C%07u", i + 1);
  for (size_t k = 0; k < kFieldCount; ++k) {
    const Column& column = kFields[k];
    if (k == 0) {
      PutText(field, column.length, custno);
    } else if (k == 1) {
      PutText(field, column.length, kNames[i % (sizeof kNames / sizeof kNames[0])]);
    } else if (k == 2) {
      // i % 97 is at most 96, so subtracting 120 makes the result negative every time: i = 1 gives
      // 1 - 120 = -119.
      long units = static_cast<long>(i % 97) - (i % 5 == 1 ? 120 : 0);
      PutNumber(field, column, static_cast<double>(units));
    } else if (column.type == 'N') {
      // Multiplying by k + 1 gives the aging columns of one record different amounts: for i = 0,
      // CURRENT (k = 3) is 7919 * 4 = 31676 cents, or 316.76. The remainder keeps amounts at
      // 10000.02 or less, which fits 12 characters even with a minus sign. The product is
      // unsigned, so a large i wraps in a defined way; the cast to long comes before the sign
      // change.
      long cents = static_cast<long>((i + 1) * 7919u * (k + 1) % 1000003u);
      if (i % 11 == 4) cents = -cents;
      PutNumber(field, column, static_cast<double>(cents) / 100.0);
    } else if (column.type == 'C') {
      char street[40];
      std::snprintf(street, sizeof street, "%u MARKET STREET", 1 + i % 997);
      PutText(field, column.length, street);
    } else {
      char date[16];
      // Days stop at 28, so every month has them. i = 13 gives 20230214, exactly the eight bytes
      // of the column, and the copy leaves out the NUL.
      std::snprintf(date, sizeof date, "%04u%02u%02u", 2020 + i % 5, 1 + i % 12, 1 + i % 28);
      std::memcpy(field, date, column.length);
    }
    field += column.length;
  }
}

constexpr tools::ToolUsage kUsage = {
    .name = "make-sample-table",
    .synopsis = "[--] DIR [RECORDS]",
    .help =
        "Makes a sample data drive C: at DIR: writes DIR/Quor/Data/VIDF06.DBF, a table of RECORDS\n"
        "generated customer aging records (12 when not given) for a trial run of aging-reset:\n"
        "  CORVANE_DRIVE_C=DIR aging-reset\n"
        "A table that is there already is never overwritten.\n",
    .min_operands = 1,
    .max_operands = 2,
};

// The bytes of the table, written one after another.
class TableWriter {
 public:
  // Keeps a reference, so the file must outlive the writer. The offset moves on even when a write
  // fails, so the caller has to stop at the first error, as main does.
  explicit TableWriter(corvane::File& file) : file_(file) {}
  int Write(const void* bytes, size_t size) {
    const int err = corvane::dbf::WriteFully(file_, offset_, static_cast<const char*>(bytes), size);
    offset_ += size;
    return err;
  }

 private:
  corvane::File& file_;
  uint64_t offset_ = 0;
};

// A path in UTF-8 as the file system library takes it.
std::filesystem::path FromUtf8(const std::string& path) { return std::u8string(path.begin(), path.end()); }

}  // namespace

int main(int argc, char** argv) {
  const tools::ParsedCommandLine command_line = tools::ParseCommandLine(argc, argv, kUsage);
  if (command_line.exit_status) return *command_line.exit_status;
  const std::vector<std::string>& operands = command_line.operands;
  unsigned long records = 12;
  if (operands.size() == 2) {
    const char* count = operands[1].c_str();
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an older value would
    // look like a failure.
    errno = 0;
    records = std::strtoul(count, &end, 10);
    // The digit test rejects what strtoul would accept: leading blanks, a sign (it would turn -1
    // into a huge count) and an empty string, where *end is already NUL. The last test matters
    // where unsigned long is 64 bits, as the header stores the count in 32. Zero is allowed and
    // gives a table without records.
    if (errno != 0 || *end != '\0' || !std::isdigit(static_cast<unsigned char>(count[0])) || records > 0xFFFFFFFFul) {
      std::fprintf(stderr, "make-sample-table: bad record count '%s'\n", count);
      return 2;
    }
  }
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  const std::string& drive = operands[0];
  // empty() is tested first because back() on an empty string is undefined. Both "out" and "out/"
  // lead to out/Quor/Data.
  const bool drive_ends_in_separator = !drive.empty() && corvane::IsPathSeparator(drive.back());
  const std::string dir =
      drive + (drive_ends_in_separator ? "" : std::string(1, separator)) + "Quor" + separator + "Data";
  std::error_code ec;
  // Directories that exist already are not an error. With ec given, a failure is reported below
  // instead of thrown.
  std::filesystem::create_directories(FromUtf8(dir), ec);
  if (ec) {
    std::fprintf(stderr, "make-sample-table: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  const std::string path = dir + separator + "VIDF06.DBF";
  std::unique_ptr<corvane::File> file;
  if (const int err = tools::CreateNewFile(path, &file); err != 0) {
    std::fprintf(stderr, "make-sample-table: cannot create %s: %s\n", path.c_str(), tools::FailureText(err).c_str());
    return 1;
  }
  auto count = static_cast<uint32_t>(records);
  std::vector<uint8_t> header = Header(count);
  TableWriter out(*file);
  int err = out.Write(header.data(), header.size());

  uint32_t record_length = RecordLength();
  // Holds whole records only: 1048576 / 136 gives 7710 records, or 1048560 bytes. The minimum of
  // one keeps per_block above zero, without which the loop below would not advance.
  std::vector<char> block(std::max<size_t>(kBlockBytes / record_length, 1) * record_length);
  uint32_t per_block = static_cast<uint32_t>(block.size() / record_length);
  for (uint32_t first = 0; err == 0 && first < count; first += per_block) {
    // The last block may be shorter: 10000 records go out as 7710 and then 2290. Only the n
    // records just filled are written, so leftovers of the previous block stay out of the file.
    uint32_t n = std::min(per_block, count - first);
    for (uint32_t i = 0; i < n; ++i) FillRecord(first + i, &block[size_t{i} * record_length]);
    err = out.Write(block.data(), size_t{n} * record_length);
  }
  const char end_of_file = static_cast<char>(format::kEndOfFile);
  // The end mark follows the last record directly; a table of 12 records is 353 + 12 * 136 + 1 =
  // 1986 bytes long.
  if (err == 0) err = out.Write(&end_of_file, 1);
  // Closes the file even after a failed write, but an earlier error is the one reported. A close
  // that fails counts as a failed write, so success is printed only after it.
  if (const int close_err = file->Close(); err == 0) err = close_err;
  if (err != 0) {
    std::fprintf(stderr, "make-sample-table: cannot write %s: %s\n", path.c_str(), tools::FailureText(err).c_str());
    return 1;
  }
  std::printf("%s: %u records\n", path.c_str(), count);
  return 0;
}
