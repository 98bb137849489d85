// errno to platform code, and the description of a failure with its cause.
#include "failures/platform_codes.h"

#include <cerrno>

#include "corvane/env.h"
#include "corvane/error_codes.h"

namespace corvane {

int PlatformCode(int err, IoStep step) {
  // The Env's word for a system code that no errno stands for: the code itself.
  if (IsSystemCode(err)) return SystemCodeOf(err);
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
    case EAGAIN:
      return oscode::kSharingViolation;
    case EEXIST:
      return 80;
    case EINVAL:
      return oscode::kInvalidParameter;
    case ENOSPC:
    case EFBIG:
      return 112;
    case ENAMETOOLONG:
      return 206;
    default:
      return PlatformCodeOfSystemErrno(err);
  }
}

std::string DescriptionWithCause(std::string_view description, int platform_code, int err) {
  std::string text(description);
  if (platform_code == oscode::kDeviceNotFunctioning && err != 0) text += ": " + CauseText(err);
  return text;
}

}  // namespace corvane
