/*
 * Keeps the callers' counters and the area directories' file records in one SQLite file that
 * several nodes may have open at once. The constructor opens the file and brings its tables up to
 * date before any other method can run. Most methods then prepare a Statement, bind, step and read
 * it, and turn an unexpected result into a CallerDatabaseError. Work that takes several statements
 * runs between BEGIN IMMEDIATE and COMMIT; a single statement is its own transaction. Day counters
 * are stored beside the day they belong to, so they lapse by comparison and need no nightly reset.
 */
#include "caller_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <unordered_set>

namespace ruk {

namespace {

// Version 1: the callers' table. A later version adds its tables in a
// step of its own below (bring_up_to_date), so that a board's file keeps
// what it holds.
constexpr const char* kCreateVersion1 =
    "CREATE TABLE callers ("
    " id INTEGER PRIMARY KEY,"
    " user_record INTEGER NOT NULL,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " last_scan INTEGER,"
    " last_call INTEGER,"
    " sessions INTEGER NOT NULL DEFAULT 0,"
    " day TEXT NOT NULL DEFAULT '',"
    " day_bytes INTEGER NOT NULL DEFAULT 0,"
    " day_files INTEGER NOT NULL DEFAULT 0,"
    " total_bytes INTEGER NOT NULL DEFAULT 0,"
    " total_files INTEGER NOT NULL DEFAULT 0,"
    " UNIQUE (user_record, name));"
    "PRAGMA user_version = 1;";

// Version 2: the files of the areas' directories with their hashes, found
// by size; the directories as they were when their files were stored; and
// each caller's uploads in all.
constexpr const char* kCreateVersion2 =
    "CREATE TABLE area_files ("
    " directory TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " bytes INTEGER NOT NULL,"
    " modified_ns INTEGER NOT NULL,"
    " sha256 BLOB,"
    " PRIMARY KEY (directory, name));"
    "CREATE INDEX area_files_by_size ON area_files (bytes);"
    "CREATE TABLE area_directories ("
    " directory TEXT PRIMARY KEY,"
    " modified_ns INTEGER NOT NULL);"
    "ALTER TABLE callers ADD COLUMN upload_files INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE callers ADD COLUMN upload_bytes INTEGER NOT NULL DEFAULT 0;"
    "PRAGMA user_version = 2;";

// The order is a contract with state_of, which reads these columns by position, 0 to 10. Users
// append their own WHERE or ORDER BY.
constexpr const char* kColumns =
    "SELECT id, user_record, name, last_scan, last_call, sessions, day, day_bytes, day_files,"
    " total_bytes, total_files FROM callers";

// One prepared statement, finalized when it goes.
class Statement {
 public:
  // A failed prepare is not reported here: the binds then do nothing and step() returns the
  // connection's error code, so checking step() alone catches both kinds of failure.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) s_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return s_ != nullptr; }
  Statement& bind(int i, std::int64_t v) {
    if (s_) sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  Statement& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary such as local_day(now)
    // may be passed.
    if (s_) sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind_blob(int i, const std::uint8_t* bytes, std::size_t size) {
    if (s_) sqlite3_bind_blob(s_, i, bytes, static_cast<int>(size), SQLITE_TRANSIENT);
    return *this;
  }
  // Takes parameters 1 and 2, so SQL used with a key must have user_record at ?1 and name at ?2;
  // further values start at ?3.
  Statement& bind(const CallerKey& key) {
    return bind(1, static_cast<std::int64_t>(key.user_record)).bind(2, key.name);
  }
  // Ready to be stepped again with new values.
  void reset() {
    if (s_) sqlite3_reset(s_);
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return s_ ? sqlite3_step(s_) : sqlite3_errcode(db_); }
  std::int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
  std::optional<std::int64_t> maybe(int col) const {
    // The type is asked first because integer() would turn NULL into 0, which is a valid time.
    if (sqlite3_column_type(s_, col) == SQLITE_NULL) return std::nullopt;
    return integer(col);
  }
  // The column's bytes into `out` when it holds exactly that many.
  template <std::size_t N>
  bool blob(int col, std::array<std::uint8_t, N>& out) const {
    // A NULL column counts 0 bytes, so a hash not yet stored returns false here and leaves `out`
    // untouched.
    if (sqlite3_column_bytes(s_, col) != static_cast<int>(N)) return false;
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, col));
    std::copy(p, p + N, out.begin());
    return true;
  }
  std::string text(int col) const {
    // The text is fetched before its byte count, so that the count is that of the UTF-8 form. NULL
    // becomes an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : "";
  }

