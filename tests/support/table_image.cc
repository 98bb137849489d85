// Table images, header first, then the records and the end-of-file byte.
#include "table_image.h"

#include <stdexcept>

#include "dbf/format.h"
#include "today_stamp.h"

namespace program_test {

namespace format = corvane::dbf::format;

namespace {

// The year byte counts from 1900: 1900 + 124 = 2024.
constexpr uint8_t kFixtureDate[format::kDateSize] = {124, 3, 31};

// Writes the low `width` bytes of the value, lowest first: 0x0141 in two bytes becomes 0x41, 0x01.
// Higher bytes are dropped, and the bytes written to must already exist in the string.
void Store(std::string* bytes, size_t offset, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) (*bytes)[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Pads to exactly the field's length, since records have no separators: in a field of 5, "12"
// becomes "   12" if numeric, and "AB" becomes "AB   " if text. The length check comes first
// because the subtraction below would wrap around for a longer value.
std::string Cell(const Field& field, const std::string& value) {
  if (value.size() > field.length) throw std::invalid_argument("value too long for field " + field.name);
  const std::string fill(field.length - value.size(), ' ');
  return format::IsNumericType(field.type) ? fill + value : value + fill;
}

}  // namespace

std::string TableImage(uint8_t version, const std::vector<Field>& fields, const std::vector<Row>& rows) {
  // The 1 is the terminator byte after the last descriptor.
  size_t header_length = format::kHeaderSize + fields.size() * format::kDescriptorSize + 1;
  if (format::HasBacklink(version)) header_length += format::kBacklinkSize;
  // The deletion flag counts as part of the record: fields of 10 and 5 bytes give 16.
  size_t record_length = format::kDeletionFlagSize;
  for (const Field& field : fields) record_length += field.length;

  std::string bytes(format::kHeaderSize, '\0');
  bytes[format::kVersionOffset] = static_cast<char>(version);
  for (size_t i = 0; i < format::kDateSize; ++i) bytes[format::kDateOffset + i] = static_cast<char>(kFixtureDate[i]);
  Store(&bytes, format::kRecordCountOffset, static_cast<uint32_t>(rows.size()), 4);
  Store(&bytes, format::kHeaderLengthOffset, static_cast<uint32_t>(header_length), 2);
  Store(&bytes, format::kRecordLengthOffset, static_cast<uint32_t>(record_length), 2);
  for (const Field& field : fields) {
    std::string descriptor(format::kDescriptorSize, '\0');
    // Replacing as many bytes as the name has keeps the descriptor's size, with zeros after the
    // name.
    descriptor.replace(0, field.name.size(), field.name);
    descriptor[format::kFieldTypeOffset] = field.type;
    descriptor[format::kFieldLengthOffset] = static_cast<char>(field.length);
    descriptor[format::kFieldDecimalsOffset] = static_cast<char>(field.decimals);
    bytes += descriptor;
  }
  bytes += static_cast<char>(format::kTerminator);
  // Adds the backlink's zeros where the version has one; otherwise the size already matches.
  bytes.resize(header_length, '\0');

  for (const Row& row : rows) {
    // Checked before the loop below indexes both lists by the same number.
    if (row.values.size() != fields.size()) throw std::invalid_argument("a row needs one value per field");
    bytes += row.deleted ? format::kDeletedFlag : format::kLiveFlag;
    for (size_t i = 0; i < fields.size(); ++i) bytes += Cell(fields[i], row.values[i]);
  }
  bytes += static_cast<char>(format::kEndOfFile);
  return bytes;
}

std::string StampedToday(std::string image) {
  // Three bytes replace three, so nothing after the date moves.
  image.replace(format::kDateOffset, format::kDateSize, test_support::TodayStamp());
  return image;
}

}  // namespace program_test
