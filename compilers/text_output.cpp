#include "text_output.h"

#include <unistd.h>

#include <cerrno>

#include "failure.h"
#include "fd_write.h"

namespace ruk {

void FdOutput::write(std::string_view text) {
  if (!write_all(fd_, text))
    fail_errno(errno, "write to descriptor " + std::to_string(fd_),
               fd_ == 1 ? "standard output" : "descriptor " + std::to_string(fd_));
}

}  // namespace ruk