 private:
  // Borrowed from the CallerDatabase. The statement has to be finalized before that connection is
  // closed, as sqlite3_close refuses while statements remain.
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

CallerState state_of(const Statement& s, const std::string& today) {
  CallerState c;
  c.id = static_cast<long>(s.integer(0));
  c.key.user_record = static_cast<long>(s.integer(1));
  c.key.name = s.text(2);
  c.last_scan = s.maybe(3);
  c.last_call = s.maybe(4);
  c.sessions = s.integer(5);
  // Counters of another day keep CallerState's defaults. A row holding 3 files for 2024-05-01,
  // read on 2024-05-02, shows none of them, though the row itself changes only at the next
  // add_downloads.
  if (s.text(6) == today) {
    c.day_bytes = s.integer(7);
    c.day_files = s.integer(8);
  }
  c.total_bytes = s.integer(9);
  c.total_files = s.integer(10);
  return c;
}

}  // namespace

// The day in the machine's own time zone, so the daily counters turn over at local midnight. The
// text is compared for equality with the stored `day`, so a change of format would make stored
// counters look like another day's.
std::string local_day(std::int64_t t) {
  const auto time = static_cast<std::time_t>(t);
  std::tm tm{};
  ::localtime_r(&time, &tm);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &tm);
  return buffer;
}

// Without `create` a missing file is an error rather than a new empty database.
// SQLITE_OPEN_NOFOLLOW also refuses a path that is a symbolic link.
CallerDatabase::CallerDatabase(const std::string& path, bool create) : path_(path) {
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                    SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails. It holds the message, so the
    // text is copied before the close.
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw CallerDatabaseError(path_ + ": cannot open: " + why);
  }
  // Set before bring_up_to_date, whose BEGIN IMMEDIATE may have to wait for another node's write
  // lock.
  sqlite3_busy_timeout(db_, kBusyWaitMs);
  sqlite3_extended_result_codes(db_, 1);
  try {
    // SQLite may open a write-protected file read-only although read-write was asked for, so this
    // is tested here rather than found at the first write.
    if (sqlite3_db_readonly(db_, "main") == 1)
      throw CallerDatabaseError(path_ + ": the file cannot be written");
    bring_up_to_date();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed here. Statements inside bring_up_to_date are already finalized by the unwinding.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

CallerDatabase::~CallerDatabase() {
  sqlite3_close(db_);
}

// The message is that of the connection's latest call, so this must come before any further SQLite
// call. Code that rolls back first copies the message for the same reason.
void CallerDatabase::fail(const std::string& doing) const {
  throw CallerDatabaseError(path_ + ": cannot " + doing + ": " + sqlite3_errmsg(db_));
}

void CallerDatabase::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail("write");
}

