// The board's database of callers: one SQLite file ("rukanda.db" in the
// data directory unless rukanda.ini names another), shared by every door
// node at once. All of the system's SQL is in this unit.
//
// Per caller (told by the dropfile's user record number and name, the name
// without regard to case): when the last new-files scan was, what was
// downloaded today and in all, how many sessions and when the last began.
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

class CallerDatabase {
 public:
  static constexpr int kSchemaVersion = 1;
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
