// The private rooms uploads arrive in: made beside the area's directory,
// emptied and removed at the end, a killed session's found and removed by
// the next one while a living session's is left alone.
#include "upload_room.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using ruk::testing::TempDir;
using ruk::testing::write_file;
using ruk::upload::remove_stale_rooms;
using ruk::upload::UploadRoom;

int rooms_in(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (ruk::upload::is_room_name(e.path().filename())) ++n;
  return n;
}

TEST(UploadRoom, OnlyRegularFilesAreTakenAndTheRoomGoesWhole) {
  TempDir dir;
  fs::create_directory("up");
  std::string path;
  {
    UploadRoom room("up");
    path = room.path();
    EXPECT_EQ(fs::path(path).parent_path(), fs::path("."));
    write_file(path + "/B.ZIP", "b");
    write_file(path + "/A.ZIP", "a");
    fs::create_directories(path + "/sub/deeper");
    write_file(path + "/sub/deeper/x", "x");
    fs::create_symlink("/etc/passwd", path + "/LINK");
    EXPECT_EQ(room.files(), (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
    EXPECT_FALSE(fs::exists(path + "/sub"));
    EXPECT_FALSE(fs::is_symlink(path + "/LINK"));
    EXPECT_EQ(remove_stale_rooms("up"), 0);  // held: this session's
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists("/etc/passwd"));
}

TEST(UploadRoom, AKilledSessionsRoomIsRemovedByTheNext) {
  TempDir dir;
  fs::create_directory("up");
  const pid_t child = ::fork();
  if (child == 0) {
    UploadRoom room("up");
    write_file(room.path() + "/HALF.ZIP", "half a file");
    ::_exit(0);  // as killed: the room stays, no longer held
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(rooms_in(dir.path()), 1);
  EXPECT_EQ(remove_stale_rooms("up"), 1);
  EXPECT_EQ(rooms_in(dir.path()), 0);
  EXPECT_TRUE(fs::exists("up"));
}

}  // namespace