void CallerDatabase::bring_up_to_date() {
  // WAL first, outside any transaction: the mode stays with the file.
  // SQLite answers a node switching a new file to WAL while another holds
  // it with "locked" at once, without its busy wait (which could deadlock
  // there): the switch is tried again within the same bound.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs);
  for (;;) {
    Statement wal(db_, "PRAGMA journal_mode = WAL");
    const int rc = wal.step();
    if (rc == SQLITE_ROW && wal.text(0) == "wal") break;
    if (rc == SQLITE_ROW) throw CallerDatabaseError(path_ + ": cannot be put in WAL mode");
    // Extended codes are on, so a busy answer may carry more bits: 261 (SQLITE_BUSY_RECOVERY) &
    // 0xFF is 5, SQLITE_BUSY.
    if ((rc & 0xFF) != SQLITE_BUSY /* the primary code */ ||
        std::chrono::steady_clock::now() >= until)
      fail("read");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  exec("PRAGMA synchronous = NORMAL");
  // Under a write lock: nodes that open a new file at once create it once.
  exec("BEGIN IMMEDIATE");
  Statement version(db_, "PRAGMA user_version");
  if (version.step() != SQLITE_ROW) {
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw CallerDatabaseError(path_ + ": cannot read: " + why);
  }
  // A new file reports 0, SQLite's default for user_version.
  const std::int64_t v = version.integer(0);
  // A file written by a newer schema is left as it is, since its tables may mean something this
  // code does not know.
  if (v > kSchemaVersion) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw CallerDatabaseError(path_ + ": schema version " + std::to_string(v) +
                              " is newer than this program's " + std::to_string(kSchemaVersion));
  }
  // The steps run in order from the file's version: 0 takes both, 1 only the second, 2 neither.
  // Each script sets user_version inside the transaction, so a rollback undoes tables and version
  // together and the next opening starts from the same point.
  if ((v < 1 && sqlite3_exec(db_, kCreateVersion1, nullptr, nullptr, nullptr) != SQLITE_OK) ||
      (v < 2 && sqlite3_exec(db_, kCreateVersion2, nullptr, nullptr, nullptr) != SQLITE_OK)) {
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw CallerDatabaseError(path_ + ": cannot create the tables: " + why);
  }
  exec("COMMIT");
}

// Returns the caller as they were before this session: a first-time caller gets sessions 0 and no
// last_call, while the row already says 1 and `now`. The write lock is taken first, so no other
// node can change the row between the read and the update.
CallerState CallerDatabase::begin_session(const CallerKey& key, std::int64_t now) {
  exec("BEGIN IMMEDIATE");
  const auto give_up = [&](const std::string& doing) {
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw CallerDatabaseError(path_ + ": cannot " + doing + ": " + why);
  };
  {
    // Makes sure a row exists for the read below. The name column is NOCASE, so "Bob" and "BOB"
    // with the same user_record meet in one row, as far as ASCII letters go.
    Statement add(db_,
                  "INSERT INTO callers (user_record, name) VALUES (?1, ?2)"
                  " ON CONFLICT (user_record, name) DO NOTHING");
    if (add.bind(key).step() != SQLITE_DONE) give_up("write");
  }
  CallerState state;
  {
    Statement read(db_, (std::string(kColumns) + " WHERE user_record = ?1 AND name = ?2").c_str());
    if (read.bind(key).step() != SQLITE_ROW) give_up("read");
    state = state_of(read, local_day(now));
  }
  {
    Statement update(db_,
                     "UPDATE callers SET sessions = sessions + 1, last_call = ?1 WHERE id = ?2");
    if (update.bind(1, now).bind(2, state.id).step() != SQLITE_DONE) give_up("write");
  }
  exec("COMMIT");
  return state;
}

// Adds to the day's and the overall counters, creating the caller if needed. With 3 files today
// and 10 in all, adding 2 gives 5 and 12; if the stored day is an earlier one, it gives 2 and 12.
// The CASE tests see the old `day`, because SQL evaluates an UPDATE's expressions on the row as it
// was.
void CallerDatabase::add_downloads(const CallerKey& key, std::int64_t files, std::int64_t bytes,
                                   std::int64_t now) {
  // One statement, so one transaction: two nodes of one caller both count.
  Statement s(db_,
              "INSERT INTO callers (user_record, name, day, day_bytes, day_files, total_bytes,"
              " total_files) VALUES (?1, ?2, ?3, ?4, ?5, ?4, ?5)"
              " ON CONFLICT (user_record, name) DO UPDATE SET"
              " day_bytes = CASE WHEN day = excluded.day THEN day_bytes + excluded.day_bytes"
              " ELSE excluded.day_bytes END,"
              " day_files = CASE WHEN day = excluded.day THEN day_files + excluded.day_files"
              " ELSE excluded.day_files END,"
              " day = excluded.day,"
              " total_bytes = total_bytes + excluded.day_bytes,"
              " total_files = total_files + excluded.day_files");
  // Bytes go to ?4 and files to ?5, the reverse of the argument order. Each feeds both its day and
  // its total column.
  if (s.bind(key).bind(3, local_day(now)).bind(4, bytes).bind(5, files).step() != SQLITE_DONE)
    fail("write");
}

