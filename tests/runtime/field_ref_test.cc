// alias->field: the cached look-up follows the tables opened and closed, and
// an assignment of zero that changes nothing leaves the file as it was.
#include "corvane/field_ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/error_codes.h"
#include "corvane/error_record.h"
#include "corvane/operators.h"
#include "corvane/settings.h"
#include "corvane/work_area.h"
#include "file_contents.h"
#include "runtime_fixture.h"
#include "scoped_env.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace corvane {
namespace {

using program_test::ScratchDrive;
using program_test::StampedToday;
using program_test::TableImage;
using test_support::ReadFile;
using test_support::ScopedEnv;

ErrorRecord& Record(const Value& value) { return static_cast<ErrorRecord&>(*value.object()); }

// Each test opens its table under the alias T, with a block that records errors and answers false,
// so failing operations take their defaults and the test can inspect the records afterwards.
class FieldAccess : public test_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    LoadTableEngines();
    InstallRecordingBlock([](const Value&) { return false; });
  }
  bool Open(const std::string& path, bool read_only = false) {
    return DBUSEAREA(true, {}, path, "T", false, read_only).is_true();
  }
  // A member, so that the files outlast the tables the fixture's tear-down closes.
  ScratchDrive drive_;
};

TEST_F(FieldAccess, LookUpFollowsTheTableOpenedUnderTheAliasAgain) {
  const std::string narrow = drive_.Put("A.DBF", TableImage(0x03, {{"UNITS", 'N', 5}}, {{false, {"-5"}}}));
  const std::string wide =
      drive_.Put("B.DBF", TableImage(0x03, {{"NAME", 'C', 4}, {"UNITS", 'N', 8, 2}}, {{false, {"ABCD", "-7.50"}}}));
  const std::string other = drive_.Put("C.DBF", TableImage(0x03, {{"NAME", 'C', 4}}, {{false, {"WXYZ"}}}));
  const FieldRef units("T", "UNITS");
  const AreaRef area("T");

  ASSERT_TRUE(Open(narrow));
  EXPECT_EQ(Value(units.Get()).number(), -5);
  units.Put(0);
  area.Eval(DBCLOSEAREA);
  // Another layout under the same alias: another offset, width and text of zero.
  ASSERT_TRUE(Open(wide));
  EXPECT_EQ(Value(units.Get()).number(), -7.5);
  units.Put(0);
  area.Eval(DBCLOSEAREA);
  ASSERT_TRUE(Open(other));
  EXPECT_TRUE(Value(units.Get()).is_nil());
  area.Eval(DBCLOSEAREA);
  EXPECT_TRUE(area.Eval(EOF_).is_nil());

  EXPECT_EQ(ReadFile(narrow), StampedToday(TableImage(0x03, {{"UNITS", 'N', 5}}, {{false, {"0"}}})));
  EXPECT_EQ(ReadFile(wide),
            StampedToday(TableImage(0x03, {{"NAME", 'C', 4}, {"UNITS", 'N', 8, 2}}, {{false, {"ABCD", "0.00"}}})));
  ASSERT_EQ(recorded_errors().size(), 2u);
  EXPECT_EQ(Record(recorded_errors()[0]).genCode.number(), gen::kUnknownField);
  EXPECT_EQ(Record(recorded_errors()[1]).genCode.number(), gen::kUnknownAlias);
}

// Every width and number of decimals has its own text of zero: a field
// holding it is left alone, any other spelling of zero is rewritten.
TEST_F(FieldAccess, ZeroIsWrittenOnlyWhereTheFieldDoesNotHoldItsTextOfZero) {
  const std::vector<program_test::Field> fields = {{"N1", 'N', 1},      {"N3", 'N', 3},      {"N8", 'N', 8, 2},
                                                   {"N12", 'N', 12, 2}, {"N20", 'N', 20, 5}, {"F9", 'F', 9, 3}};
  const std::string canonical = TableImage(0x03, fields, {{false, {"0", "0", "0.00", "0.00", "0.00000", "0.000"}}});
  const std::string spelled_otherwise =
      TableImage(0x03, fields, {{false, {" ", "-0", ".00", "0", "-0.00000", "0.00"}}});
  for (const std::string& image : {canonical, spelled_otherwise}) {
    SCOPED_TRACE(image);
    const std::string path = drive_.Put("T.DBF", image);
    ASSERT_TRUE(Open(path));
    for (const auto& field : fields) FieldRef("T", field.name).Put(0);
    AreaRef("T").Eval(DBCLOSEAREA);
    EXPECT_EQ(ReadFile(path), image == canonical ? canonical : StampedToday(canonical));
  }
  EXPECT_TRUE(recorded_errors().empty());
}

