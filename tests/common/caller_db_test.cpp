// The callers' database on real SQLite files in a scratch directory: what
// a session reads and writes, days, many writers at once, and the files it
// refuses (corrupt, newer, locked past the wait, unwritable).
#include "caller_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "temp_dir.h"
#include "test_files.h"

namespace {

using ruk::CallerDatabase;
using ruk::CallerDatabaseError;
using ruk::CallerKey;

// Noon on a day, and the next day, by local time.
std::int64_t noon(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

const CallerKey kAnn{7, "Ann Caller"};

TEST(CallerDatabase, KeepsEachCallersStateAcrossSessions) {
  ruk::testing::TempDir dir;
  const std::int64_t day1 = noon(2026, 12, 24), day2 = noon(2026, 12, 25);
  {
    CallerDatabase db(ruk::kCallerDatabaseName);
    const ruk::CallerState first = db.begin_session(kAnn, day1);
    EXPECT_EQ(first.sessions, 0);
    EXPECT_FALSE(first.last_scan.has_value());
    EXPECT_FALSE(first.last_call.has_value());
    db.add_downloads(kAnn, 2, 5000, day1);
    db.add_downloads(kAnn, 1, 1000, day1 + 60);
    db.set_last_scan(kAnn, day1);
    // Another caller of the same name under another record, and the same
    // caller's name in another case.
    db.add_downloads({8, "Ann Caller"}, 1, 1, day1);
    EXPECT_EQ(db.today({7, "ANN CALLER"}, day1).files, 3);
  }
  CallerDatabase db(ruk::kCallerDatabaseName);  // opened anew: all kept
  const ruk::CallerState again = db.begin_session(kAnn, day1 + 3600);
  EXPECT_EQ(again.sessions, 1);
  EXPECT_EQ(again.last_call, day1);
  EXPECT_EQ(again.last_scan, day1);
  EXPECT_EQ(again.day_files, 3);
  EXPECT_EQ(again.day_bytes, 6000);
  // The next day the daily counts begin anew, the totals go on.
  EXPECT_EQ(db.today(kAnn, day2).files, 0);
  db.add_downloads(kAnn, 1, 10, day2);
  const auto all = db.all_callers(day2);
  ASSERT_EQ(all.size(), 2U);
  EXPECT_EQ(all[0].key.name, "Ann Caller");
  EXPECT_EQ(all[0].day_files, 1);
  EXPECT_EQ(all[0].day_bytes, 10);
  EXPECT_EQ(all[0].total_files, 4);
  EXPECT_EQ(all[0].total_bytes, 6010);
  EXPECT_EQ(all[1].key.user_record, 8);
  EXPECT_TRUE(db.forget(all[0].id));
  EXPECT_FALSE(db.forget(all[0].id));
  EXPECT_EQ(db.all_callers(day2).size(), 1U);
}

TEST(CallerDatabase, HasItsSchemaVersionAndWalMode) {
  ruk::testing::TempDir dir;
  { CallerDatabase db(ruk::kCallerDatabaseName); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(ruk::kCallerDatabaseName, &db), SQLITE_OK);
  const auto one = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    sqlite3_step(s);
    std::string v(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return v;
  };
  EXPECT_EQ(one("PRAGMA user_version"), std::to_string(CallerDatabase::kSchemaVersion));
  EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
  // A file of a newer schema is refused, not written.
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  try {
    CallerDatabase newer(ruk::kCallerDatabaseName);
    FAIL() << "a newer schema was opened";
  } catch (const CallerDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("schema version 99 is newer"), std::string::npos)
        << e.what();
  }
}

// Eight writers, each its own process with its own connection, as door
// nodes are: every download of every one is counted.
TEST(CallerDatabase, EightNodesWritingAtOnceAllCount) {
  ruk::testing::TempDir dir;
  constexpr int kNodes = 8, kEach = 40;
  std::vector<pid_t> nodes;
  for (int n = 0; n < kNodes; ++n) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      try {
        CallerDatabase db(ruk::kCallerDatabaseName);
        const std::int64_t now = noon(2026, 12, 24);
        db.begin_session(kAnn, now);
        for (int i = 0; i < kEach; ++i) {
          db.add_downloads(kAnn, 1, 100, now);
          db.add_downloads({n + 100, "Node caller"}, 1, 1, now);
        }
        db.set_last_scan({n + 100, "Node caller"}, now);
      } catch (const CallerDatabaseError& e) {
        std::fprintf(stderr, "node %d: %s\n", n, e.what());  // the failure says why
        ::_exit(1);
      }
      ::_exit(0);
    }
    nodes.push_back(pid);
  }
  for (const pid_t pid : nodes) {
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a node failed";
  }
  CallerDatabase db(ruk::kCallerDatabaseName);
  const auto all = db.all_callers(noon(2026, 12, 24));
  ASSERT_EQ(all.size(), 1U + kNodes);
  EXPECT_EQ(all[0].sessions, kNodes);
  EXPECT_EQ(all[0].total_files, kNodes * kEach);
  EXPECT_EQ(all[0].day_bytes, kNodes * kEach * 100);
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_TRUE(all[i].last_scan.has_value());
}

TEST(CallerDatabase, RefusesWhatItCannotUseAndSaysWhy) {
  ruk::testing::TempDir dir;
  ruk::testing::write_file("garbage.db", std::string(4096, 'x'));
  const struct {
    const char* path;
    bool create;
    const char* why;
  } cases[] = {
      {"garbage.db", true, "garbage.db: cannot read: file is not a database"},
      {"missing.db", false, "missing.db: cannot open: unable to open database file"},
      {"no/such/dir.db", true, "no/such/dir.db: cannot open: unable to open database file"},
  };
  for (const auto& c : cases) {
    try {
      CallerDatabase db(c.path, c.create);
      ADD_FAILURE() << c.path << " was opened";
    } catch (const CallerDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()), c.why);
    }
  }
  EXPECT_FALSE(std::filesystem::exists("missing.db"));
}

TEST(CallerDatabase, ALockHeldPastTheWaitFailsTheWriteOnly) {
  ruk::testing::TempDir dir;
  CallerDatabase db(ruk::kCallerDatabaseName);
  db.begin_session(kAnn, 1000);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(ruk::kCallerDatabaseName, &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Reading goes on under WAL; the write waits, then fails with the reason.
  EXPECT_EQ(db.today(kAnn, 1000).files, 0);
  const auto start = std::chrono::steady_clock::now();
  try {
    db.add_downloads(kAnn, 1, 1, 1000);
    FAIL() << "wrote under another node's lock";
  } catch (const CallerDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("database is locked"), std::string::npos) << e.what();
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(CallerDatabase::kBusyWaitMs / 2));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  db.add_downloads(kAnn, 1, 1, 1000);  // the lock gone, it works again
  EXPECT_EQ(db.today(kAnn, 1000).files, 1);
}

// Root writes any file: the unwritable file is tried as another user.
TEST(CallerDatabase, AFileThatCannotBeWrittenIsRefused) {
  ruk::testing::TempDir dir;
  { CallerDatabase db(ruk::kCallerDatabaseName); }
  std::filesystem::permissions(ruk::kCallerDatabaseName, std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    try {
      CallerDatabase db(ruk::kCallerDatabaseName);
    } catch (const CallerDatabaseError& e) {
      ::_exit(std::string(e.what()) == "rukanda.db: the file cannot be written" ? 0 : 101);
    }
    ::_exit(102);
  }
  int status = -1;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
