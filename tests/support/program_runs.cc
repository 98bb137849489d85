// The end-to-end tests' drives, runs and table checks.
#include "program_runs.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "dbf/table.h"

namespace errors_test {

using namespace test_support;

std::string MakeDrive(const ScratchDir& dir) {
  const std::string drive = dir.File("drive");
  std::filesystem::create_directories(drive + "/Quor/Data");
  return drive;
}

ProgramPlaces::ProgramPlaces() { std::filesystem::create_directory(work_); }

ChildRequest ProgramPlaces::ProgramRequest(const std::string& console,
                                           std::map<std::string, std::string> environment) const {
  // Set after the caller's variables, so these two win over entries of the same name.
  environment["CORVANE_DRIVE_C"] = drive_;
  environment["CORVANE_CONSOLE"] = console;
  return {.argv = {AGING_RESET_PATH}, .directory = work_, .environment = std::move(environment)};
}

// The directories are those MakeDrive creates, so the two must change together.
std::string TablePath(const std::string& drive) { return drive + "/Quor/Data/VIDF06.DBF"; }

::testing::AssertionResult PlaceSampleTable(const std::string& drive) {
  ChildRequest request;
  request.argv = {MAKE_SAMPLE_TABLE_PATH, drive};
  const ChildResult result = RunChild(request);
  if (result.exit_code != 0) return ::testing::AssertionFailure() << "make-sample-table: " << result.err;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TableIsReset(const std::string& drive) {
  using corvane::dbf::Table;
  std::unique_ptr<Table> table;
  const corvane::dbf::Status opened = Table::Open(TablePath(drive), Table::Access::kReadOnly, &table);
  if (!opened.ok()) return ::testing::AssertionFailure() << opened.message;
  const char* const kAging[] = {"CURRENT", "THIRTY", "SIXTY", "NINETY", "ONE_TWENT"};
  // Records are numbered from 1. A table without records passes, so this alone does not show that
  // there was anything to reset.
  for (uint32_t n = 1; n <= table->record_count(); ++n) {
    if (!table->GoTo(n).ok()) return ::testing::AssertionFailure() << "record " << n << " cannot be read";
    // Deleted records are passed over, whatever their columns hold.
    if (table->IsDeleted()) continue;
    double units = 0;
    if (!table->GetNumber(table->FindField("UNITS"), &units).ok() || units < 0) {
      return ::testing::AssertionFailure() << "record " << n << " has UNITS " << units;
    }
    for (const char* column : kAging) {
      double value = 0;
      if (!table->GetNumber(table->FindField(column), &value).ok() || value != 0) {
        return ::testing::AssertionFailure() << "record " << n << " has " << column << " " << value;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Opened for writing because a write lock needs it, and closed on exec so that a program the test
// starts does not inherit the descriptor and keep the lock alive.
HeldTable::HeldTable(const std::string& drive) : fd_(::open(TablePath(drive).c_str(), O_RDWR | O_CLOEXEC)) {
  // The zeroed length makes the lock run from the start to the end of the file, however far it
  // grows, and an OFD lock needs the zeroed `l_pid`.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // An OFD lock belongs to this open file, not to the process, so closing another descriptor of
  // the table does not drop it. The call does not wait: if another holds a conflicting lock,
  // `held_` is false.
  held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

HeldTable::~HeldTable() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace errors_test
