// The description an archive carries inside itself: its FILE_ID.DIZ (or
// DESC.SDI), read with libarchive.
//
// The archive is someone else's upload and may be corrupt, truncated,
// encrypted or built to explode: only the description entry's data is
// read, at most kMaxDescriptionBytes of it, and in a compressed stream
// (a .tar.gz) at most kMaxPassedOver bytes of other entries are unpacked on
// the way to it. Whatever goes wrong is an answer, not a failure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "directory_scan.h"

namespace ruk::scan {

inline constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;
inline constexpr long long kMaxPassedOver = 64LL * 1024 * 1024;

/// True for a file name whose extension (after its last full stop, in any
/// case) names an archive kind libarchive reads: zip, 7z, lha, lzh, rar,
/// cab, tar and tar in a compressed stream (tgz, tar.gz, tbz2, txz ...).
/// Only such files are opened.
bool has_archive_extension(std::string_view name);

struct ArchiveDescription {
  enum class Outcome {
    kFound,       // `text` is the description entry's bytes
    kNone,        // a readable archive without one
    kUnreadable,  // corrupt, truncated, encrypted, too large: `problem` says which
  };
  Outcome outcome = Outcome::kNone;
  std::string text;
  std::string problem;  // "truncated archive", "FILE_ID.DIZ is encrypted", ...
};

/// The FILE_ID.DIZ or DESC.SDI at the top of the archive `file` (the first
/// of them met; names in any case, "./" before them allowed). The archive
/// is opened once from its directory `dir_fd` as open_regular_in() opens
/// (regular_file.h: no link followed, no pipe waited on) and read from that
/// descriptor; one that is no longer the file the scan looked at (`file`'s
/// device and inode) is unreadable, so its size and date in the listing
/// are of the file described.
ArchiveDescription read_archive_description(int dir_fd, const FoundFile& file);

}  // namespace ruk::scan
