// The POSIX half of the platform codes: the texts of the codes, and the
// errnos that only this system has.
#include "failures/platform_codes.h"

#include <cerrno>
#include <cstring>

#include "corvane/error_codes.h"

namespace corvane {

// Covers what the shared errno table leaves to this system, and gives each platform code its
// English text. An errno that PlatformCode does not list ends here: EDQUOT becomes 112, as ENOSPC
// does there, so a used-up quota reads as a full disk. The others become kDeviceNotFunctioning,
// the code for which DescriptionWithCause appends CauseText.
int PlatformCodeOfSystemErrno(int err) { return err == EDQUOT ? 112 : oscode::kDeviceNotFunctioning; }

// The texts end without a line break, so callers can append to them. A code that PlatformCode
// newly returns needs a case here, or its text is empty.
std::string PlatformText(int code) {
  switch (code) {
    case oscode::kFileNotFound:
      return "The system cannot find the file specified.";
    case oscode::kPathNotFound:
      return "The system cannot find the path specified.";
    case 4:
      return "The system cannot open the file.";
    case oscode::kAccessDenied:
      return "Access is denied.";
    case 6:
      return "The handle is invalid.";
    case 8:
      return "Not enough memory resources are available to process this command.";
    case oscode::kInvalidData:
      return "The data is invalid.";
    case 19:
      return "The media is write protected.";
    case 29:
      return "The system cannot write to the specified device.";
    case 30:
      return "The system cannot read from the specified device.";
    case oscode::kDeviceNotFunctioning:
      return "A device attached to the system is not functioning.";
    case oscode::kSharingViolation:
      return "The process cannot access the file because it is being used by another process.";
    case oscode::kLockViolation:
      return "The process cannot access the file because another process has locked a portion of "
             "the file.";
    case 80:
      return "The file exists.";
    case oscode::kInvalidParameter:
      return "The parameter is incorrect.";
    case 112:
      return "There is not enough space on the disk.";
    case 206:
      return "The filename or extension is too long.";
    default:
      return "";
  }
}

// The string copies the text at once, because a later strerror call may overwrite the buffer.
std::string CauseText(int err) { return std::strerror(err); }

}  // namespace corvane
