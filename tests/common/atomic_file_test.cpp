// Whole-file replacement by a temporary file and a rename, on real files.
#include "atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "failure.h"
#include "failure_of.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk::testing {
namespace {

namespace fs = std::filesystem;

// The mask drops the file type bits and leaves the permissions. A failed stat() gives 0, which
// cannot match the mode expected below.
mode_t mode_of(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(AtomicFile, ReplacesCreatesAndKeepsThePermissions) {
  // The relative names below land in this directory, as the check of its entries at the end shows,
  // so it has to exist before the first write.
  TempDir dir;
  // The length is given because a string made from the bare literal would end at the zero byte;
  // the content must be written by length too.
  replace_file_atomically("new.dat", std::string("a\0b", 3));
  EXPECT_EQ(read_file("new.dat"), std::string("a\0b", 3));

  // Longer than its replacement, so that a leftover tail of old bytes would show.
  write_file("old.dat", "old content, longer than the new");
  ::chmod("old.dat", 0640);
  replace_file_atomically("old.dat", "new");
  EXPECT_EQ(read_file("old.dat"), "new");
  EXPECT_EQ(mode_of("old.dat"), 0640u);
  replace_file_atomically("old.dat", "");
  EXPECT_EQ(read_file("old.dat"), "");
  // An exact set, so a temporary file left behind by one of the three replacements fails the test.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"new.dat", "old.dat"}));
}

TEST(AtomicFile, RootKeepsTheOwnerOfTheFileItReplaces) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file to another owner";
  TempDir dir;
  write_file("list.dat", "old");
  // An owner other than root, since a new file made by root would otherwise have the right owner
  // by chance.
  ASSERT_EQ(::chown("list.dat", 65534, 65534), 0);
  replace_file_atomically("list.dat", "new");
  struct stat st;
  ASSERT_EQ(::stat("list.dat", &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

TEST(AtomicFile, ALinkWithinItsDirectoryStaysALinkToTheNewContent) {
  TempDir dir;
  write_file("real.dat", "old");
  fs::create_symlink("real.dat", "step.dat");
  fs::create_symlink("step.dat", "link.dat");  // links to links too
  fs::create_directory("sub");
  // The target lies inside the test's directory but not inside sub, the link's own directory,
  // which is the one that counts.
  fs::create_symlink("../real.dat", "sub/back.dat");  // out and in again: outside sub
  replace_file_atomically("link.dat", "new");
  EXPECT_TRUE(fs::is_symlink("link.dat"));
  EXPECT_EQ(read_file("real.dat"), "new");
  // The chain is followed to its end, and the directory part stays as the caller wrote it:
  // "./link.dat" gives "./real.dat". A name with no file behind it comes back unchanged.
  EXPECT_EQ(replacement_target("link.dat"), "real.dat");
  EXPECT_EQ(replacement_target("./link.dat"), "./real.dat");
  EXPECT_EQ(replacement_target("missing.dat"), "missing.dat");
  EXPECT_EQ(failure_of([] { replacement_target("sub/back.dat"); }), failure::kPathFileAccessError);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"link.dat", "real.dat", "step.dat", "sub"}));
}

TEST(AtomicFile, ALinkOutOfItsDirectoryOrToNothingIsRefusedNamingItsTarget) {
  const struct {
    const char* what;
    const char* target;
    const char* words;
  } cases[] = {
      {"a file elsewhere", "elsewhere/victim", "outside its directory"},
      {"an absolute path", "/etc/passwd", "outside its directory"},
      {"a missing file here", "gone.dat", "which does not exist"},
      {"a missing file elsewhere", "elsewhere/new", "which does not exist"},
      {"itself", "link.dat", "a loop of links"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    fs::create_directory("elsewhere");
    write_file("elsewhere/victim", "kept");
    fs::create_symlink(c.target, "link.dat");
    // Taken after the link is made, so that the comparison below finds a temporary file as well as
    // a lost link.
    const auto before = dir.entries();
    try {
      replace_file_atomically("link.dat", "new");
      // Unlike FAIL(), this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": replaced";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), failure::kPathFileAccessError) << c.what;
      EXPECT_EQ(std::string(f.what()), std::string("link.dat is a symbolic link to ") + c.target +
                                           ", " + c.words + ": not replaced");
      EXPECT_NE(f.subject().find(c.target), std::string::npos) << f.subject();
    }
    EXPECT_EQ(dir.entries(), before) << c.what;
    EXPECT_EQ(read_file("elsewhere/victim"), "kept");
    // Writing through the link would have created this file.
    EXPECT_FALSE(fs::exists("elsewhere/new")) << c.what;
  }
}

TEST(AtomicFile, AFailureLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  // A file cannot be renamed over a directory, which makes the replacement fail even for root.
  fs::create_directory("list.dat");
  write_file("list.dat/inside", "kept");
  try {
    replace_file_atomically("list.dat", "new");
    FAIL() << "a directory was replaced";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), failure::kPathFileAccessError) << f.what();
  }
  EXPECT_EQ(read_file("list.dat/inside"), "kept");
  EXPECT_EQ(dir.entries(), std::set<std::string>{"list.dat"});
  // Here there is no directory that could hold the new file or a temporary one.
  EXPECT_THROW(replace_file_atomically("missing-dir/list.dat", "x"), Failure);
}

}  // namespace
}  // namespace ruk::testing
