// The board's database of callers: one SQLite file ("rukanda.db" in the
// data directory unless rukanda.ini names another), shared by every door
// node at once. All of the system's SQL is in this unit.
//
// Per caller (told by the dropfile's user record number and name, the name
// without regard to case): when the last new-files scan was, what was
// downloaded today and in all, what was uploaded in all, how many sessions
// and when the last began. Per file of the areas' directories: its SHA-256,
// kept by path, size and modification time, so that each file is hashed
// once and a changed one anew (an upload's bytes found under any name).
// The schema carries its version in SQLite's user_version (kSchemaVersion);
// opening a file of an older version brings it up to date, one of a newer
// version is refused (an older door never writes a newer board's file).
//
// Many nodes at once: the file is in WAL mode (readers never wait for a
// writer), every change is one short transaction, and a node waits at most
// kBusyWaitMs for another's write before the call fails. Any failure is a
// CallerDatabaseError naming the file and SQLite's reason; the door then
// goes on without the database.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board_config.h"

struct sqlite3;

namespace ruk {

/// A database that cannot be opened, read or written, is corrupt, is of a
/// newer schema, or stayed locked past the wait: what() names the file and
/// the reason ("rukanda.db: database is locked").
class CallerDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Who a caller is: the BBS's user record number (0 where the dropfile
/// gives none) and the name the dropfile gives.
struct CallerKey {
  long user_record = 0;
  std::string name;
};

/// One caller's stored state. Times are seconds since 1970 (UTC).
struct CallerState {
  long id = 0;  // the row's number, as `rukarea callers` shows it
  CallerKey key;
  std::optional<std::int64_t> last_scan;  // the pointer of the new-files scan
  std::optional<std::int64_t> last_call;  // the start of the session before
  std::int64_t sessions = 0;
  // Today's downloads (0 when the last was on another day, by local time).
  std::int64_t day_bytes = 0;
  std::int64_t day_files = 0;
  std::int64_t total_bytes = 0;
  std::int64_t total_files = 0;
};

/// A file of an area's directory as stored: its size and modification
/// time when it was last seen, and its SHA-256 once it was hashed (good
/// while the file still has that size and time).
struct StoredFile {
  std::string directory;  // the area's directory, as rukanda.ini gives it
  std::string name;       // the file's name in it
  std::int64_t bytes = 0;
  std::int64_t modified_ns = 0;  // nanoseconds since 1970 (st_mtim)
  std::optional<std::array<std::uint8_t, 32>> sha256;
};

/// A caller's uploads in all.
struct UploadTotals {
  std::int64_t files = 0;
  std::int64_t bytes = 0;
};

class CallerDatabase {
 public:
  static constexpr int kSchemaVersion = 2;
  /// How long a call waits for another node's write to finish. A write
  /// takes milliseconds: eight nodes writing together wait far less.
  static constexpr int kBusyWaitMs = 3000;

  /// Opens the database at `path`, created with the current schema when
  /// missing (or brought up to it). With `create` false a missing file is
  /// an error and nothing is created. Throws CallerDatabaseError.
  explicit CallerDatabase(const std::string& path, bool create = true);
  ~CallerDatabase();
  CallerDatabase(const CallerDatabase&) = delete;
  CallerDatabase& operator=(const CallerDatabase&) = delete;

  /// A session of `key` begins at `now`: the state as it was before (the
  /// caller added when new), with sessions and last_call then updated.
  CallerState begin_session(const CallerKey& key, std::int64_t now);

  /// `files` files of `bytes` in all were sent to `key` at `now`: today's
  /// counts (begun anew on a new local day) and the totals grow.
  void add_downloads(const CallerKey& key, std::int64_t files, std::int64_t bytes,
                     std::int64_t now);

  /// Today's downloads of `key` as of `now` ({0, 0} for an unknown caller).
  struct Day {
    std::int64_t files = 0;
    std::int64_t bytes = 0;
  };
  Day today(const CallerKey& key, std::int64_t now);

  /// Moves `key`'s new-files pointer to `when`.
  void set_last_scan(const CallerKey& key, std::int64_t when);

  /// Every caller, by row number, today's counts as of `now`.
  std::vector<CallerState> all_callers(std::int64_t now);

  /// The modification time `directory` had when its files were last
  /// stored whole (replace_directory()); nullopt when never.
  std::optional<std::int64_t> directory_time(const std::string& directory);

  /// `files` (of `directory`, each with its name, size and time) as all
  /// that `directory` holds, in one transaction: a file of the same size
  /// and time as stored keeps its hash, another loses it, and a file no
  /// longer there is forgotten. `modified_ns` is stored as the directory's
  /// time.
  void replace_directory(const std::string& directory, std::int64_t modified_ns,
                         const std::vector<StoredFile>& files);

  /// Every stored file of `bytes` bytes, of any directory: an upload's
  /// bytes can only be those of a file of its own size.
  std::vector<StoredFile> files_of_size(std::int64_t bytes);

  /// Stores `file` (its hash too), replacing what was stored for it.
  void store_file(const StoredFile& file);

  /// `files` files of `bytes` in all came from `key`: the totals grow.
  void add_uploads(const CallerKey& key, std::int64_t files, std::int64_t bytes);

  /// `key`'s uploads in all ({0, 0} for an unknown caller).
  UploadTotals uploads(const CallerKey& key);

  /// Forgets the caller of row `id`; false when there is none.
  bool forget(long id);

  const std::string& path() const { return path_; }

 private:
  [[noreturn]] void fail(const std::string& doing) const;
  void exec(const char* sql);
  void bring_up_to_date();

  std::string path_;
  sqlite3* db_ = nullptr;
};

/// The local calendar day of `t` as "YYYY-MM-DD", which the daily counts
/// are kept by.
std::string local_day(std::int64_t t);

}  // namespace ruk
