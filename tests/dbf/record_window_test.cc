// The records read ahead of the window: used by the load that asks for
// exactly them, read again by any other, and never used after a failed or
// short read, whose account the load's own read then gives; and the
// buffers they are read into.
#include "dbf/record_window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "fault_env.h"
#include "file_contents.h"
#include "scratch_dir.h"

namespace corvane::dbf {
namespace {

using test_support::FaultEnv;

constexpr uint32_t kHeaderLength = 3;
constexpr uint32_t kRecordLength = 4;
constexpr uint32_t kCapacity = 2;
// A header and five records: "r1.." to "r5..".
const std::string kFile = "hdrr1..r2..r3..r4..r5..";

std::string Records(RecordWindow& window, uint32_t first, uint32_t count) {
  return std::string(window.Record(first), size_t{count} * kRecordLength);
}

class RecordWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::WriteFile(path_, kFile);
    ASSERT_EQ(env_.Open(path_, Env::OpenMode::kReadOnly, &file_), 0);
    bool complete = false;
    ASSERT_EQ(window_.Load(*file_, 0, kCapacity, &complete), 0);
    ASSERT_TRUE(complete);
  }

  test_support::ScratchDir dir_;
  std::string path_ = dir_.File("T");
  FaultEnv env_{{}};
  std::unique_ptr<File> file_;
  RecordWindow window_{kHeaderLength, kRecordLength, kCapacity};
};

TEST_F(RecordWindowTest, TheNextLoadOfTheSameRecordsTakesThemInPlaceOfARead) {
  window_.BeginAhead(2, 2);
  window_.ReadAhead(*file_);
  env_.ChangePlan([](FaultEnv::Plan& plan) { plan.failing_reads = true; });  // a read now would fail: none is made
  ASSERT_TRUE(window_.TakeAhead(2, 2));
  EXPECT_EQ(window_.first(), 2u);
  EXPECT_EQ(window_.size(), 2u);
  EXPECT_FALSE(window_.changed());
  EXPECT_EQ(Records(window_, 2, 2), "r3..r4..");
  EXPECT_FALSE(window_.TakeAhead(2, 2)) << "taken once";
}

TEST_F(RecordWindowTest, OtherRecordsOrAFailedOrShortReadAreNotTaken) {
  struct Case {
    const char* name;
    uint32_t ahead_first, ahead_count;  // read ahead
    bool failing;                       // the read ahead fails
    uint32_t take_first, take_count;    // asked for
  };
  const Case cases[] = {
      {"other records", 2, 2, false, 1, 2},
      {"fewer records", 2, 2, false, 2, 1},
      {"a failed read", 2, 2, true, 2, 2},
      {"past the end of the file", 4, 2, false, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env_.ChangePlan([&](FaultEnv::Plan& plan) { plan.failing_reads = c.failing; });
    window_.BeginAhead(c.ahead_first, c.ahead_count);
    window_.ReadAhead(*file_);
    env_.ChangePlan([](FaultEnv::Plan& plan) { plan.failing_reads = false; });
    EXPECT_FALSE(window_.TakeAhead(c.take_first, c.take_count));
    EXPECT_EQ(Records(window_, 0, kCapacity), "r1..r2..") << "the window is left as it was";
  }
}

TEST_F(RecordWindowTest, ALoadOfTheRecordsBeforeThoseReadAheadLeavesThemToTheNextTake) {
  window_.BeginAhead(2, 2);
  window_.ReadAhead(*file_);
  bool complete = false;
  ASSERT_EQ(window_.Load(*file_, 0, 2, &complete), 0);
  EXPECT_EQ(Records(window_, 0, 2), "r1..r2..");
  ASSERT_TRUE(window_.TakeAhead(2, 2));
  EXPECT_EQ(Records(window_, 2, 2), "r3..r4..");
}

// The changes of a window stay where its write reads them while the walk
// reads ahead twice more; a window left unchanged lends its buffer to the
// next read ahead, so that a walk that changes nothing uses two buffers.
TEST_F(RecordWindowTest, AChangedWindowKeepsItsBufferAnUnchangedOneLendsIt) {
  window_.Record(0)[1] = 'X';
  window_.MarkChanged(0);
  const RecordWindow::Extent changed = window_.ChangedRecords();
  window_.BeginAhead(2, 2);
  window_.ReadAhead(*file_);
  ASSERT_TRUE(window_.TakeAhead(2, 2));
  const char* unchanged_window = window_.Record(2);
  window_.BeginAhead(4, 1);
  window_.ReadAhead(*file_);
  ASSERT_TRUE(window_.TakeAhead(4, 1));
  EXPECT_EQ(std::string(changed.bytes, changed.size), "rX..") << "the changed window's bytes are its own still";
  EXPECT_EQ(Records(window_, 4, 1), "r5..");

  window_.BeginAhead(2, 2);
  window_.ReadAhead(*file_);
  ASSERT_TRUE(window_.TakeAhead(2, 2));
  EXPECT_EQ(window_.Record(2), unchanged_window) << "read into the buffer of the window before last, left unchanged";
  EXPECT_EQ(Records(window_, 2, 2), "r3..r4..");
}

}  // namespace
}  // namespace corvane::dbf