// The test for a text of zero already there compares every byte of the
// field, whatever its width: a text that differs from the zero in any one
// byte is rewritten, in fields 1 to 20 wide. Each record differs at another
// place; the field ends the record, so that nothing after it can hide a
// byte compared short.
TEST_F(FieldAccess, ZeroIsWrittenOverATextThatDiffersFromZeroInAnyOneByte) {
  for (uint8_t width = 1; width <= 20; ++width) {
    for (const uint8_t decimals : {uint8_t{0}, uint8_t{2}}) {
      if (decimals + 2 > width && decimals > 0) continue;
      SCOPED_TRACE("N(" + std::to_string(width) + "," + std::to_string(decimals) + ")");
      const std::vector<program_test::Field> fields = {{"NAME", 'C', 3}, {"AMOUNT", 'N', width, decimals}};
      const std::string zero = (std::string(width, ' ') + (decimals == 0 ? "0" : "0." + std::string(decimals, '0')))
                                   .substr(decimals == 0 ? 1 : decimals + 2);
      std::vector<program_test::Row> changed, zeroed;
      for (size_t at = 0; at < width; ++at) {
        std::string text = zero;
        text[at] = text[at] == '9' ? '8' : '9';
        changed.push_back({false, {"ABC", text}});
        zeroed.push_back({false, {"ABC", zero}});
      }
      const std::string path = drive_.Put("T.DBF", TableImage(0x03, fields, changed));
      ASSERT_TRUE(Open(path));
      const FieldRef amount("T", "AMOUNT");
      for (DBGOTOP(); !EOF_().is_true(); DBSKIP()) amount.Put(0);
      AreaRef("T").Eval(DBCLOSEAREA);
      EXPECT_EQ(ReadFile(path), StampedToday(TableImage(0x03, fields, zeroed)));
    }
  }
  EXPECT_TRUE(recorded_errors().empty());
}

// The refusal must come before the check that skips an unchanged zero; otherwise a program would
// learn that the table is read-only just when the value happens to differ.
TEST_F(FieldAccess, ZeroIntoReadOnlyTableIsRefusedEvenWhereItChangesNothing) {
  const std::string image = TableImage(0x03, {{"UNITS", 'N', 5}}, {{false, {"0"}}});
  const std::string path = drive_.Put("T.DBF", image);
  ASSERT_TRUE(Open(path, true));

  FieldRef("T", "UNITS").Put(0);

  ASSERT_EQ(recorded_errors().size(), 1u);
  EXPECT_EQ(Record(recorded_errors()[0]).genCode.number(), gen::kWrite);
  AreaRef("T").Eval(DBCLOSEAREA);
  EXPECT_EQ(ReadFile(path), image);
}

