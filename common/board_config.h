// The board's own settings: "rukanda.ini" in the data directory (its name
// matched without regard to case), an INI text read with inih.
//
//   [door]
//   log = /var/log/bbs/downloads.log    ; every download, one line each
//   database = rukanda.db               ; the callers' state (caller_db.h)
//   daily_kilobytes = 10240             ; a caller's downloads a day, in K,
//   daily_files = 20                    ; and in files, where the dropfile
//                                       ; gives no limit (0: none)
//
//   [area 1]
//   files = /srv/bbs/files/games        ; the directory area 1's files are in
//
//   [uploads]
//   area = 1                            ; callers upload into area 1
//                                       ; (its limits: upload_settings.h)
//
// Section and key names are matched without regard to case; blanks around
// names and values are dropped; ";" or "#" at the start of a line and ";"
// after a blank start a comment. Anything else in the file is kept as it is
// when `rukarea files` changes it. An area without a directory can be
// browsed, not downloaded from. A relative directory or log path is taken
// from the data directory.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "upload_settings.h"

namespace ruk {

inline constexpr std::string_view kBoardConfigName = "rukanda.ini";
// The callers' database's name where rukanda.ini names none.
inline constexpr const char* kCallerDatabaseName = "rukanda.db";
// Longer than the settings of every area (32,767 lines of at most 199
// characters and their headings): a longer file is refused unread.
inline constexpr std::size_t kLongestBoardConfig = 16 * 1024 * 1024;

/// A configuration inih could not read, or a value out of its range:
/// what() names the file and the line.
class BoardConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BoardConfig {
  /// Area number -> its file directory, as written.
  std::map<long, std::string> file_directories;
  /// The download log's path; empty when none is set.
  std::string log_file;
  /// The callers' database; kCallerDatabaseName when none is set.
  std::string database_file = kCallerDatabaseName;
  /// The daily download limits for a dropfile that gives none (0: none).
  long daily_kilobytes = 0;
  long daily_files = 0;
  /// The [uploads] section; none when the board takes no uploads.
  std::optional<UploadSettings> uploads;
};

/// The configuration's path in the current directory, found whatever its
/// case; nullopt when there is none.
std::optional<std::string> find_board_config();

/// The settings of `text` (a configuration's content; `name` stands for it
/// in messages). Throws BoardConfigError, naming the line of a value out of
/// its range, or what [uploads] lacks.
BoardConfig parse_board_config(std::string_view name, const std::string& text);

/// The settings of the current directory's configuration; empty when there
/// is none. A file that is not a regular one, or cannot be read, is a
/// numbered Failure; a malformed one a BoardConfigError.
BoardConfig read_board_config();

/// Why `directory` cannot stand as a `files` value, or "" when it can: it
/// must be non-empty, without control bytes, without blanks at either end,
/// without " ;" (which would start a comment), and fit inih's line.
std::string unfit_directory_value(std::string_view directory);

/// `text` with area `area`'s `files` set to `directory`: the key's line is
/// replaced where the section has one, added below the section's heading
/// where it has none, and a new section appended where the text has none.
/// Every other line stays as it was.
std::string with_area_directory(const std::string& text, long area, std::string_view directory);

}  // namespace ruk
