// The [uploads] section of rukanda.ini: which area takes callers' uploads
// and within what limits.
//
//   [uploads]
//   area = 9                      ; the area uploads go into
//   listing = UPLOADS.TXT         ; its listing (rukdor's), which they join
//   max_bytes = 50M               ; the largest file taken (K, M, G: x 1024)
//   max_files = 10                ; the most files of one batch
//   min_free = 100M               ; free space that must stay on the disk
//   check = /usr/local/bin/scan {file} --name {name} --caller {caller}
//   check_seconds = 60            ; the check's time to answer
//   quarantine = /srv/bbs/quarantine
//
// `check` is an argument list, never given to a shell: words are split at
// blanks, a word in double quotes may hold blanks, and the placeholders
// {file}, {name}, {size}, {area} and {caller} stand anywhere in a word. The
// program is named by its full path, so that no search path or data
// directory decides what runs. A board with a check sets a quarantine,
// where the files it refuses or does not answer for are kept.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ruk {

/// What [uploads] sets; the defaults stand for keys it leaves out.
struct UploadSettings {
  // A file of a caller's batch: up to a full disk image of today's callers.
  static constexpr std::int64_t kDefaultMaxBytes = 50 * 1024 * 1024;
  // A batch: as many files as a caller would describe by hand in one go.
  static constexpr long kDefaultMaxFiles = 10;
  // What the board's own writes (listings, logs, the database) still need.
  static constexpr std::int64_t kDefaultMinFree = 100 * 1024 * 1024;
  // A virus scanner over a large archive answers within a minute.
  static constexpr long kDefaultCheckSeconds = 60;

  long area = 0;  // 0: not given
  /// The area's listing, in the layout rukscan writes and rukdor compiles,
  /// as written; each upload is added to it and the area compiled anew.
  std::string listing;
  std::int64_t max_bytes = kDefaultMaxBytes;
  long max_files = kDefaultMaxFiles;
  std::int64_t min_free = kDefaultMinFree;
  /// The check's words, placeholders as written; empty when there is none.
  std::vector<std::string> check;
  long check_seconds = kDefaultCheckSeconds;
  /// The quarantine directory, as written; empty when none is set.
  std::string quarantine;
};

/// Takes `key` = `value` of the [uploads] section into `settings`. False
/// with `error` set ("max_bytes = lots: not a size ...") when the value is
/// refused; an unknown key is the sysop's own and is left alone.
bool take_upload_setting(UploadSettings& settings, std::string_view key, std::string_view value,
                         std::string& error);

/// Why the section as a whole cannot stand, or "" when it can: `area` must
/// be given and have a files directory among `directories`, the listing
/// must be named, and a check needs a quarantine.
std::string unfit_uploads(const UploadSettings& settings,
                          const std::map<long, std::string>& directories);

/// The check's words split as described above; false with `error` set for
/// an unclosed quote, an unknown placeholder or a program named without
/// its full path.
bool split_check_words(std::string_view text, std::vector<std::string>& words, std::string& error);

}  // namespace ruk
