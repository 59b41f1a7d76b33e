// Reading a file descriptor's bytes at an offset in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ruk {

/// Reads `size` bytes at `offset` of `fd` into `out`, going on after
/// interruptions (EINTR) and short reads; fewer only where the file ends.
/// The count read; a Failure naming `path` when a read fails.
std::size_t read_at(int fd, void* out, std::size_t size, std::uint64_t offset,
                    const std::string& path);

}  // namespace ruk
