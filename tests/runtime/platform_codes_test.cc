// errno to platform code for each I/O step, the system's text of each code,
// and the system's own text in the description where the code says little.
#include "failures/platform_codes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "corvane/env.h"
#include "corvane/error_codes.h"
#include "runtime_fixture.h"
#include "tables/table_errors.h"

namespace corvane {
namespace {

TEST(PlatformCodes, ErrnoAndStepGiveCodeAndCodeGivesText) {
  const struct {
    int err;
    IoStep step;
    int code;
    std::string_view text;
  } kCases[] = {
      {0, IoStep::kOpen, 0, ""},
      {ENOENT, IoStep::kOpen, 2, "The system cannot find the file specified."},
      {ENOENT, IoStep::kOpenInPath, 3, "The system cannot find the path specified."},
      {ENOTDIR, IoStep::kOpen, 3, "The system cannot find the path specified."},
      {EMFILE, IoStep::kOpen, 4, "The system cannot open the file."},
      {EACCES, IoStep::kOpen, 5, "Access is denied."},
      {EISDIR, IoStep::kOpen, 5, "Access is denied."},
      {EBADF, IoStep::kWrite, 6, "The handle is invalid."},
      {ENOMEM, IoStep::kRead, 8, "Not enough memory resources are available to process this command."},
      {EROFS, IoStep::kWrite, 19, "The media is write protected."},
      {EIO, IoStep::kWrite, 29, "The system cannot write to the specified device."},
      {EIO, IoStep::kSync, 29, "The system cannot write to the specified device."},
      {EIO, IoStep::kRead, 30, "The system cannot read from the specified device."},
      {EXDEV, IoStep::kClose, 31, "A device attached to the system is not functioning."},
      {EEXIST, IoStep::kOpen, 80, "The file exists."},
      {EINVAL, IoStep::kOpen, 87, "The parameter is incorrect."},
      {ENOSPC, IoStep::kWrite, 112, "There is not enough space on the disk."},
      {EDQUOT, IoStep::kSync, 112, "There is not enough space on the disk."},
      {ENAMETOOLONG, IoStep::kOpen, 206, "The filename or extension is too long."},
      // Held by another: the word an Env uses for a file another program holds.
      {EAGAIN, IoStep::kOpen, 32, "The process cannot access the file because it is being used by another process."},
      // A system code that no errno stands for arrives as itself.
      {EncodeSystemCode(33), IoStep::kOpen, 33,
       "The process cannot access the file because another process has locked a portion of the file."},
      {EncodeSystemCode(29), IoStep::kRead, 29, "The system cannot write to the specified device."},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PlatformCode(c.err, c.step), c.code) << "errno " << c.err;
    EXPECT_EQ(PlatformText(c.code), c.text) << "code " << c.code;
  }
  EXPECT_EQ(PlatformText(oscode::kSharingViolation),
            "The process cannot access the file because it is being used by another process.");
  EXPECT_EQ(PlatformText(oscode::kLockViolation),
            "The process cannot access the file because another process has locked a portion of the file.");
}

class PlatformCodeDescriptions : public test_support::RuntimeTest {};

TEST_F(PlatformCodeDescriptions, Code31AloneCarriesTheSystemsTextInTheDescription) {
  const std::string enxio = std::strerror(ENXIO);
  const struct {
    dbf::Status status;
    int code;
    std::string description;
  } kCases[] = {
      {{dbf::Status::Code::kOpenFailed, ENXIO, "m"}, 31, "Open error: " + enxio},
      {{dbf::Status::Code::kWriteFailed, EXDEV, "m"}, 31, "Write error: " + std::string(std::strerror(EXDEV))},
      {{dbf::Status::Code::kOpenFailed, ENOENT, "m"}, 2, "Open error"},
      {{dbf::Status::Code::kCorrupt, 0, "m"}, 0, "Corruption detected"},
      // A journal that does not fit the table: neither file need be damaged.
      {{dbf::Status::Code::kJournalRefused, 0, "m"}, 0, "Open error"},
      // The lock call's own errno is not the cause the user meets.
      {{dbf::Status::Code::kLocked, EAGAIN, "m"}, oscode::kSharingViolation, "Open error"},
  };
  for (const auto& c : kCases) {
    const auto error = TableError(c.status, "DBFNTX", "DBUSEAREA", "VIDF06.DBF");
    EXPECT_EQ(error->osCode.number(), c.code) << c.description;
    EXPECT_EQ(error->description.string(), c.description);
  }
}

}  // namespace
}  // namespace corvane
