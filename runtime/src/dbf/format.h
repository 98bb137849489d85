// The on-disk layout of a dBASE table file, as named constants.
//
// A table is a 32-byte header, one 32-byte descriptor per field, a 0x0D
// terminator (plus, in Visual FoxPro tables, a 263-byte backlink), then
// `record_count` records of `record_length` bytes, usually followed by one
// 0x1A. Binary integers are little-endian. Everything here is constexpr and
// free of I/O; header.cc applies it when a table is opened and
// make-sample-table when one is written. doc/table_format.md has the prose.
#ifndef CORVANE_RUNTIME_DBF_FORMAT_H_
#define CORVANE_RUNTIME_DBF_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane::dbf::format {

// Table header.
inline constexpr size_t kHeaderSize = 32;
inline constexpr size_t kVersionOffset = 0;
inline constexpr size_t kDateOffset = 1;  // YY (year - 1900), MM, DD as binary bytes
inline constexpr size_t kDateSize = 3;
inline constexpr size_t kRecordCountOffset = 4;    // uint32
inline constexpr size_t kHeaderLengthOffset = 8;   // uint16: offset of the first record
inline constexpr size_t kRecordLengthOffset = 10;  // uint16: deletion flag included
inline constexpr size_t kEncryptedFlagOffset = 15;
inline constexpr size_t kLanguageDriverOffset = 29;
inline constexpr int kDateYearBase = 1900;

static_assert(kDateOffset + kDateSize == kRecordCountOffset);
static_assert(kRecordCountOffset + 4 == kHeaderLengthOffset);
static_assert(kHeaderLengthOffset + 2 == kRecordLengthOffset);
static_assert(kLanguageDriverOffset < kHeaderSize);

// Field descriptor, one per field, starting at kHeaderSize.
inline constexpr size_t kDescriptorSize = 32;
inline constexpr size_t kFieldNameSize = 11;  // NUL-padded; at most 10 characters are meant
inline constexpr size_t kFieldTypeOffset = 11;
inline constexpr size_t kFieldLengthOffset = 16;
// Decimal count; a long C field keeps the high byte of its length here.
inline constexpr size_t kFieldDecimalsOffset = 17;
inline constexpr size_t kFieldFlagsOffset = 18;  // Visual FoxPro: kNullableField and others
inline constexpr uint8_t kNullableField = 0x02;

static_assert(kFieldNameSize == kFieldTypeOffset);
static_assert(kFieldFlagsOffset < kDescriptorSize);

inline constexpr uint8_t kTerminator = 0x0D;
inline constexpr size_t kBacklinkSize = 263;  // Visual FoxPro, after the terminator
inline constexpr uint8_t kEndOfFile = 0x1A;

// Record layout: one deletion flag byte, then the fields in descriptor order.
inline constexpr size_t kDeletionFlagSize = 1;
inline constexpr char kLiveFlag = ' ';
inline constexpr char kDeletedFlag = '*';

inline constexpr uint32_t kMaxNumericLength = 20;
inline constexpr uint32_t kMaxHeaderLength = 0xFFFF;

// Version bytes whose header is the 32-byte layout above.
constexpr bool IsSupportedVersion(uint8_t version) {
  switch (version) {
    case 0x03:  // no memo
    case 0x83:  // .dbt memo
    case 0x8B:  // .dbt memo, dBASE IV layout
    case 0xF5:  // FoxPro 2 with .fpt memo
    case 0x04:  // dBASE IV without memo as some writers mark it, when NeedsLayoutProof() holds
    case 0x84:  // the same with a .dbt memo
    case 0x30:  // Visual FoxPro
    case 0x31:  // Visual FoxPro, autoincrement
    case 0x32:  // Visual FoxPro, varchar / varbinary
      return true;
    default:
      return false;
  }
}

constexpr bool HasBacklink(uint8_t version) { return version >= 0x30 && version <= 0x32; }

// 0x04 also marks the level-7 layout (a longer header, 48-byte
// descriptors); such a table is read only when its header length and its
// terminator show 32-byte descriptors.
constexpr bool NeedsLayoutProof(uint8_t version) { return version == 0x04 || version == 0x84; }

// Field types carried through; only C's length rule and N/F's text matter here.
constexpr bool IsKnownFieldType(char type) {
  return type != '\0' && std::string_view("CNFDLMGPBIYT0VQW").find(type) != std::string_view::npos;
}

constexpr bool IsNumericType(char type) { return type == 'N' || type == 'F'; }

// How a field holds a number, if it does: as text (N, F), or, in Visual
// FoxPro tables, in binary: I a 4-byte int32, Y an 8-byte int64 of
// 1/10,000ths, B an 8-byte IEEE double. Elsewhere B is a memo pointer.
enum class NumberEncoding : uint8_t { kNone, kText, kInt32, kCurrency, kDouble };

constexpr NumberEncoding NumberEncodingOf(uint8_t version, char type) {
  if (IsNumericType(type)) return NumberEncoding::kText;
  if (!HasBacklink(version)) return NumberEncoding::kNone;
  switch (type) {
    case 'I':
      return NumberEncoding::kInt32;
    case 'Y':
      return NumberEncoding::kCurrency;
    case 'B':
      return NumberEncoding::kDouble;
    default:
      return NumberEncoding::kNone;
  }
}

// The width of a binary number; 0 for text and no number.
constexpr uint32_t BinaryNumberWidth(NumberEncoding encoding) {
  switch (encoding) {
    case NumberEncoding::kInt32:
      return 4;
    case NumberEncoding::kCurrency:
    case NumberEncoding::kDouble:
      return 8;
    default:
      return 0;
  }
}

inline constexpr double kCurrencyScale = 10000;  // Y stores the value times this

// Visual FoxPro's system field of NULL bits: one per field that may hold
// NULL and one per V or Q field, in field order.
inline constexpr std::string_view kNullFlagsName = "_NullFlags";
inline constexpr char kNullFlagsType = '0';
constexpr bool TakesLengthBit(char type) { return type == 'V' || type == 'Q'; }

constexpr uint32_t LoadU16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
constexpr uint32_t LoadU32(const uint8_t* p) { return LoadU16(p) | LoadU16(p + 2) << 16; }
constexpr void StoreU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
constexpr void StoreU32(uint8_t* p, uint32_t v) {
  StoreU16(p, v & 0xFFFF);
  StoreU16(p + 2, v >> 16);
}

}  // namespace corvane::dbf::format

#endif  // CORVANE_RUNTIME_DBF_FORMAT_H_
