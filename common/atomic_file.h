// Replacing a whole file so that a reader sees the old content or the new
// one, never a mix of both.
#pragma once

#include <string>
#include <string_view>

namespace ruk {

// Writes `bytes` to a new temporary file in the directory of `path`, flushes
// it to the disk and renames it over `path` (when `path` is a symbolic link,
// over the file it leads to). The new file keeps the permission bits of the
// file it replaces (and, when root replaces it, its owner and group); a new
// one gets those of a newly created file. On any
// failure the temporary file is removed, the old file stays as it was and a
// Failure says which step failed (create, write, flush, rename).
void replace_file_atomically(const std::string& path, std::string_view bytes);

}  // namespace ruk
