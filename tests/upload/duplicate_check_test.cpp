// The duplicate check over real area directories and a real SQLite file:
// the bytes found under any name in any area, each file hashed once, a
// changed file hashed anew, and what is passed over.
#include "duplicate_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using ruk::CallerDatabase;
using ruk::testing::TempDir;
using ruk::testing::write_file;
using ruk::upload::find_duplicate;
using ruk::upload::Sha256;

Sha256 hash_of_text(const std::string& text) {
  write_file("hashed", text);
  const int fd = ::open("hashed", O_RDONLY);
  const Sha256 hash = ruk::upload::sha256_of(fd, "hashed");
  ::close(fd);
  fs::remove("hashed");
  return hash;
}

class DuplicateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("games");
    fs::create_directory("utils");
    write_file("games/CHESS.ZIP", kChess);
    write_file("games/OTHER.ZIP", std::string(kChess.size(), 'x'));  // same size, other bytes
    write_file("utils/COPY.ZIP", kChess);
    write_file("utils/.hidden", kUnlisted);
    fs::create_symlink(fs::absolute("outside"), "utils/LINK.ZIP");
    write_file("outside", kUnlisted);
    directories = {{1, "games"}, {2, "utils"}};
  }

  TempDir dir;
  CallerDatabase db{ruk::kCallerDatabaseName};
  std::map<long, std::string> directories;
  const std::string kChess = "PK chess with four levels";
  const std::string kUnlisted = "bytes no area lists";
};

TEST_F(DuplicateCheck, FindsTheBytesUnderAnyNameHashingEachFileOnce) {
  const Sha256 sum = hash_of_text(kChess);
  EXPECT_EQ(ruk::upload::hex(hash_of_text("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const auto first = find_duplicate(sum, kChess.size(), directories, db);
  ASSERT_TRUE(first.found);
  EXPECT_EQ(first.found->area, 1);
  EXPECT_EQ(first.found->name, "CHESS.ZIP");
  // Only the files of that size were read; the second search reads none.
  EXPECT_GE(first.hashed, 1);
  EXPECT_LE(first.hashed, 2);
  directories.erase(1);
  const auto second = find_duplicate(sum, kChess.size(), directories, db);
  ASSERT_TRUE(second.found);
  EXPECT_EQ(second.found->area, 2);
  EXPECT_EQ(second.found->name, "COPY.ZIP");
  directories[1] = "games";
  const auto third = find_duplicate(sum, kChess.size(), directories, db);
  EXPECT_EQ(third.hashed, 0);
  EXPECT_TRUE(third.found);
  EXPECT_TRUE(third.unreadable.empty());
}

TEST_F(DuplicateCheck, AChangedFileIsHashedAnew) {
  const Sha256 other = hash_of_text(std::string(kChess.size(), 'x'));
  ASSERT_EQ(find_duplicate(other, kChess.size(), directories, db).found->name, "OTHER.ZIP");
  // CHESS.ZIP now holds what OTHER.ZIP held, with a new time.
  write_file("games/CHESS.ZIP", std::string(kChess.size(), 'x'));
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "games/CHESS.ZIP", times, 0), 0);
  fs::remove("games/OTHER.ZIP");
  const auto search = find_duplicate(other, kChess.size(), directories, db);
  ASSERT_TRUE(search.found);
  EXPECT_EQ(search.found->name, "CHESS.ZIP");
  EXPECT_EQ(search.hashed, 1);
}

// A time long past, for a directory or file that has settled.
void set_time(const char* path, long seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(DuplicateCheck, ADirectoryIsReadAgainOnlyWhenItsTimeChanged) {
  set_time("games", 1'000'000'000);
  set_time("utils", 1'000'000'000);
  const Sha256 chess = hash_of_text(kChess);
  EXPECT_EQ(find_duplicate(chess, kChess.size(), directories, db).directories_read, 2);
  const auto again = find_duplicate(chess, kChess.size(), directories, db);
  EXPECT_EQ(again.directories_read, 0);
  EXPECT_EQ(again.hashed, 0);
  EXPECT_EQ(again.found->name, "CHESS.ZIP");
  // A file added: its directory is read again, and the file found.
  const std::string added(kChess.size() + 1, 'n');
  write_file("utils/NEW.ZIP", added);
  set_time("utils", 1'000'000'500);  // changed, and settled since
  const auto with_new = find_duplicate(hash_of_text(added), added.size(), directories, db);
  EXPECT_EQ(with_new.directories_read, 1);
  ASSERT_TRUE(with_new.found);
  EXPECT_EQ(with_new.found->name, "NEW.ZIP");
  // CHESS.ZIP written over in place, its directory's time as it was: seen
  // by its own time when its size is the upload's.
  write_file("games/CHESS.ZIP", std::string(kChess.size(), 'y'));
  set_time("games/CHESS.ZIP", 1'100'000'000);
  set_time("games", 1'000'000'000);
  const auto moved = find_duplicate(chess, kChess.size(), directories, db);
  EXPECT_EQ(moved.directories_read, 0);
  ASSERT_TRUE(moved.found);
  EXPECT_EQ(moved.found->area, 2);
  EXPECT_EQ(moved.found->name, "COPY.ZIP");
  const auto rewritten =
      find_duplicate(hash_of_text(std::string(kChess.size(), 'y')), kChess.size(), directories, db);
  ASSERT_TRUE(rewritten.found);
  EXPECT_EQ(rewritten.found->name, "CHESS.ZIP");
  EXPECT_EQ(rewritten.hashed, 0);  // hashed by the search before, and stored
}

TEST_F(DuplicateCheck, HiddenFilesLinksAndMissingDirectoriesArePassedOver) {
  directories[3] = "gone";
  const auto search = find_duplicate(hash_of_text(kUnlisted), kUnlisted.size(), directories, db);
  EXPECT_FALSE(search.found);
  EXPECT_EQ(search.hashed, 0);
  ASSERT_EQ(search.unreadable.size(), 1u);
  EXPECT_EQ(search.unreadable[0], "gone: No such file or directory");
}

}  // namespace
