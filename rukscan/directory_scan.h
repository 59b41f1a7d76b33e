// The files of a download directory, as the listing is made of them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace ruk::scan {

struct FoundFile {
  std::string name;  // as on disk
  std::string path;  // the directory's path, "/", the name
  std::uint64_t size = 0;
  std::time_t modified = 0;
  dev_t device = 0;  // which file was looked at: what is read of it must be the same
  ino_t inode = 0;
};

struct FoundDirectory {
  std::string path;
  int fd = -1;  // the directory, open while it is visited; -1 when it cannot be read
  std::vector<FoundFile> files;                // in name order (by byte)
  std::string descript_ion;                    // the bytes of its DESCRIPT.ION, "" when none
  std::string files_bbs;                       // the bytes of its FILES.BBS, "" when none
  std::vector<std::string> passed_over;        // "NAME (why)": hidden, a link, not regular ...
  std::vector<std::string> unprintable_names;  // passed over
  std::vector<std::string> unreadable;  // "path: reason": a subdirectory or a description file
};

/// A file that the scan must not list although it lies in a directory
/// scanned: the listing being written or replaced.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

/// True for the names of the description files (FILE_ID.DIZ, DESC.SDI,
/// DESCRIPT.ION, FILES.BBS, in any case), which are read, never listed.
bool is_description_file_name(std::string_view name);

/// Called once per directory read, with the directory still open (its
/// `fd`), so that its files are opened from it and from nowhere else.
using DirectoryVisit = std::function<void(const FoundDirectory&)>;

/// Visits the regular files of `path` and, with `recursive`, of the
/// directories under it (hidden ones and symbolic links not followed), one
/// FoundDirectory each, `path` first and the others in name order, each
/// under the one above it. Hidden files (a name beginning with "."),
/// description files, symbolic links and anything that is not a regular
/// file, and the files of `skipped`, are passed over; a name with a control
/// code is passed over and noted. The description files are read as
/// open_regular_in() reads (regular_file.h). A `path` that cannot be read
/// is a Failure (path not found, permission denied ...); a directory under
/// it that cannot be read is visited with fd -1, its reason in
/// `unreadable`.
void scan_directories(const std::string& path, bool recursive,
                      const std::vector<FileIdentity>& skipped, const DirectoryVisit& visit);

}  // namespace ruk::scan
