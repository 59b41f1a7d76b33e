/*
 * Turns operating-system errors into numbered Failure exceptions. fail_errno maps the errno value
 * through failure_number_for_errno and throws with the system's own text added, while fail throws
 * with a number the caller has already chosen.
 */
#include "failure.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace ruk {

Failure::Failure(int number, const std::string& what, std::string subject)
    : std::runtime_error(what), number_(number), subject_(std::move(subject)) {}

int failure_number_for_errno(int err) {
  switch (err) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return failure::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return failure::kPermissionDenied;
    case ENOENT:
    case ENOTDIR:
      return failure::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return failure::kTooManyFiles;
    case EIO:
      return failure::kDeviceIoError;
    case ENAMETOOLONG:
      return failure::kBadFileName;
    case EISDIR:
    case ELOOP:
      return failure::kPathFileAccessError;
    case ENXIO:
    case ENODEV:
      return failure::kDeviceUnavailable;
    case ENOMEM:
      return failure::kOutOfMemory;
    case EBADF:
    case EINVAL:
      return failure::kBadFileNameOrNumber;
    // An errno not listed above still gets a number, the same one as EISDIR and ELOOP, so the
    // mapping has no failing case.
    default:
      return failure::kPathFileAccessError;
  }
}

void fail(int number, const std::string& what, const std::string& subject) {
  throw Failure(number, what, subject);
}

void fail_errno(int err, const std::string& what, const std::string& subject) {
  // ENOSPC with "write Dir1a" gives number 61 and a text that starts "write Dir1a: ".
  throw Failure(failure_number_for_errno(err), what + ": " + std::strerror(err), subject);
}

}  // namespace ruk
