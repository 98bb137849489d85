// errno to platform code, and the texts of the codes.
#include "failures/platform_codes.h"

#include <cerrno>
#include <cstring>

#include "corvane/error_codes.h"

namespace corvane {

int PlatformCode(int err, IoStep step) {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return step == IoStep::kOpenInPath ? oscode::kPathNotFound : oscode::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return oscode::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
      return oscode::kAccessDenied;
    case EBADF:
      return 6;
    case ENOMEM:
      return 8;
    case EROFS:
      return 19;
    case EIO:
      return step == IoStep::kRead ? 30 : 29;
    case EEXIST:
      return 80;
    case EINVAL:
      return oscode::kInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 112;
    case ENAMETOOLONG:
      return 206;
    default:
      return oscode::kDeviceNotFunctioning;
  }
}

std::string_view PlatformText(int code) {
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

std::string DescriptionWithCause(std::string_view description, int platform_code, int err) {
  std::string text(description);
  if (platform_code == oscode::kDeviceNotFunctioning && err != 0) text += std::string(": ") + std::strerror(err);
  return text;
}

}  // namespace corvane