CallerDatabase::Day CallerDatabase::today(const CallerKey& key, std::int64_t now) {
  Statement s(db_, (std::string(kColumns) + " WHERE user_record = ?1 AND name = ?2").c_str());
  const int rc = s.bind(key).step();
  // A caller without a row has downloaded nothing; reading does not create one.
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) fail("read");
  const CallerState c = state_of(s, local_day(now));
  return {c.day_files, c.day_bytes};
}

// Creates the row when the caller has none; on an existing row only last_scan changes.
void CallerDatabase::set_last_scan(const CallerKey& key, std::int64_t when) {
  Statement s(db_,
              "INSERT INTO callers (user_record, name, last_scan) VALUES (?1, ?2, ?3)"
              " ON CONFLICT (user_record, name) DO UPDATE SET last_scan = excluded.last_scan");
  if (s.bind(key).bind(3, when).step() != SQLITE_DONE) fail("write");
}

std::vector<CallerState> CallerDatabase::all_callers(std::int64_t now) {
  Statement s(db_, (std::string(kColumns) + " ORDER BY id").c_str());
  // Taken once, so that all rows are measured against the same day even if midnight passes during
  // the loop.
  const std::string today = local_day(now);
  std::vector<CallerState> out;
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) out.push_back(state_of(s, today));
  // The loop ends on errors too; only SQLITE_DONE means the list is complete.
  if (rc != SQLITE_DONE) fail("read");
  return out;
}

std::optional<std::int64_t> CallerDatabase::directory_time(const std::string& directory) {
  Statement s(db_, "SELECT modified_ns FROM area_directories WHERE directory = ?1");
  const int rc = s.bind(1, directory).step();
  // No time was ever stored for this directory, which is different from a stored time of 0.
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) fail("read");
  return s.integer(0);
}

// Makes the stored list of one directory equal to `files`, in one transaction, so other nodes see
// the old list or the new one. The directory comes from the argument; the entries' own `directory`
// is not read.
void CallerDatabase::replace_directory(const std::string& directory, std::int64_t modified_ns,
                                       const std::vector<StoredFile>& files) {
  exec("BEGIN IMMEDIATE");
  const auto give_up = [&] {
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw CallerDatabaseError(path_ + ": cannot write: " + why);
  };
  // The names stored before: those not seen now are gone from it.
  std::unordered_set<std::string> gone;
  {
    Statement before(db_, "SELECT name FROM area_files WHERE directory = ?1");
    before.bind(1, directory);
    int rc;
    while ((rc = before.step()) == SQLITE_ROW) gone.insert(before.text(0));
    if (rc != SQLITE_DONE) give_up();
  }
  // A known hash survives only while size and time are both unchanged. The CASE has no ELSE, so a
  // file whose time moved gets NULL and has to be hashed again.
  Statement seen(
      db_,
      "INSERT INTO area_files (directory, name, bytes, modified_ns) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT (directory, name) DO UPDATE SET"
      " sha256 = CASE WHEN bytes = excluded.bytes AND modified_ns = excluded.modified_ns"
      " THEN sha256 END,"
      " bytes = excluded.bytes, modified_ns = excluded.modified_ns");
  for (const StoredFile& f : files) {
    if (seen.bind(1, directory).bind(2, f.name).bind(3, f.bytes).bind(4, f.modified_ns).step() !=
        SQLITE_DONE)
      give_up();
    // A stepped statement refuses new bindings until it is reset.
    seen.reset();
    // What remains in `gone` after the loop is stored but no longer listed, and is deleted below.
    gone.erase(f.name);
  }
  Statement forget(db_, "DELETE FROM area_files WHERE directory = ?1 AND name = ?2");
  for (const std::string& name : gone) {
    if (forget.bind(1, directory).bind(2, name).step() != SQLITE_DONE) give_up();
    forget.reset();
  }
  {
    // Stored in the same transaction as the files, so a directory's time cannot stand beside a
    // list that failed to be written.
    Statement time(db_,
                   "INSERT INTO area_directories (directory, modified_ns) VALUES (?1, ?2)"
                   " ON CONFLICT (directory) DO UPDATE SET modified_ns = excluded.modified_ns");
    if (time.bind(1, directory).bind(2, modified_ns).step() != SQLITE_DONE) give_up();
  }
  exec("COMMIT");
}

