// What Open() refuses and what it tolerates, each variant built from the
// clean table by changing a few bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#include "case_name.h"
#include "clean_table.h"
#include "dbf/table.h"
#include "file_contents.h"
#include "scratch_dir.h"
#include "today_stamp.h"

namespace corvane::dbf {
namespace {

using namespace test_support;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here
using testing::CleanTable;
using testing::kCleanHeaderLength;
using testing::kCleanRecordLength;
using testing::PutU16;
using testing::PutU32;
using testing::RecordStart;
using Code = Status::Code;

using Mutation = std::function<void(std::string*)>;

// The terminator is the last byte of the clean header; the first record starts right after it.
constexpr size_t kTerminatorAt = kCleanHeaderLength - 1;
// Descriptors are 32 bytes each and follow a 32-byte file head, so the first field, NAME, is at 32
// and the second at 64. Within a descriptor the rows below change the type at +11, the length at
// +16 and the decimals at +17.
constexpr size_t kDescriptor2 = 64;  // UNITS
constexpr size_t kNameDescriptor = 32;

// Keeps the first size bytes. A size beyond the table would append NULs instead of cutting.
Mutation Cut(size_t size) {
  return [size](std::string* b) { b->resize(size); };
}
// Captures by value, since the mutation runs long after this call has returned. The offset isn't
// checked and must lie inside the table.
Mutation SetByte(size_t offset, char value) {
  return [=](std::string* b) { (*b)[offset] = value; };
}
// Changes only the count the header declares, at offset 4; the records themselves stay, which is
// what makes the two disagree.
Mutation SetCount(uint32_t count) {
  return [count](std::string* b) { PutU32(b, 4, count); };
}
// Changes the declared length alone, so the header lies about where the records start. PadHeader()
// is the variant that keeps the two in step.
Mutation SetHeaderLength(uint32_t length) {
  return [length](std::string* b) { PutU16(b, 8, length); };
}
// Like SetHeaderLength(), this alters the declaration at offset 10 and leaves the record bytes as
// they are.
Mutation SetRecordLength(uint32_t length) {
  return [length](std::string* b) { PutU16(b, 10, length); };
}
// Clears all 11 name bytes first so nothing of the old name survives behind a shorter one: "UNITS"
// ends up followed by six NULs. The name may have at most 11 characters; a longer one would run
// over the type byte.
Mutation RenameField(size_t descriptor, std::string name) {
  return [=](std::string* b) {
    b->replace(descriptor, 11, std::string(11, '\0'));
    b->replace(descriptor, name.size(), name);
  };
}
// Inserts `bytes` at `at` and grows the header length to match.
Mutation PadHeader(size_t at, std::string bytes) {
  // The new length is worked out from the clean header, not read from the table, so this must be
  // applied before any other change to the header's size.
  return [=](std::string* b) {
    b->insert(at, bytes);
    PutU16(b, 8, static_cast<uint32_t>(kCleanHeaderLength + bytes.size()));
  };
}

// One damaged table and the refusal it must produce. Corrupt is the default code, so a row spells
// it out only when it also gives a message.
struct RefusedCase {
  const char* name;
  Mutation mutate;
  Code code = Code::kCorrupt;
  // What the message says of the rule broken; "" where only its file is asked for.
  const char* says = "";
};

class RefusedTableTest : public ::testing::TestWithParam<RefusedCase> {};

// Builds the damaged table in a fresh directory, tries to open it in both access modes and then
// checks that the attempts left no trace on disk.
TEST_P(RefusedTableTest, FailsNamingTheFileAndLeavesItByteIdentical) {
  ScratchDir dir;
  std::string path = dir.File("T.DBF");
  std::string bytes = CleanTable();
  GetParam().mutate(&bytes);
  WriteFile(path, bytes);

  // Both modes must refuse alike. The second attempt opens the same file the first one was refused
  // on.
  for (Table::Access access : {Table::Access::kExclusive, Table::Access::kReadOnly}) {
    std::unique_ptr<Table> table;
    Status status = Table::Open(path, access, &table);
    EXPECT_EQ(status.code, GetParam().code) << status.message;
    EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
    // find("") returns 0, so a row without a message passes here and is held only to its code and
    // the path.
    EXPECT_NE(status.message.find(GetParam().says), std::string::npos) << status.message;
    // A refused open must not hand out a half-built table.
    EXPECT_EQ(table, nullptr);
  }
  // Compared once after both attempts, so a repair or a new date stamp written by either of them
  // would show.
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_FALSE(Exists(path + "-journal"));
}

// The clean table has four records, hence 9 is five too high. Cut(72) ends 8 bytes into the UNITS
// descriptor. Two rows on decimals differ in code: 9 decimals in a width of 5 can't be true and
// count as corrupt, while 4 decimals plus the point fill all 5 characters, leaving no digit before
// the point, and count as unsupported.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, RefusedTableTest,
    ::testing::Values(
        RefusedCase{"Empty", Cut(0)}, RefusedCase{"HeaderCutAt10", Cut(10)}, RefusedCase{"HeaderCutAt31", Cut(31)},
        RefusedCase{"CutInsideDescriptors", Cut(72)},
        RefusedCase{"HeaderOnlyButFourRecordsCounted", Cut(kCleanHeaderLength)},
        RefusedCase{"CutInsideRecord3", Cut(RecordStart(3) + 10)}, RefusedCase{"CountFiveTooHigh", SetCount(9)},
        RefusedCase{"CountStaleTwoOfFour", SetCount(2)}, RefusedCase{"CountOneShort", SetCount(3)},
        // The last record fills the tail exactly: no byte is left for a mark.
        RefusedCase{"CountOneShortWithoutEndOfFile",
                    [](std::string* b) {
                      // Three of four records are declared and the end-of-file byte is dropped, so
                      // exactly one record's worth of bytes is unaccounted for. A shorter tail is
                      // accepted, as JunkShorterThanARecordWithoutEndOfFile shows below.
                      PutU32(b, 4, 3);
                      b->pop_back();
                    }},
        RefusedCase{"CountZeroWithRecords", SetCount(0)}, RefusedCase{"CountTopBitSet", SetCount(0x80000001u)},
        RefusedCase{"HeaderLength32TooLong", SetHeaderLength(kCleanHeaderLength + 32)},
        RefusedCase{"HeaderLength32TooShort", SetHeaderLength(kCleanHeaderLength - 32)},
        RefusedCase{"TerminatorIsData", SetByte(kTerminatorAt, 'X')},
        RefusedCase{"RecordLength3LongerNotPadded", SetRecordLength(kCleanRecordLength + 3)},
        RefusedCase{"RecordLength2Shorter", SetRecordLength(kCleanRecordLength - 2)},
        RefusedCase{"RecordLengthZero", SetRecordLength(0)},
        RefusedCase{"DuplicateName", RenameField(kNameDescriptor, "UNITS")},
        RefusedCase{"DuplicateNameOtherCase", RenameField(kNameDescriptor, "units")},
        RefusedCase{"DuplicateNameTrailingBlank", RenameField(kNameDescriptor, "UNITS ")},
        RefusedCase{"LowerCaseType", SetByte(kDescriptor2 + 11, 'n'), Code::kUnsupported, "not a supported field type"},
        RefusedCase{"UnknownType", SetByte(kDescriptor2 + 11, 'Z'), Code::kUnsupported, "not a supported field type"},
        RefusedCase{"FieldLengthZero", SetByte(kDescriptor2 + 16, 0)},
        RefusedCase{"DecimalsBeyondLength", SetByte(kDescriptor2 + 17, 9), Code::kCorrupt,
                    "9 decimals in a width of 5"},
        RefusedCase{"DecimalsLeaveNoDigit", SetByte(kDescriptor2 + 17, 4), Code::kUnsupported,
                    ": field UNITS: 4 decimals in a width of 5"},
        RefusedCase{"NumericLongerThan20", SetByte(kDescriptor2 + 16, 21), Code::kUnsupported},
        RefusedCase{"Version02", SetByte(0, 0x02), Code::kUnsupported,
                    "version byte 0x02 is not a supported table format"},
        RefusedCase{"Version00", SetByte(0, 0x00), Code::kUnsupported},
        RefusedCase{"VersionFF", SetByte(0, static_cast<char>(0xFF)), Code::kUnsupported},
        // The level-7 layout behind 0x04: the header does not end with 32-byte descriptors.
        RefusedCase{"Version04WithPaddedHeader",
                    [](std::string* b) {
                      // PadHeader() only builds the mutation, so it is called on the table at
                      // once. It takes both changes to be refused: 0x04 with the clean header, and
                      // padding under the clean version byte, are each among the tolerated tables.
                      PadHeader(kCleanHeaderLength, std::string(16, '\0'))(b);
                      (*b)[0] = 0x04;
                    },
                    Code::kUnsupported, "version byte 0x04 with a header of"},
        RefusedCase{"Version84WithoutTerminator",
                    [](std::string* b) {
                      (*b)[0] = static_cast<char>(0x84);
                      (*b)[kTerminatorAt] = '\0';
                    },
                    Code::kUnsupported, "not a supported table format"},
        RefusedCase{"Encrypted", SetByte(15, 1), Code::kUnsupported, "marked encrypted"}),
    CaseName());

// One odd but usable table. There is no expected code or message, since all rows must pass the
// same read and write.
struct ToleratedCase {
  const char* name;
  Mutation mutate;
};

class ToleratedTableTest : public ::testing::TestWithParam<ToleratedCase> {};

// Each tolerated table still reads right and takes a write in exactly the
// right bytes: UNITS of record 1 and the header date, nothing else.
TEST_P(ToleratedTableTest, OpensReadsAndWritesOnlyTheChangedBytes) {
  ScratchDir dir;
  std::string path = dir.File("T.DBF");
  // Kept as the reference after mutation: whatever oddity the row introduced has to survive the
  // write as well.
  std::string before = CleanTable();
  GetParam().mutate(&before);
  WriteFile(path, before);

  std::unique_ptr<Table> table;
  Status status = Table::Open(path, Table::Access::kExclusive, &table);
  ASSERT_TRUE(status.ok()) << status.message;
  // Looked up in lower case, so the same call works for rows that store the name as "UNITS" and
  // for the one that stores "units".
  int units = table->FindField("units");
  ASSERT_GE(units, 0);
  double value = 0;
  // No record was selected, so this relies on Open() leaving the table on record 1, where UNITS is
  // -3.
  ASSERT_TRUE(table->GetNumber(units, &value).ok());
  EXPECT_EQ(value, -3);
  ASSERT_TRUE(table->PutNumber(units, 0).ok());
  // The file is compared only after Close() has reported success, so everything it had to write is
  // included.
  ASSERT_TRUE(table->Close().ok());

  std::string after = ReadFile(path);
  // The size must not change either: a missing end-of-file byte isn't added and trailing garbage
  // isn't cut off.
  ASSERT_EQ(after.size(), before.size());
  // Taken from the changed table because padding or a removed terminator moves the first record.
  // The low byte comes first: 0xC1 and 0x00 give 193. Without the casts to unsigned char, 0xC1
  // would be sign-extended where char is signed and spoil the sum.
  uint32_t header_length =
      static_cast<unsigned char>(before[8]) | static_cast<uint32_t>(static_cast<unsigned char>(before[9])) << 8;
  std::string expected = before;
  // The three date bytes follow the version byte. They are replaced whatever they held, which is
  // why a zero date or month 13 in the old header does no harm here.
  expected.replace(1, 3, TodayStamp());
  // Record 1 starts at the header length, and kUnitsOffset counts from the start of the record.
  // The new text must be as long as the field, or everything behind it would shift.
  expected.replace(header_length + testing::kUnitsOffset, testing::kUnitsLength, "    0");
  EXPECT_EQ(after, expected);
}

// Builds a new table with three extra bytes after each record and a closing end-of-file byte. The
// header is copied as it is, so the caller must still raise the declared record length by 3;
// otherwise every record after the first would be read from the wrong place.
std::string RecordsPaddedBy3(std::string* b) {
  std::string out = b->substr(0, kCleanHeaderLength);
  // Records are numbered from 1, as RecordStart() expects.
  for (size_t r = 1; r <= testing::kCleanRecords; ++r) {
    out += b->substr(RecordStart(r), kCleanRecordLength) + "pad";
  }
  return out + '\x1A';
}

// Apart from layout changes, the rows alter bytes that reading UNITS doesn't depend on, often in
// the NAME descriptor, so one set of checks fits all. Several mirror a refused row: 'Q' is an
// accepted type where 'Z' is not, and really padded records are accepted where a merely longer
// declared length is not. BytesAfterNameNul fills the 11 name bytes with "UNITS", a NUL and five
// stray bytes; the name must end at the NUL.
INSTANTIATE_TEST_SUITE_P(Catalogue, ToleratedTableTest,
                         ::testing::Values(ToleratedCase{"NoEndOfFileByte",
                                                         [](std::string* b) { b->pop_back(); }},
                                           ToleratedCase{
                                               "GarbageAfterEndOfFile",
                                               [](std::string* b) { *b += std::string(56, 'g'); }},
                                           ToleratedCase{"JunkShorterThanARecordWithoutEndOfFile",
                                                         [](std::string* b) {
                                                           // The end-of-file byte goes first, so the 20 blanks
                                                           // follow the last record directly. They are fewer
                                                           // than a record needs and so can't be a record the
                                                           // count left out.
                                                           b->pop_back();
                                                           *b += std::string(20, ' ');
                                                         }},
                                           ToleratedCase{
                                               "NulAfterTerminator",
                                               PadHeader(kCleanHeaderLength, std::string(1, '\0'))},
                                           ToleratedCase{
                                               "SevenBytesHeaderPadding",
                                               PadHeader(kCleanHeaderLength, std::string(7, '\0'))},
                                           ToleratedCase{"NoTerminator",
                                                         [](std::string* b) {
                                                           // Erasing the byte moves all records one place
                                                           // forward, so the header length has to drop by one
                                                           // as well to keep pointing at record 1.
                                                           b->erase(kTerminatorAt, 1);
                                                           PutU16(b, 8, kCleanHeaderLength - 1);
                                                         }},
                                           ToleratedCase{"TerminatorNul",
                                                         SetByte(kTerminatorAt, '\0')},
                                           ToleratedCase{"TerminatorBlank",
                                                         SetByte(kTerminatorAt, ' ')},
                                           ToleratedCase{"TerminatorLineFeed",
                                                         SetByte(kTerminatorAt, '\n')},
                                           ToleratedCase{"RecordsReallyPadded",
                                                         [](std::string* b) {
                                                           *b = RecordsPaddedBy3(b);
                                                           // Matches the three bytes added after each record.
                                                           // This has to come after the rebuild, which replaces
                                                           // the whole string, header included.
                                                           PutU16(b, 10, kCleanRecordLength + 3);
                                                         }},
                                           ToleratedCase{"LowerCaseNames",
                                                         RenameField(kDescriptor2, "units")},
                                           ToleratedCase{
                                               "BytesAfterNameNul",
                                               RenameField(kDescriptor2,
                                                           std::string("UNITS\0XY\1\2\3", 11))},
                                           ToleratedCase{"NameOf11Characters",
                                                         RenameField(
                                                             kNameDescriptor, "NAMENAMENAM")},
                                           ToleratedCase{"NameTrailingBlanks",
                                                         RenameField(kDescriptor2, "UNITS      ")},
                                           ToleratedCase{"DescriptorAddressJunk",
                                                         [](std::string* b) {
                                                           // Bytes 12 to 15 of the descriptor. Field positions
                                                           // come from summing the lengths, as
                                                           // FieldsArePlacedBySummingLengths checks, so junk
                                                           // here must not move UNITS.
                                                           b->replace(kDescriptor2 + 12, 4,
                                                                      "\xDE\xAD\xBE\xEF");
                                                         }},
                                           ToleratedCase{"CharacterFieldWithDecimalsByte",
                                                         SetByte(kNameDescriptor + 17, 2)},
                                           ToleratedCase{"MemoVersionWithoutMemo",
                                                         SetByte(0, static_cast<char>(0x83))},
                                           ToleratedCase{"DBase4MemoVersion",
                                                         SetByte(0, static_cast<char>(0x8B))},
                                           ToleratedCase{"DBase4MarkedLevel4", SetByte(0, 0x04)},
                                           ToleratedCase{"DBase4MarkedLevel4WithMemo",
                                                         SetByte(0, static_cast<char>(0x84))},
                                           ToleratedCase{"FoxProMemoVersion",
                                                         SetByte(0, static_cast<char>(0xF5))},
                                           ToleratedCase{
                                               "VisualFoxProWithoutBacklink", SetByte(0, 0x30)},
                                           ToleratedCase{
                                               "VisualFoxProAutoincrement", SetByte(0, 0x31)},
                                           ToleratedCase{"MemoFieldWithoutMemoFile",
                                                         [](std::string* b) {
                                                           (*b)[0] = static_cast<char>(0x83);
                                                           (*b)[kNameDescriptor + 11] = 'M';
                                                         }},
                                           ToleratedCase{"BinaryFieldTypes",
                                                         SetByte(kNameDescriptor + 11, 'Q')},
                                           ToleratedCase{
                                               "DateZero",
                                               [](std::string*
                                                      b) { b->replace(1, 3, std::string(3, '\0')); }},
                                           ToleratedCase{"DateMonth13", SetByte(2, 13)},
                                           ToleratedCase{"TransactionFlagKept", SetByte(14, 1)},
                                           ToleratedCase{"IndexFlagAndLanguageKept",
                                                         [](std::string* b) {
                                                           (*b)[28] = 1;
                                                           (*b)[29] = 0x57;
                                                         }}),
                         CaseName());

// Tries a directory and a path that doesn't exist, each in both access modes. All four attempts
// must give the open-failed code and name the path, not report a damaged table.
TEST(OpenTest, RefusesDirectoriesAndMissingFilesWithOpenFailed) {
  ScratchDir dir;
  std::string folder = dir.File("T.DBF");
  // The directory carries a table's name, so the name alone can't give it away.
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::string missing = dir.File("NONE.DBF");
  for (Table::Access access : {Table::Access::kExclusive, Table::Access::kReadOnly}) {
    for (const std::string& path : {folder, missing}) {
      std::unique_ptr<Table> table;
      Status status = Table::Open(path, access, &table);
      EXPECT_EQ(status.code, Code::kOpenFailed) << status.message;
      EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
      // The errno is fixed only for the missing file. For a directory it depends on the mode:
      // POSIX refuses to open one for writing with EISDIR, but lets it be opened read-only, so the
      // refusal then comes from a later step.
      if (path == missing) {
        EXPECT_EQ(status.sys_errno, ENOENT);
      }
    }
  }
}

// Checks the field list built from the clean header against a hand-written table, then the other
// values read from the header and the name lookup.
TEST(OpenTest, FieldsArePlacedBySummingLengths) {
  ScratchDir dir;
  std::string path = dir.File("T.DBF");
  WriteFile(path, CleanTable());
  std::unique_ptr<Table> table;
  ASSERT_TRUE(Table::Open(path, Table::Access::kReadOnly, &table).ok());
  struct Expected {
    const char* name;
    char type;
    uint32_t length, decimals, offset;
  };
  // Offsets start at 1 because byte 0 of a record is the deletion mark. Each one is the previous
  // offset plus the previous length: 1 + 8 = 9, 9 + 5 = 14, 14 + 10 = 24, 24 + 8 = 32.
  const Expected expected[] = {{"NAME", 'C', 8, 0, 1},
                               {"UNITS", 'N', 5, 0, 9},
                               {"CURRENT", 'N', 10, 2, 14},
                               {"WHEN", 'D', 8, 0, 24},
                               {"OK", 'L', 1, 0, 32}};
  // Has to stop the test on a mismatch, since the loop below indexes fields() by the expected
  // count.
  ASSERT_EQ(table->fields().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const FieldInfo& field = table->fields()[i];
    EXPECT_EQ(field.name, expected[i].name);
    EXPECT_EQ(field.type, expected[i].type);
    EXPECT_EQ(field.length, expected[i].length);
    EXPECT_EQ(field.decimals, expected[i].decimals);
    EXPECT_EQ(field.offset, expected[i].offset);
  }
  EXPECT_EQ(table->record_count(), 4u);
  EXPECT_EQ(table->version(), 0x03);
  // The year comes back in full, although the header has only one byte for it.
  EXPECT_EQ(table->last_update().year, 2001);
  // Lookup ignores case and returns a position counted from 0, so CURRENT is 2. The whole name
  // must match: the prefix "CURR" gives -1.
  EXPECT_EQ(table->FindField("current"), 2);
  EXPECT_EQ(table->FindField("CURR"), -1);
}

}  // namespace
}  // namespace corvane::dbf
