#include "caller_db.h"

#include <sqlite3.h>

#include <ctime>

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

constexpr const char* kColumns =
    "SELECT id, user_record, name, last_scan, last_call, sessions, day, day_bytes, day_files,"
    " total_bytes, total_files FROM callers";

// One prepared statement, finalized when it goes.
class Statement {
 public:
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
    if (s_) sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(const CallerKey& key) {
    return bind(1, static_cast<std::int64_t>(key.user_record)).bind(2, key.name);
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return s_ ? sqlite3_step(s_) : sqlite3_errcode(db_); }
  std::int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
  std::optional<std::int64_t> maybe(int col) const {
    if (sqlite3_column_type(s_, col) == SQLITE_NULL) return std::nullopt;
    return integer(col);
  }
  std::string text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : "";
  }

 private:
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
  if (s.text(6) == today) {
    c.day_bytes = s.integer(7);
    c.day_files = s.integer(8);
  }
  c.total_bytes = s.integer(9);
  c.total_files = s.integer(10);
  return c;
}

}  // namespace

std::string local_day(std::int64_t t) {
  const auto time = static_cast<std::time_t>(t);
  std::tm tm{};
  ::localtime_r(&time, &tm);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &tm);
  return buffer;
}

CallerDatabase::CallerDatabase(const std::string& path, bool create) : path_(path) {
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                    SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw CallerDatabaseError(path_ + ": cannot open: " + why);
  }
  sqlite3_busy_timeout(db_, kBusyWaitMs);
  sqlite3_extended_result_codes(db_, 1);
  try {
    if (sqlite3_db_readonly(db_, "main") == 1)
      throw CallerDatabaseError(path_ + ": the file cannot be written");
    bring_up_to_date();
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

CallerDatabase::~CallerDatabase() {
  sqlite3_close(db_);
}

void CallerDatabase::fail(const std::string& doing) const {
  throw CallerDatabaseError(path_ + ": cannot " + doing + ": " + sqlite3_errmsg(db_));
}

void CallerDatabase::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail("write");
}

void CallerDatabase::bring_up_to_date() {
  // WAL first, outside any transaction: the mode stays with the file.
  {
    Statement wal(db_, "PRAGMA journal_mode = WAL");
    if (wal.step() != SQLITE_ROW) fail("read");
    if (wal.text(0) != "wal") throw CallerDatabaseError(path_ + ": cannot be put in WAL mode");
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
  const std::int64_t v = version.integer(0);
  if (v > kSchemaVersion) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw CallerDatabaseError(path_ + ": schema version " + std::to_string(v) +
                              " is newer than this program's " + std::to_string(kSchemaVersion));
  }
  if (v < 1 && sqlite3_exec(db_, kCreateVersion1, nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw CallerDatabaseError(path_ + ": cannot create the tables: " + why);
  }
  exec("COMMIT");
}

CallerState CallerDatabase::begin_session(const CallerKey& key, std::int64_t now) {
  exec("BEGIN IMMEDIATE");
  const auto give_up = [&](const std::string& doing) {
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw CallerDatabaseError(path_ + ": cannot " + doing + ": " + why);
  };
  {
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
  if (s.bind(key).bind(3, local_day(now)).bind(4, bytes).bind(5, files).step() != SQLITE_DONE)
    fail("write");
}

CallerDatabase::Day CallerDatabase::today(const CallerKey& key, std::int64_t now) {
  Statement s(db_, (std::string(kColumns) + " WHERE user_record = ?1 AND name = ?2").c_str());
  const int rc = s.bind(key).step();
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) fail("read");
  const CallerState c = state_of(s, local_day(now));
  return {c.day_files, c.day_bytes};
}

void CallerDatabase::set_last_scan(const CallerKey& key, std::int64_t when) {
  Statement s(db_,
              "INSERT INTO callers (user_record, name, last_scan) VALUES (?1, ?2, ?3)"
              " ON CONFLICT (user_record, name) DO UPDATE SET last_scan = excluded.last_scan");
  if (s.bind(key).bind(3, when).step() != SQLITE_DONE) fail("write");
}

std::vector<CallerState> CallerDatabase::all_callers(std::int64_t now) {
  Statement s(db_, (std::string(kColumns) + " ORDER BY id").c_str());
  const std::string today = local_day(now);
  std::vector<CallerState> out;
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) out.push_back(state_of(s, today));
  if (rc != SQLITE_DONE) fail("read");
  return out;
}

bool CallerDatabase::forget(long id) {
  Statement s(db_, "DELETE FROM callers WHERE id = ?1");
  if (s.bind(1, static_cast<std::int64_t>(id)).step() != SQLITE_DONE) fail("write");
  return sqlite3_changes(db_) > 0;
}

}  // namespace ruk
