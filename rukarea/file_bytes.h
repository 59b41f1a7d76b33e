// Reading a whole data file or listing into memory.
#pragma once

#include <optional>
#include <string>

namespace ruk::area {

// The bytes of the regular file `path`; nullopt when nothing of that name
// exists. Anything else of that name (a directory, a device, a pipe) is
// refused, as is a failed read, by a Failure naming the file.
std::optional<std::string> read_file_bytes(const std::string& path);

// As read_file_bytes, but a missing file is refused too.
std::string read_existing_file(const std::string& path);

}  // namespace ruk::area
