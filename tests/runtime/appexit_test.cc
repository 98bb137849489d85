// APPEXIT ends every open area: committed and closed, or rolled back and closed when its commit fails, silently.
#include "startup/appexit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "corvane/error_block.h"
#include "corvane/field_ref.h"
#include "corvane/work_area.h"
#include "file_contents.h"
#include "runtime_fixture.h"
#include "scratch_drive.h"
#include "table_image.h"

namespace corvane {
namespace {

using program_test::ScratchDrive;
using program_test::StampedToday;
using program_test::TableImage;
using test_support::ReadFile;

// Runs APPEXIT once over two open tables, the first of which cannot be committed, and once with
// nothing open. Units builds the starting and the expected images alike, so the checks compare
// whole files. An error block that records is installed before each call and compared by identity
// afterwards.
std::string Units(const char* units) { return TableImage(0x03, {{"UNITS", 'N', 5}}, {{false, {units}}}); }

class Appexit : public test_support::RuntimeTest {};

TEST_F(Appexit, RollsBackAreaWhoseCommitFailsAndCommitsTheOthersSilently) {
  LoadTableEngines();
  ScratchDrive drive;
  const std::string first = drive.Put("FIRST.DBF", Units("-5"));
  const std::string second = drive.Put("SECOND.DBF", Units("-5"));
  // No alias is passed, so each area goes by its file's name, FIRST and SECOND below.
  ASSERT_TRUE(DBUSEAREA(true, {}, first, {}, false, false).is_true());
  ASSERT_TRUE(DBUSEAREA(true, {}, second, {}, false, false).is_true());
  FieldRef("FIRST", "UNITS").Put(0);
  FieldRef("SECOND", "UNITS").Put(0);
  // A directory where the first table's journal must be created: its
  // commit cannot begin.
  std::filesystem::create_directory(first + "-journal");
  // Anything raised would be recorded here, so an empty list at the end proves that the failed
  // commit stayed silent.
  InstallRecordingBlock([](const Value&) { return false; });
  const Value block_at_entry = ERRORBLOCK();
  RecordDialogs();

  aging_reset::APPEXIT({});

  EXPECT_TRUE(recorded_errors().empty());
  EXPECT_TRUE(recorded_dialogs().empty());
  EXPECT_TRUE(ERRORBLOCK().SameAs(block_at_entry));
  EXPECT_TRUE(WORKSPACELIST().array().empty());
  // The rolled back file must lack even today's date stamp, which the committed one carries.
  EXPECT_EQ(ReadFile(first), Units("-5"));
  EXPECT_EQ(ReadFile(second), StampedToday(Units("0")));
}

TEST_F(Appexit, WithoutOpenAreasLeavesErrorBlockInForce) {
  InstallRecordingBlock([](const Value&) { return false; });
  const Value block_at_entry = ERRORBLOCK();

  aging_reset::APPEXIT({});

  EXPECT_TRUE(ERRORBLOCK().SameAs(block_at_entry));
  EXPECT_TRUE(recorded_errors().empty());
}

}  // namespace
}  // namespace corvane
