// Writing to a file descriptor in full.
#pragma once

#include <string_view>

namespace ruk {

// Writes every byte of `bytes` to `fd`, going on after interruptions
// (EINTR), short writes and a descriptor another program made non-blocking
// (EAGAIN: waits until it takes more). False when the descriptor refuses
// it, errno telling why (EIO for a write that took nothing).
bool write_all(int fd, std::string_view bytes);

/// Writes a program's answer (its help or version text) to standard output;
/// when that fails, says "<program>: write error: <reason>" on standard
/// error and returns false, so that the status is never the only sign.
bool write_answer(std::string_view program, std::string_view text);

}  // namespace ruk
