/*
 * Turns the first bytes of a table file into a Layout, and refuses a table whose header
 * contradicts itself or the file's size. ReadLayout() is the full route: ReadHeader() learns the
 * header length from the 32 fixed bytes, reads the rest and hands the whole to LayoutFromHeader(),
 * which parses the descriptors and places the fields; CheckTail() then looks past the counted
 * records. Results are built in a local Layout and moved out only on success, so a failure leaves
 * the caller's untouched. PageConflict() and HeaderDifference() compare other bytes with a Layout
 * already read.
 */
#include "dbf/header.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "dbf/error.h"
#include "dbf/format.h"

namespace corvane::dbf {
namespace {

using Code = Status::Code;

// For a file whose bytes contradict each other or its size. The errno is 0, so MakeError() adds no
// system text.
Status Corrupt(const std::string& path, const std::string& what) {
  return MakeError(Code::kCorrupt, 0, path + ": not a readable table: " + what);
}

// A file that is consistent in itself but breaks a rule of what the engine takes.
Status Unsupported(const std::string& path, const std::string& what) {
  return MakeError(Code::kUnsupported, 0, path + ": " + what);
}

// Callers pass single bytes, so "0x", two digits and the NUL fit the buffer.
std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// ReadFully() reports the end of the file as success with fewer bytes, so the count is checked as
// well: an OS error gives kReadFailed, a short read kCorrupt.
Status ReadExactly(File& file, const std::string& path, uint64_t offset, uint8_t* buffer, size_t size) {
  size_t done = 0;
  int err = ReadFully(file, offset, reinterpret_cast<char*>(buffer), size, &done);
  if (err != 0) return MakeError(Code::kReadFailed, err, path + ": cannot read the header");
  if (done != size) return Corrupt(path, "the file ends inside the header");
  return Status::Ok();
}

std::string FieldName(const uint8_t* descriptor) {
  const char* name = reinterpret_cast<const char*>(descriptor);
  // A name may fill all 11 bytes with no NUL after it, so the search is bounded by the slot.
  size_t length = strnlen(name, format::kFieldNameSize);
  while (length > 0 && name[length - 1] == ' ') --length;
  return std::string(name, length);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // toupper() is undefined for negative values, which a plain char above 0x7F can be; hence the
    // casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A C field's decimals byte is the high byte of its length in some writers.
// Take the reading whose lengths fill the record exactly; failing that, the
// plain one when it leaves padding.
Status PlaceFields(const std::string& path, const std::vector<uint8_t>& long_c_high, uint32_t record_length,
                   std::vector<FieldInfo>* fields) {
  // Sums both readings, starting from the deletion flag. A single C field with length byte 44 and
  // decimals byte 1 is 44 or 300 bytes wide; with a record length of 301, plain is 45 and extended
  // 301, so the extended reading is taken.
  uint64_t plain = format::kDeletionFlagSize;
  uint64_t extended = format::kDeletionFlagSize;
  for (size_t i = 0; i < fields->size(); ++i) {
    plain += (*fields)[i].length;
    extended += (*fields)[i].length + 256u * long_c_high[i];
  }
  // The plain reading wins whenever it fills the record, and an extended one that misses the
  // record length by even a byte is dropped. The choice holds for the whole table, not field by
  // field.
  bool use_extended = plain != record_length && extended == record_length;
  uint64_t used = use_extended ? extended : plain;
  if (used > record_length) {
    return Corrupt(path, "its fields need " + std::to_string(used) +
                             " bytes a record with the deletion flag, but the record length is " +
                             std::to_string(record_length));
  }
  // Cannot overflow: the fields end at `used`, which is at most the record length, a 16-bit value
  // in the header.
  uint32_t offset = format::kDeletionFlagSize;
  for (size_t i = 0; i < fields->size(); ++i) {
    FieldInfo& field = (*fields)[i];
    if (use_extended && long_c_high[i] != 0) {
      field.length += 256u * long_c_high[i];
      // The byte was the high half of the length, so it is no decimal count.
      field.decimals = 0;
    }
    field.offset = offset;
    offset += field.length;
  }
  return Status::Ok();
}

// Decodes and checks one descriptor; `index` counts from 0 and is shown from 1. A C field's
// decimals byte goes to *long_c_high, 0 for other types, because only PlaceFields(), which sees
// the sums over the whole record, can tell which length is meant.
Status ReadField(const std::string& path, uint8_t version, const uint8_t* descriptor, size_t index, FieldInfo* field,
                 uint8_t* long_c_high) {
  field->name = FieldName(descriptor);
  field->type = static_cast<char>(descriptor[format::kFieldTypeOffset]);
  field->length = descriptor[format::kFieldLengthOffset];
  field->decimals = descriptor[format::kFieldDecimalsOffset];
  field->number = format::NumberEncodingOf(version, field->type);
  *long_c_high = 0;
  std::string which = "field " + std::to_string(index + 1) + " " + Quoted(field->name);
  if (!format::IsKnownFieldType(field->type)) {
    return Unsupported(
        path, which + " has type " + Quoted(std::string_view(&field->type, 1)) + ", not a supported field type");
  }
  if (field->length == 0) return Corrupt(path, which + " has length 0");
  if (field->number == format::NumberEncoding::kText) {
    if (field->length > format::kMaxNumericLength) {
      return Unsupported(path, which + " is numeric with length " + std::to_string(field->length) + ", more than 20");
    }
    // No layout of digits fits this, so it is corrupt, while the next check refuses a consistent
    // but unsupported one: width 3 with 3 decimals stops here, width 3 with 2 decimals there, and
    // width 4 with 2 decimals passes, as in 9.99.
    if (field->decimals >= field->length) {
      return Corrupt(path, which + " has " + std::to_string(field->decimals) + " decimals in a width of " +
                               std::to_string(field->length));
    }
    if (field->decimals > 0 && field->decimals + 2 > field->length) {
      // Room for the decimals and the point, but for no digit before it.
      return Unsupported(path, "field " + field->name + ": " + std::to_string(field->decimals) +
                                   " decimals in a width of " + std::to_string(field->length));
    }
  } else if (const uint32_t width = format::BinaryNumberWidth(field->number); width != 0 && field->length != width) {
    return Unsupported(path, which + " of type " + std::string(1, field->type) + " has " +
                                 std::to_string(field->length) + " bytes, not " + std::to_string(width));
  } else if (field->type == 'C') {
    *long_c_high = static_cast<uint8_t>(field->decimals);
  }
  return Status::Ok();
}

// The bit of each field that may hold NULL, in Visual FoxPro's _NullFlags;
// a table without that field keeps no NULLs, whatever its flags say.
Status PlaceNullFlags(const std::string& path, const std::vector<uint8_t>& flags, std::vector<FieldInfo>* fields) {
  // Points into *fields, which must not grow while it is held. LayoutFromHeader() has refused
  // duplicate names, so at most one field matches.
  const FieldInfo* null_flags = nullptr;
  for (const FieldInfo& field : *fields) {
    if (field.type == format::kNullFlagsType && SameName(field.name, format::kNullFlagsName)) null_flags = &field;
  }
  if (null_flags == nullptr) return Status::Ok();
  uint32_t bit = 0;
  for (size_t i = 0; i < fields->size(); ++i) {
    FieldInfo& field = (*fields)[i];
    if (&field == null_flags) continue;
    // A V or Q field takes a length bit ahead of its NULL bit, and takes it even when it cannot
    // hold NULL. For nullable fields of types C, V and N the NULL bits are 0, 2 and 3, bit 1 being
    // V's length bit.
    if (format::TakesLengthBit(field.type)) ++bit;
    if ((flags[i] & format::kNullableField) == 0) continue;
    if (bit / 8 >= null_flags->length) {
      return Corrupt(path, "field " + Quoted(field.name) + " may hold NULL, but its _NullFlags field of " +
                               std::to_string(null_flags->length) + " bytes has no bit " + std::to_string(bit) +
                               " for it");
    }
    // Relies on PlaceFields() having set the offsets. Bit 9 becomes the second byte of _NullFlags
    // with mask 0x02.
    field.null_flag_byte = null_flags->offset + bit / 8;
    field.null_flag_mask = static_cast<uint8_t>(1u << (bit % 8));
    ++bit;
  }
  return Status::Ok();
}

// A version byte of two layouts is read as the 32-byte one only when the
// header shows it: its last byte is the terminator right after whole
// 32-byte descriptors, and no earlier descriptor starts with one.
bool ProvesShortDescriptors(const std::vector<uint8_t>& header, uint32_t header_length) {
  // The length is tested first so that the subtraction cannot wrap and the last byte exists. Two
  // descriptors give 32 + 64 + 1 = 97 bytes, which leaves no remainder.
  if (header_length < format::kHeaderSize + 1 ||
      (header_length - format::kHeaderSize - 1) % format::kDescriptorSize != 0 ||
      header[header_length - 1] != format::kTerminator) {
    return false;
  }
  // Stops short of the last byte, the terminator itself. A terminator at an earlier descriptor's
  // start would end the field list before the header length does.
  for (size_t pos = format::kHeaderSize; pos + 1 < header_length; pos += format::kDescriptorSize) {
    if (header[pos] == format::kTerminator) return false;
  }
  return true;
}

std::string SizePromise(const Layout& layout) {
  uint64_t expected = layout.RecordOffset(layout.record_count);
  return "the header promises " + std::to_string(layout.record_count) + " records of " +
         std::to_string(layout.record_length) + " bytes after " + std::to_string(layout.header_length) +
         " header bytes (" + std::to_string(expected) + " bytes), but the file has " +
         std::to_string(layout.file_size) + " bytes";
}

// Room for a whole record after the counted ones: a record there (not the
// 0x1A) means the count is stale, and writing would build on a wrong count.
Status CheckTail(File& file, const std::string& path, const Layout& layout) {
  // LayoutFromHeader() has refused a file shorter than this, so the subtraction below cannot wrap.
  uint64_t expected = layout.RecordOffset(layout.record_count);
  if (layout.file_size - expected < layout.record_length) return Status::Ok();
  uint8_t flag = 0;
  Status status = ReadExactly(file, path, expected, &flag, 1);
  if (!status.ok()) return status;
  // Only a byte that could start a record counts as one; other trailing data is let through.
  if (flag == format::kLiveFlag || flag == format::kDeletedFlag) {
    return Corrupt(path,
                   "its record count is stale: " + SizePromise(layout) + ", with more records after the counted ones");
  }
  return Status::Ok();
}

// The checks of the first 32 bytes; they decide how long the header is.
Status ReadFixedHeader(const std::string& path, const uint8_t* header, uint64_t size, Layout* out) {
  // On the way through ReadHeader() this runs twice: on the bare 32 bytes to learn the header
  // length, and again inside LayoutFromHeader() on the whole header.
  out->version = header[format::kVersionOffset];
  std::memcpy(out->date, &header[format::kDateOffset], format::kDateSize);
  out->record_count = format::LoadU32(&header[format::kRecordCountOffset]);
  out->header_length = format::LoadU16(&header[format::kHeaderLengthOffset]);
  out->record_length = format::LoadU16(&header[format::kRecordLengthOffset]);
  out->file_size = size;
  // The position past the last record is the count plus one, which would wrap to 0 in 32 bits.
  if (out->record_count == UINT32_MAX) {
    return Corrupt(path, "its record count leaves no number for the position past the last record");
  }
  if (!format::IsSupportedVersion(out->version)) {
    return Unsupported(path, "version byte " + Hex(out->version) + " is not a supported table format");
  }
  if (header[format::kEncryptedFlagOffset] != 0) {
    return Unsupported(path, "it is marked encrypted, not a supported table format");
  }
  // ReadHeader() subtracts 32 from this length to get what is left to read; a smaller value would
  // wrap.
  if (out->header_length < format::kHeaderSize) {
    return Corrupt(path, "its header length of " + std::to_string(out->header_length) +
                             " bytes is shorter than the 32-byte header");
  }
  if (size < out->header_length) {
    return Corrupt(path, "it is truncated inside its " + std::to_string(out->header_length) + "-byte header");
  }
  return Status::Ok();
}

}  // namespace

// Checks `size` bytes that belong at `offset` of the file against this layout, and returns what
// conflicts, or an empty string. Header bytes must match except the mutable ones, and each counted
// record starting in the range must have a valid deletion flag; field contents are not looked at.
std::string Layout::PageConflict(uint64_t offset, const char* bytes, uint64_t size) const {
  uint64_t end = offset + size;
  for (uint64_t i = offset; i < std::min<uint64_t>(end, header_length); ++i) {
    if (!IsMutableHeaderByte(i) && static_cast<uint8_t>(bytes[i - offset]) != header[i]) {
      return "header byte " + std::to_string(i) + " differs from the layout (record count, lengths or fields)";
    }
  }
  // Rounds up to the first record that starts at or after `offset`, since the flag of one begun
  // earlier is not in `bytes`. With a 97-byte header, 50-byte records and offset 200, it is (103 +
  // 49) / 50 = 3, at 247. PlaceFields() accepts no record length of 0, so the division holds for a
  // layout read here.
  uint64_t first = offset <= header_length ? 0 : (offset - header_length + record_length - 1) / record_length;
  for (uint64_t at = RecordOffset(0) + first * record_length; at < std::min(end, RecordOffset(record_count));
       at += record_length) {
    char flag = bytes[at - offset];
    if (flag != format::kLiveFlag && flag != format::kDeletedFlag) {
      return "the deletion flag of record " + std::to_string((at - header_length) / record_length + 1) + " is " +
             Quoted(std::string_view(&flag, 1));
    }
  }
  return "";
}

// Works from bytes alone, without reading a file: `header` must hold the whole header and `size`
// is the length of the file it describes.
Status LayoutFromHeader(const std::string& path, const std::vector<uint8_t>& header, uint64_t size, Layout* layout) {
  if (size < format::kHeaderSize || header.size() < format::kHeaderSize) {
    return Corrupt(path, "the file is " + std::to_string(size) + " bytes long, shorter than the 32-byte table header");
  }
  Layout out;
  Status status = ReadFixedHeader(path, header.data(), size, &out);
  if (!status.ok()) return status;
  // Everything below indexes the header up to header_length, so the two must be equal.
  if (header.size() != out.header_length) {
    return Corrupt(path, "the file ends inside the header");
  }

  if (format::NeedsLayoutProof(out.version) && !ProvesShortDescriptors(header, out.header_length)) {
    return Unsupported(path, "version byte " + Hex(out.version) + " with a header of " +
                                 std::to_string(out.header_length) +
                                 " bytes that does not end with 32-byte field descriptors and their terminator "
                                 "is not a supported table format");
  }
  size_t pos = format::kHeaderSize;
  std::vector<uint8_t> long_c_high;
  std::vector<uint8_t> flags;
  // The length test comes first and keeps the whole descriptor inside the header. With 97 bytes
  // the loop visits 32 and 64 and stops at 96, where the terminator is then checked.
  while (pos + format::kDescriptorSize <= out.header_length && header[pos] != format::kTerminator) {
    FieldInfo field;
    uint8_t high = 0;
    status = ReadField(path, out.version, &header[pos], out.fields.size(), &field, &high);
    if (!status.ok()) return status;
    // Names differing only in case count as the same.
    for (const FieldInfo& other : out.fields) {
      if (SameName(other.name, field.name)) {
        return Corrupt(path, "it has two fields named " + Quoted(field.name));
      }
    }
    out.fields.push_back(std::move(field));
    long_c_high.push_back(high);
    // Kept apart from FieldInfo, at the same index, until PlaceNullFlags() can use them.
    flags.push_back(header[pos + format::kFieldFlagsOffset]);
    pos += format::kDescriptorSize;
  }
  // The terminator slot: 0x0D, or NUL / blank / LF as some writers leave it,
  // or nothing when the header ends right after the descriptors.
  if (pos < out.header_length) {
    uint8_t mark = header[pos];
    if (mark != format::kTerminator && mark != 0x00 && mark != 0x20 && mark != 0x0A) {
      return Corrupt(path, "byte " + Hex(mark) + " at offset " + std::to_string(pos) +
                               " where the field list should end with 0x0D (a header length of " +
                               std::to_string(out.header_length) + " bytes does not fit the fields)");
    }
    // After the mark only zeros may follow, except in the backlink, whose bytes are not checked.
    // In a Visual FoxPro table with two fields the mark is at 96 and the zeros must start at 96 +
    // 1 + 263 = 360.
    size_t padding = pos + 1;
    if (format::HasBacklink(out.version)) padding += format::kBacklinkSize;
    for (size_t i = padding; i < out.header_length; ++i) {
      if (header[i] != 0) {
        return Corrupt(path, "a header length of " + std::to_string(out.header_length) +
                                 " bytes covers data after the field list (offset " + std::to_string(i) + ")");
      }
    }
  }
  // Comes before PlaceNullFlags(), which builds on the offset of _NullFlags set here.
  status = PlaceFields(path, long_c_high, out.record_length, &out.fields);
  if (!status.ok()) return status;
  if (format::HasBacklink(out.version)) {
    status = PlaceNullFlags(path, flags, &out.fields);
    if (!status.ok()) return status;
  }
  // Refuses only a file that is too short; a longer one passes, and ReadLayout() leaves its tail
  // to CheckTail().
  if (out.file_size < out.RecordOffset(out.record_count)) {
    return Corrupt(path, "it is truncated: " + SizePromise(out));
  }
  // The raw bytes are kept for PageConflict() and HeaderDifference(), which compare them one by
  // one.
  out.header = header;
  *layout = std::move(out);
  return Status::Ok();
}

Status ReadHeader(File& file, const std::string& path, uint64_t size, Layout* layout) {
  if (size < format::kHeaderSize) {
    return Corrupt(path, "the file is " + std::to_string(size) + " bytes long, shorter than the 32-byte table header");
  }
  std::vector<uint8_t> header(format::kHeaderSize);
  Status status = ReadExactly(file, path, 0, header.data(), header.size());
  if (!status.ok()) return status;
  Layout fixed;
  status = ReadFixedHeader(path, header.data(), size, &fixed);
  if (!status.ok()) return status;
  // resize() keeps the 32 bytes already read, so only the rest is fetched.
  header.resize(fixed.header_length);
  status = ReadExactly(file, path, format::kHeaderSize, &header[format::kHeaderSize],
                       fixed.header_length - format::kHeaderSize);
  if (!status.ok()) return status;
  return LayoutFromHeader(path, header, size, layout);
}

// Unlike ReadHeader(), also refuses a table with records beyond its count, which takes one more
// read from the file.
Status ReadLayout(File& file, const std::string& path, uint64_t size, Layout* layout) {
  Layout out;
  Status status = ReadHeader(file, path, size, &out);
  if (!status.ok()) return status;
  status = CheckTail(file, path, out);
  if (!status.ok()) return status;
  *layout = std::move(out);
  return Status::Ok();
}

// Names the first difference between a table's layout and the one recorded in a journal, or
// returns an empty string when they agree. The decoded values are compared before the raw bytes,
// so that the message can say what differs in terms of the table.
std::string HeaderDifference(const Layout& table, const Layout& recorded) {
  auto differs = [](const std::string& what, const std::string& in_table, const std::string& in_journal) {
    return what + " (" + in_table + " in the table, " + in_journal + " in the journal)";
  };
  if (table.version != recorded.version) {
    return differs("the version byte", Hex(table.version), Hex(recorded.version));
  }
  if (table.record_count != recorded.record_count) {
    return differs("the record count", std::to_string(table.record_count), std::to_string(recorded.record_count));
  }
  if (table.header_length != recorded.header_length) {
    return differs("the header length", std::to_string(table.header_length), std::to_string(recorded.header_length));
  }
  if (table.record_length != recorded.record_length) {
    return differs("the record length", std::to_string(table.record_length), std::to_string(recorded.record_length));
  }
  // Must precede the loop over the fields, which indexes both lists by the table's count.
  if (table.fields.size() != recorded.fields.size()) {
    return differs("the number of fields", std::to_string(table.fields.size()), std::to_string(recorded.fields.size()));
  }
  auto describe = [](const FieldInfo& field) {
    return field.name + " " + std::string(1, field.type) + "(" + std::to_string(field.length) + "," +
           std::to_string(field.decimals) + ")";
  };
  for (size_t i = 0; i < table.fields.size(); ++i) {
    const FieldInfo& mine = table.fields[i];
    const FieldInfo& theirs = recorded.fields[i];
    // Names are compared exactly here, case included, unlike in SameName().
    if (mine.name != theirs.name || mine.type != theirs.type || mine.length != theirs.length ||
        mine.decimals != theirs.decimals) {
      return differs("field " + std::to_string(i + 1), describe(mine), describe(theirs));
    }
  }
  // Catches differences in bytes that no check above decodes. Both headers have the same size by
  // now: their header lengths agree, and LayoutFromHeader() stores exactly that many bytes.
  for (size_t i = 0; i < table.header.size(); ++i) {
    if (!Layout::IsMutableHeaderByte(i) && table.header[i] != recorded.header[i]) {
      return differs("header byte " + std::to_string(i), Hex(table.header[i]), Hex(recorded.header[i]));
    }
  }
  return "";
}

}  // namespace corvane::dbf
