/*
 * Sends text to a descriptor through write_all(); write() adds to try_write() the step that turns
 * a false result into a Failure.
 */
#include "text_output.h"

#include <cerrno>

#include "failure.h"
#include "fd_write.h"

namespace ruk {

void TextOutput::write(std::string_view text) {
  if (!try_write(text)) fail_errno(errno, "write to " + name(), name());
}

bool FdOutput::try_write(std::string_view text) {
  return write_all(fd_, text);
}

std::string FdOutput::name() const {
  return fd_ == 1 ? "standard output" : "descriptor " + std::to_string(fd_);
}

}  // namespace ruk
