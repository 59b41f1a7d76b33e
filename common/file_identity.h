// Which file a descriptor holds, as far as a later look can tell it apart
// from any other: the device and inode, the length and the modification time
// to the nanosecond.
//
// A compiled listing is replaced by a rename, which keeps the new file's
// inode, length and time, so the identity taken of a compiler's finished
// file before the rename is the identity a reader's fstat sees after it.
// Two compiles of one area in a row can be given the inode the first one
// freed, within the file system's clock step, with the same length: a file
// that must match a listing also checks what it holds (full_data.h).
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace ruk {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t mtime_seconds = 0;
  std::uint32_t mtime_nanoseconds = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// The identity of the file `st` (from fstat of its descriptor) describes.
inline FileIdentity identity_of(const struct stat& st) {
  FileIdentity id;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::uint64_t>(st.st_size);
  id.mtime_seconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  id.mtime_nanoseconds = static_cast<std::uint32_t>(st.st_mtim.tv_nsec);
  return id;
}

}  // namespace ruk
