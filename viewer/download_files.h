// Which tagged files a caller may download, and where they lie.
//
// A file is sent only when all of these hold:
// - it is still the entry of a record of its area's compiled listing (the
//   listing may have been compiled anew since it was tagged);
// - its area has a directory in rukanda.ini;
// - the entry's name, and the name of the file on disk, hold no "/", no
//   ".." and no control byte;
// - the file lies directly in that directory and is found there by its own
//   name, by the short form that listings give long names or by the one
//   listings written before gave them (short_name.h), without regard to
//   case (the spelling as listed first; two other spellings that both
//   answer are refused as ambiguous);
// - opened from the directory without following a link and without
//   waiting (openat with O_NOFOLLOW and O_NONBLOCK), the open file is a
//   regular file (fstat).
// The file is kept open from the check on: that descriptor is what is
// sent, whatever becomes of the name in the directory afterwards.
// Nothing here opens anything for writing.
#pragma once

#include <string>
#include <variant>

#include "board_config.h"
#include "tags.h"
#include "unique_fd.h"

namespace ruk::viewer {

struct FileToSend {
  TaggedFile tag;
  std::string name;  // the name on disk, which the caller receives it by
  UniqueFd file;     // the file as checked, open for reading: what is sent
  long long bytes = 0;
};

/// The file to send for `tag`, or the reason it is refused, in words for
/// the caller ("FILE.ZIP: not in the area's directory").
std::variant<FileToSend, std::string> check_download(const BoardConfig& config,
                                                     const TaggedFile& tag);

}  // namespace ruk::viewer