// A field compared to zero answers as the comparison of its value does,
// errors included, whatever byte stands anywhere in its text: in fields
// read a word at a time (one word, two, overlapping or not) and in those
// too narrow or too wide for it, with and without decimals. Each record
// holds a number's text with one byte changed to one of every value, the
// number with blanks before it and filling its field.
TEST_F(FieldAccess, ComparisonWithZeroAnswersAsTheValueForAnyByteAnywhere) {
  struct Shape {
    uint8_t width;
    uint8_t decimals;
    std::vector<std::string> texts;
  };
  const Shape shapes[] = {{8, 0, {"      37", "12345678"}},
                          {12, 2, {"      105.25", "123456789.25"}},
                          {9, 1, {"    100.5", "1234567.5"}},
                          {15, 3, {"         12.345", "12345678901.345"}},
                          {10, 0, {"         0", "1234567890"}},
                          {7, 0, {"     42", "1234567"}},
                          {16, 2, {"           12.50", "1234567890123.50"}}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE("N(" + std::to_string(shape.width) + "," + std::to_string(shape.decimals) + ")");
    std::vector<std::string> texts = {std::string(shape.width, ' '), std::string(shape.width, '*')};
    for (const std::string& number : shape.texts) {
      for (size_t at = 0; at < number.size(); ++at) {
        for (int byte = 0; byte < 256; ++byte) {
          std::string text = number;
          text[at] = static_cast<char>(byte);
          texts.push_back(text);
        }
      }
    }
    std::vector<program_test::Row> rows;
    for (const std::string& text : texts) rows.push_back({false, {text}});
    const std::string path = drive_.Put("T.DBF", TableImage(0x03, {{"UNITS", 'N', shape.width, shape.decimals}}, rows));
    ASSERT_TRUE(Open(path));
    const FieldRef units("T", "UNITS");
    size_t differing = 0;
    for (const std::string& text : texts) {
      const size_t before = recorded_errors().size();
      const bool quick = Condition(Less(units.Get(), 0));
      const size_t quick_errors = recorded_errors().size() - before;
      const bool valued = Condition(Less(Value(units.Get()), Value(0)));
      const size_t valued_errors = recorded_errors().size() - before - quick_errors;
      if (quick != valued || quick_errors != valued_errors) {
        ++differing;
        ADD_FAILURE() << "\"" << text << "\": " << quick << " with " << quick_errors << " errors, the value " << valued
                      << " with " << valued_errors;
      }
      DBSKIP();
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(EOF_().is_true());
    DBCLOSEAREA();
  }
}

// The field still holds 1 afterwards, and the record's first argument is the logical itself, not a
// number made from it.
TEST_F(FieldAccess, LogicalIsRefusedAsAValueThatIsNoNumber) {
  const std::string image = TableImage(0x03, {{"UNITS", 'N', 5}}, {{false, {"1"}}});
  const std::string path = drive_.Put("T.DBF", image);
  ASSERT_TRUE(Open(path));
  const FieldRef units("T", "UNITS");

  units.Put(true);
  EXPECT_TRUE(Condition(Less(units.Get(), 2)));

  ASSERT_EQ(recorded_errors().size(), 1u);
  EXPECT_TRUE(Record(recorded_errors()[0]).args.array()[0].is_true());
}

// The skip goes on past deleted records inside a window and across
// windows alike, and stops at each of them with the setting off.
TEST_F(FieldAccess, SkipPassesOverDeletedRecordsWhereverTheyLie) {
  const std::string path = drive_.Put(
      "D.DBF",
      TableImage(0x03, {{"UNITS", 'N', 3}},
                 {{true, {"1"}}, {false, {"2"}}, {true, {"3"}}, {true, {"4"}}, {false, {"5"}}, {true, {"6"}}}));
  const FieldRef units("T", "UNITS");
  for (const char* window : {"", "4"}) {  // the whole table, one record
    SCOPED_TRACE(window);
    for (const bool hides : {true, false}) {
      SET(setting::kDeleted, hides ? "ON" : "OFF");
      ScopedEnv env;
      if (*window != '\0') env.Set("CORVANE_TABLE_WINDOW_BYTES", window);
      ASSERT_TRUE(Open(path));
      std::string seen;
      for (DBGOTOP(); !Condition(EOF_()); DBSKIP())
        seen += std::to_string(static_cast<int>(Value(units.Get()).number()));
      EXPECT_EQ(seen, hides ? "25" : "123456");
      DBCLOSEAREA();
    }
  }
  EXPECT_TRUE(recorded_errors().empty());
}

// The end test reads the selected area's table: each area its own, an area
// without a table (never used, or closed) at the end.
TEST_F(FieldAccess, EndTestFollowsTheSelectedAreaThroughOpensAndCloses) {
  const std::string one = drive_.Put("E.DBF", TableImage(0x03, {{"UNITS", 'N', 3}}, {{false, {"1"}}}));
  const std::string two = drive_.Put("F.DBF", TableImage(0x03, {{"UNITS", 'N', 3}}, {{false, {"1"}}, {false, {"2"}}}));
  ASSERT_TRUE(DBUSEAREA(true, {}, one, "ONE", false, false).is_true());
  ASSERT_TRUE(DBUSEAREA(true, {}, two, "TWO", false, false).is_true());
  const AreaRef first("ONE"), second("TWO");
  auto at_end = [](const AreaRef& area) { return area.Eval(EOF_).is_true(); };

  EXPECT_FALSE(at_end(first));
  EXPECT_FALSE(at_end(second));
  first.Eval([] { return DBSKIP(); });
  EXPECT_TRUE(at_end(first));
  EXPECT_FALSE(at_end(second));
  EXPECT_TRUE(InArea(7, [] { return EOF_(); }).is_true());
  EXPECT_TRUE(InArea(-1, [] { return EOF_(); }).is_true());

  first.Eval(DBCLOSEAREA);
  EXPECT_TRUE(InArea(1, [] { return EOF_(); }).is_true());
  second.Eval([] { return DBSKIP(); });
  EXPECT_FALSE(at_end(second));
  second.Eval([] { return DBSKIP(); });
  EXPECT_TRUE(at_end(second));
  second.Eval(DBCLOSEAREA);
  EXPECT_TRUE(InArea(2, [] { return EOF_(); }).is_true());
  EXPECT_TRUE(recorded_errors().empty());
}

}  // namespace
}  // namespace corvane
