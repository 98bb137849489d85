// The error contract: what the error block's answer does to the failing operation, and the records it gets.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "corvane/error_block.h"
#include "corvane/error_codes.h"
#include "corvane/error_record.h"
#include "corvane/operators.h"
#include "corvane/work_area.h"
#include "runtime_fixture.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace corvane {
namespace {

using program_test::ScratchDrive;
using program_test::TableImage;
using test_support::PrintTo;  // found by argument-dependent lookup on the cases here

// Makes operations fail on purpose and checks how the error block's answer steers them: true tries
// again, false takes the default, another value becomes the result, and BREAK leaves for the
// enclosing recovery. Most tests install a block that records what it is given and then read the
// records back through Record. Record casts without a check, so its argument must hold an error
// record. The last tests pin the numeric codes and the access to attributes by name.
ErrorRecord& Record(const Value& value) { return static_cast<ErrorRecord&>(*value.object()); }

const std::string kTable = TableImage(0x03, {{"UNITS", 'N', 5}}, {{false, {"-5"}}});

class ErrorContract : public test_support::RuntimeTest {};

TEST_F(ErrorContract, TrueRetriesOperationThatTheBlockMended) {
  LoadTableEngines();
  ScratchDrive drive;
  const std::string path = drive.root() + "/T.DBF";
  // The block creates the missing file before it answers true, so the second try finds it.
  InstallRecordingBlock([&](const Value&) {
    drive.Put("T.DBF", kTable);
    return true;
  });

  EXPECT_TRUE(DBUSEAREA(true, {}, path, {}, false, false).is_true());

  // One record means that the retry succeeded without calling the block again.
  ASSERT_EQ(recorded_errors().size(), 1u);
  EXPECT_EQ(Record(recorded_errors()[0]).genCode.number(), 21);
  EXPECT_EQ(WORKSPACELIST().array().size(), 1u);
}

// The first failure arrives with tries at 0 and each retry adds one. The block answers true while
// it has seen fewer than three failures, so it sees 0, 1 and 2, and its false then ends the loop.
TEST_F(ErrorContract, EveryRetryCountsAsTryUntilBlockAnswersFalse) {
  LoadTableEngines();
  ScratchDrive drive;
  std::vector<double> tries;
  InstallRecordingBlock([&](const Value& e) {
    tries.push_back(Record(e).tries.number());
    return tries.size() < 3;
  });

  EXPECT_TRUE(DBUSEAREA(true, {}, drive.root() + "/MISSING.DBF", {}, false, false).is_false());

  EXPECT_EQ(tries, (std::vector<double>{0, 1, 2}));
  // A failed open must not leave an empty area behind in the list.
  EXPECT_EQ(WORKSPACELIST().array().size(), 0u);
}

TEST_F(ErrorContract, FalseTakesOperationsDefault) {
  InstallRecordingBlock([](const Value&) { return false; });

  // No table is open, so the skip fails, and its default result is nil.
  EXPECT_TRUE(DBSKIP().is_nil());

  ASSERT_EQ(recorded_errors().size(), 1u);
  EXPECT_EQ(Record(recorded_errors()[0]).genCode.number(), 31);
  EXPECT_TRUE(Record(recorded_errors()[0]).canDefault.is_true());
}

struct ZeroDivision {
  const char* name;
  const char* symbol;
  Value (*op)(const Value&, const Value&);
};

class ZeroDivisor : public test_support::RuntimeTest, public ::testing::WithParamInterface<ZeroDivision> {};

// A number from the block stands in for the quotient, so the calculation goes on with 5 as if the
// operator had returned it.
TEST_P(ZeroDivisor, IsGeneralCode12AndBlocksNumberBecomesResult) {
  InstallRecordingBlock([](const Value&) { return 5; });

  const Value result = GetParam().op(10, 0);

  ASSERT_TRUE(result.is_number());
  EXPECT_EQ(result.number(), 5);
  ASSERT_EQ(recorded_errors().size(), 1u);
  ErrorRecord& e = Record(recorded_errors()[0]);
  EXPECT_EQ(e.genCode.number(), 12);
  EXPECT_EQ(e.operation.string(), GetParam().symbol);
  // The operands are recorded in the order written, so that a handler can show the expression that
  // failed.
  ASSERT_EQ(e.args.array().size(), 2u);
  EXPECT_EQ(e.args.array()[0].number(), 10);
  EXPECT_EQ(e.args.array()[1].number(), 0);
}

INSTANTIATE_TEST_SUITE_P(Operators, ZeroDivisor,
                         ::testing::Values(ZeroDivision{"Divide", "/", Divide}, ZeroDivision{"Modulo", "%", Modulo}),
                         test_support::CaseName());

TEST_F(ErrorContract, MismatchedOperandsGiveCode22WithOperandsRightHandLast) {
  InstallRecordingBlock([](const Value&) { return "substitute"; });

  // The result of a comparison need not be a logical: whatever the block returns is passed on,
  // here a string.
  const Value result = Less("a", 0);

  ASSERT_TRUE(result.is_string());
  EXPECT_EQ(result.string(), "substitute");
  ASSERT_EQ(recorded_errors().size(), 1u);
  ErrorRecord& e = Record(recorded_errors()[0]);
  EXPECT_EQ(e.genCode.number(), 22);
  EXPECT_EQ(e.operation.string(), "<");
  ASSERT_EQ(e.args.array().size(), 2u);
  EXPECT_EQ(e.args.array()[0].string(), "a");
  EXPECT_EQ(e.args.array()[1].number(), 0);
}

// BREAK does not return to the failing operation, so the rest of the protected body is skipped and
// the value passed to it reaches the recovery function.
TEST_F(ErrorContract, BreakInBlockLeavesForProtectedSectionsRecoveryWithRecord) {
  ERRORBLOCK(NewBlock("{|e| Break(e)}", "(B)TEST@0000", [](Args e) -> Value { BREAK(e[0]); }));
  bool body_went_on = false;
  Value recovered;

  ProtectedSection(
      [&] {
        // The flag on the next line would become true if the division returned with any result at
        // all.
        Divide(1, 0);
        body_went_on = true;
      },
      [&](const Value& value) { recovered = value; });

  EXPECT_FALSE(body_went_on);
  ASSERT_TRUE(recovered.is_object());
  EXPECT_EQ(Record(recovered).genCode.number(), 12);
}

// A program that installs its own block keeps the one returned and puts it back later, which works
// only if the very same block comes back and not an equal one.
TEST_F(ErrorContract, ErrorBlockReturnsPreviousOneAndReinstallingItRestoresIt) {
  const Value first = NewBlock("{|e| 1}", "(B)FIRST@0000", [](Args) { return Value(1); });
  const Value second = NewBlock("{|e| 2}", "(B)SECOND@0000", [](Args) { return Value(2); });
  // Called without an argument, ERRORBLOCK answers the block in force and leaves it there.
  const Value runtime_block = ERRORBLOCK();

  EXPECT_TRUE(ERRORBLOCK(first).SameAs(runtime_block));
  EXPECT_TRUE(ERRORBLOCK(second).SameAs(first));
  // The result tells which block ran: 2 for the second, and 1 once the first is back.
  EXPECT_EQ(Divide(1, 0).number(), 2);
  EXPECT_TRUE(ERRORBLOCK(first).SameAs(second));

  EXPECT_TRUE(ERRORBLOCK().SameAs(first));
  EXPECT_EQ(Divide(1, 0).number(), 1);
}

// The constant's name is kept as text so that a failure can say which one moved. Numbers may
// repeat across names: sub::kUnknownAlias and sub::kOutputWrite are both 1002, so a sub code alone
// does not identify a failure.
struct NamedCode {
  const char* name;
  int code;
  int value;
};

// The values programs are written against: they compare an error record's
// attributes with these numbers, and logs show them.
constexpr NamedCode kContractCodes[] = {
    {"gen::kNumericOverflow", gen::kNumericOverflow, 11},
    {"gen::kZeroDivide", gen::kZeroDivide, 12},
    {"gen::kOpen", gen::kOpen, 21},
    {"gen::kTypeMismatch", gen::kTypeMismatch, 22},
    {"gen::kUnknownField", gen::kUnknownField, 23},
    {"gen::kDataWidth", gen::kDataWidth, 24},
    {"gen::kRead", gen::kRead, 25},
    {"gen::kWrite", gen::kWrite, 26},
    {"gen::kCommit", gen::kCommit, 27},
    {"gen::kClose", gen::kClose, 28},
    {"gen::kLock", gen::kLock, 29},
    {"gen::kDataType", gen::kDataType, 30},
    {"gen::kNoTable", gen::kNoTable, 31},
    {"gen::kUnknownAlias", gen::kUnknownAlias, 32},
    {"gen::kCorruptData", gen::kCorruptData, 33},
    {"gen::kBound", gen::kBound, 34},
    {"gen::kNoMember", gen::kNoMember, 35},
    {"gen::kArgument", gen::kArgument, 36},
    {"gen::kCreate", gen::kCreate, 37},
    {"gen::kSharedOpen", gen::kSharedOpen, 71},
    {"gen::kDefaultable", gen::kDefaultable, 78},
    {"sub::kEngineUnavailable", sub::kEngineUnavailable, 1000},
    {"sub::kOpenError", sub::kOpenError, 1001},
    {"sub::kUnknownAlias", sub::kUnknownAlias, 1002},
    {"sub::kOutputWrite", sub::kOutputWrite, 1002},
    {"sub::kUnknownField", sub::kUnknownField, 1003},
    {"sub::kCopyFileCreate", sub::kCopyFileCreate, 1003},
    {"sub::kCopyFileClose", sub::kCopyFileClose, 1004},
    {"sub::kReadError", sub::kReadError, 1010},
    {"sub::kWriteError", sub::kWriteError, 1011},
    {"sub::kCorruption", sub::kCorruption, 1012},
    {"sub::kDataType", sub::kDataType, 1020},
    {"sub::kDataWidth", sub::kDataWidth, 1021},
    {"sub::kNoTable", sub::kNoTable, 1030},
    {"sub::kArrayAccess", sub::kArrayAccess, 1132},
    {"sub::kArrayAssign", sub::kArrayAssign, 1133},
    {"sub::kZeroDivisor", sub::kZeroDivisor, 1340},
    {"sub::kSyntax", sub::kSyntax, 1449},
    {"oscode::kFileNotFound", oscode::kFileNotFound, 2},
    {"oscode::kPathNotFound", oscode::kPathNotFound, 3},
    {"oscode::kAccessDenied", oscode::kAccessDenied, 5},
    {"oscode::kInvalidData", oscode::kInvalidData, 13},
    {"oscode::kDeviceNotFunctioning", oscode::kDeviceNotFunctioning, 31},
    {"oscode::kSharingViolation", oscode::kSharingViolation, 32},
    {"oscode::kLockViolation", oscode::kLockViolation, 33},
    {"oscode::kInvalidParameter", oscode::kInvalidParameter, 87},
    {"severity::kWarning", severity::kWarning, 1},
    {"severity::kError", severity::kError, 2},
    {"severity::kCatastrophic", severity::kCatastrophic, 3},
};

TEST(ErrorCodes, HaveTheValuesProgramsAreWrittenAgainst) {
  // EXPECT_EQ lets the loop run on, so one run lists every code that differs.
  for (const NamedCode& code : kContractCodes) EXPECT_EQ(code.code, code.value) << code.name;
}

TEST_F(ErrorContract, RecordsAreErrorsUnlessTheRaiserSaysOtherwise) { EXPECT_EQ(ErrorRecord().severity.number(), 2); }

TEST_F(ErrorContract, RecordAttributesAreNamedIgnoringLetterCase) {
  ErrorRecord e;
  e.fileName = "VIDF06.DBF";
  e.args = Value::NewArray({"a", 0});

  EXPECT_EQ(e.Get("filename").string(), "VIDF06.DBF");
  EXPECT_EQ(e.Get("FILENAME").string(), "VIDF06.DBF");
  // The attribute read by name is the very array held in the member, not a copy of it.
  EXPECT_TRUE(e.Get("Args").SameAs(e.args));
  // Setting by name writes the same member that C++ code reads directly, so both ways of access
  // always agree.
  e.Set("GENCODE", 21);
  EXPECT_EQ(e.genCode.number(), 21);
}

}  // namespace
}  // namespace corvane
