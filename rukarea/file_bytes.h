// Reading a data file or listing: whole into memory up to a bound, or in
// pieces.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ruk::area {

// The bytes of the regular file `path`; nullopt when nothing of that name
// exists. Anything else of that name (a directory, a device, a pipe) is
// refused, as is a failed read, by a Failure naming the file, and so is a
// file longer than `most` bytes (before it is read).
std::optional<std::string> read_file_bytes(const std::string& path, std::size_t most);

// As read_file_bytes, but a missing file is refused too.
std::string read_existing_file(const std::string& path, std::size_t most);

// Gives the regular file `path` (which must exist) to `take` a piece at a
// time, in order, until its end or until `take` returns true; memory stays
// that of one piece whatever the file's size.
void read_in_pieces(const std::string& path, const std::function<bool(std::string_view)>& take);

}  // namespace ruk::area
