// The SHA-256 of a file's bytes, which tells an upload whose bytes the
// board already holds under any name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ruk::upload {

using Sha256 = std::array<std::uint8_t, 32>;

/// The SHA-256 of what `fd` (an open regular file, read from its current
/// offset to its end) holds; `name` names it in a Failure when a read fails.
Sha256 sha256_of(int fd, const std::string& name);

/// The hash in 64 small hexadecimal digits, as sha256sum prints it.
std::string hex(const Sha256& hash);

}  // namespace ruk::upload