// Finds candidates for a content comparison through the index on bytes: files of different sizes
// cannot be equal, so only these need their hashes looked at.
std::vector<StoredFile> CallerDatabase::files_of_size(std::int64_t bytes) {
  Statement s(db_, "SELECT directory, name, modified_ns, sha256 FROM area_files WHERE bytes = ?1");
  s.bind(1, bytes);
  std::vector<StoredFile> out;
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    StoredFile f;
    f.directory = s.text(0);
    f.name = s.text(1);
    f.bytes = bytes;
    f.modified_ns = s.integer(2);
    std::array<std::uint8_t, 32> hash;
    if (s.blob(3, hash)) f.sha256 = hash;  // else hashed when needed
    out.push_back(std::move(f));
  }
  if (rc != SQLITE_DONE) fail("read");
  return out;
}

void CallerDatabase::store_file(const StoredFile& file) {
  Statement s(db_,
              "INSERT INTO area_files (directory, name, bytes, modified_ns, sha256)"
              " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (directory, name) DO UPDATE SET"
              " bytes = excluded.bytes, modified_ns = excluded.modified_ns,"
              " sha256 = excluded.sha256");
  s.bind(1, file.directory).bind(2, file.name).bind(3, file.bytes).bind(4, file.modified_ns);
  // Without a hash ?5 stays unbound, which SQLite reads as NULL, so storing such a file also
  // clears a hash kept earlier.
  if (file.sha256) s.bind_blob(5, file.sha256->data(), file.sha256->size());
  if (s.step() != SQLITE_DONE) fail("write");
}

// Adds inside the statement itself rather than reading and writing back, so uploads finishing on
// two nodes both count.
void CallerDatabase::add_uploads(const CallerKey& key, std::int64_t files, std::int64_t bytes) {
  Statement s(db_,
              "INSERT INTO callers (user_record, name, upload_files, upload_bytes)"
              " VALUES (?1, ?2, ?3, ?4) ON CONFLICT (user_record, name) DO UPDATE SET"
              " upload_files = upload_files + excluded.upload_files,"
              " upload_bytes = upload_bytes + excluded.upload_bytes");
  if (s.bind(key).bind(3, files).bind(4, bytes).step() != SQLITE_DONE) fail("write");
}

UploadTotals CallerDatabase::uploads(const CallerKey& key) {
  Statement s(
      db_, "SELECT upload_files, upload_bytes FROM callers WHERE user_record = ?1 AND name = ?2");
  const int rc = s.bind(key).step();
  // A caller with no row has uploaded nothing.
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) fail("read");
  return {s.integer(0), s.integer(1)};
}

bool CallerDatabase::forget(long id) {
  Statement s(db_, "DELETE FROM callers WHERE id = ?1");
  if (s.bind(1, static_cast<std::int64_t>(id)).step() != SQLITE_DONE) fail("write");
  // Tells whether there was such a caller: deleting an unknown id succeeds but changes 0 rows. An
  // id can be given out again, since the table has no AUTOINCREMENT: forget 7 while it is the
  // highest, and the next new caller becomes 7.
  return sqlite3_changes(db_) > 0;
}

}  // namespace ruk
