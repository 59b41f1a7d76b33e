// What the callers' database keeps for uploads: each caller's totals, and
// the areas' files with their hashes, found by size; a board's version 1 file is
// brought up to date with every caller kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "caller_db.h"
#include "temp_dir.h"

namespace {

using ruk::CallerDatabase;
using ruk::CallerKey;
using ruk::StoredFile;

TEST(CallerDatabaseUploads, TotalsGrowPerCaller) {
  ruk::testing::TempDir dir;
  CallerDatabase db(ruk::kCallerDatabaseName);
  const CallerKey ann{7, "Ann Caller"};
  // No session was begun for this caller, so reading totals must work without an earlier entry and
  // give zero.
  EXPECT_EQ(db.uploads(ann).files, 0);
  db.add_uploads(ann, 2, 3000);
  db.add_uploads({7, "ANN CALLER"}, 1, 500);  // the name without regard to case
  db.add_uploads({8, "Bob"}, 1, 10);
  // 2 + 1 files and 3000 + 500 bytes: both spellings of the name under record 7 count towards one
  // total, while Bob's 10 bytes under record 8 stay apart.
  EXPECT_EQ(db.uploads(ann).files, 3);
  EXPECT_EQ(db.uploads(ann).bytes, 3500);
  EXPECT_EQ(db.uploads({8, "Bob"}).bytes, 10);
}

TEST(CallerDatabaseUploads, AreaFilesKeepTheirHashWhileSizeAndTimeStand) {
  ruk::testing::TempDir dir;
  CallerDatabase db(ruk::kCallerDatabaseName);
  // An area that has not been read yet has no time at all, which keeps it distinct from one read
  // at some known time.
  EXPECT_FALSE(db.directory_time("games"));
  db.replace_directory("games", 50,
                       {{"games", "A.ZIP", 3000, 111, {}},
                        {"games", "B.ZIP", 3000, 222, {}},
                        {"games", "C.ZIP", 12, 333, {}}});
  // The same name, size and time in a second area is an entry of its own. Replacing the games list
  // later must leave it alone.
  db.replace_directory("utils", 60, {{"utils", "A.ZIP", 3000, 111, {}}});
  EXPECT_EQ(db.directory_time("games"), 50);
  // The hash is optional. It is given a zeroed array here because the fill on the next line writes
  // through it and needs a value to be present.
  StoredFile hashed{"games", "A.ZIP", 3000, 111, std::array<std::uint8_t, 32>{}};
  hashed.sha256->fill(0xAA);
  db.store_file(hashed);
  hashed.name = "B.ZIP";
  hashed.modified_ns = 222;
  db.store_file(hashed);
  // Read again: A.ZIP as it was keeps its hash, B.ZIP changed loses it,
  // C.ZIP is gone.
  db.replace_directory("games", 70,
                       {{"games", "A.ZIP", 3000, 111, {}}, {"games", "B.ZIP", 3000, 999, {}}});
  EXPECT_EQ(db.directory_time("games"), 70);
  auto found = db.files_of_size(3000);
  // The test sorts for itself, so the order of the lookup does not matter: games/A.ZIP,
  // games/B.ZIP, then utils/A.ZIP.
  std::sort(found.begin(), found.end(), [](const StoredFile& x, const StoredFile& y) {
    return x.directory + x.name < y.directory + y.name;
  });
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "A.ZIP");
  ASSERT_TRUE(found[0].sha256);
  EXPECT_EQ((*found[0].sha256)[0], 0xAA);
  EXPECT_EQ(found[1].name, "B.ZIP");
  EXPECT_EQ(found[1].modified_ns, 999);
  // Only the time moved, from 222 to 999, while the size stayed 3000: a change of either must cost
  // the file its hash.
  EXPECT_FALSE(found[1].sha256);
  EXPECT_EQ(found[2].directory, "utils");
  EXPECT_TRUE(db.files_of_size(12).empty());
}

TEST(CallerDatabaseUploads, AVersionOneFileIsBroughtUpToDate) {
  ruk::testing::TempDir dir;
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(ruk::kCallerDatabaseName, &raw), SQLITE_OK);
  // The version 1 schema as rukanda(5) gives it, and one caller.
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TABLE callers (id INTEGER PRIMARY KEY, user_record INTEGER NOT "
                         "NULL, name TEXT NOT NULL COLLATE NOCASE, last_scan INTEGER, last_call "
                         "INTEGER, sessions INTEGER NOT NULL DEFAULT 0, day TEXT NOT NULL DEFAULT "
                         "'', day_bytes INTEGER NOT NULL DEFAULT 0, day_files INTEGER NOT NULL "
                         "DEFAULT 0, total_bytes INTEGER NOT NULL DEFAULT 0, total_files INTEGER "
                         "NOT NULL DEFAULT 0, UNIQUE (user_record, name));"
                         "INSERT INTO callers (user_record, name, sessions, total_files) VALUES "
                         "(7, 'Ann Caller', 4, 9);"
                         "PRAGMA user_version = 1;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The raw connection is closed first, so the upgrade finds no other connection on the file.
  sqlite3_close(raw);
  CallerDatabase db(ruk::kCallerDatabaseName);
  const auto callers = db.all_callers(0);
  ASSERT_EQ(callers.size(), 1u);
  EXPECT_EQ(callers[0].sessions, 4);
  EXPECT_EQ(callers[0].total_files, 9);
  // The version 1 table has no columns for uploads, so this shows that a caller carried over from
  // it can use what the upgrade added.
  db.add_uploads({7, "Ann Caller"}, 1, 100);
  EXPECT_EQ(db.uploads({7, "Ann Caller"}).bytes, 100);
}

}  // namespace
