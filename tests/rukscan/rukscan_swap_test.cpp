// rukscan over a directory whose entries are swapped while it reads them:
// an archive, the DESCRIPT.ION and a subdirectory turn in a loop into a
// symbolic link out of the directory and into a named pipe. No scan may
// hang, and no description may come from outside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_guard.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using ruk::testing::run_program;
using ruk::testing::write_file;

// What the swapper puts in place of a name, in turn.
enum class Swap { regular, link_out, fifo };

// `name` in files/ made `what` in one rename; the regular file is a hard
// link to the kept copy `keep`, the link leads to `outside`.
void swap_in(const std::string& name, const std::string& keep, const std::string& outside,
             Swap what) {
  const std::string spare = "files/.spare";
  (void)::unlink(spare.c_str());
  int made = -1;
  if (what == Swap::regular) made = ::link(keep.c_str(), spare.c_str());
  if (what == Swap::link_out) made = ::symlink(outside.c_str(), spare.c_str());
  if (what == Swap::fifo) made = ::mkfifo(spare.c_str(), 0644);
  if (made == 0) (void)::rename(spare.c_str(), ("files/" + name).c_str());
}

// The subdirectory, a link out of the directory in its place, and back.
void swap_subdirectory() {
  (void)::rename("files/sub", "files/.sub");
  (void)::symlink("../outside", "files/sub");
  (void)::unlink("files/sub");
  (void)::rename("files/.sub", "files/sub");
}

[[noreturn]] void swap_for_ever() {
  for (unsigned turn = 0;; ++turn) {
    const auto what = static_cast<Swap>(turn % 3);
    swap_in("GAME.ZIP", "files/.game.zip", "../outside/SECRET.ZIP", what);
    swap_in("DESCRIPT.ION", "files/.descript.ion", "../outside/DESCRIPT.ION", what);
    if (turn % 3 == 0) swap_subdirectory();
  }
}

void run_tool(const std::vector<std::string>& argv) {
  const auto r = run_program(argv);
  ASSERT_EQ(r.status, 0) << argv[0] << ": " << r.out << r.err;
}

TEST(RukscanSwaps, NoScanHangsAndNoDescriptionComesFromOutside) {
  ruk::testing::TempDir dir;
  fs::create_directories("files/sub");
  fs::create_directory("outside");
  write_file("FILE_ID.DIZ", "SECRET archive from outside\r\n");
  run_tool({ZIP_PATH, "-q", "outside/SECRET.ZIP", "FILE_ID.DIZ"});
  write_file("FILE_ID.DIZ", "The board's own game\r\n");
  run_tool({ZIP_PATH, "-q", "files/.game.zip", "FILE_ID.DIZ"});
  write_file("outside/DESCRIPT.ION",
             "GAME.ZIP SECRET text\r\nNOTES.TXT SECRET notes\r\n"
             "SUB.TXT SECRET sub\r\n");
  write_file("files/.descript.ion", "NOTES.TXT The board's notes\r\n");
  write_file("files/NOTES.TXT", "x\n");
  write_file("files/sub/SUB.TXT", "x\n");
  write_file("files/sub/DESCRIPT.ION", "SUB.TXT The board's sub file\r\n");
  write_file("outside/SUB.TXT", "x\n");
  swap_in("GAME.ZIP", "files/.game.zip", "", Swap::regular);
  swap_in("DESCRIPT.ION", "files/.descript.ion", "", Swap::regular);

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) swap_for_ever();
  ruk::testing::ChildGuard swapper(pid);

  // Far longer than a scan of three files takes on a loaded machine: a scan
  // still running then is one that waits for ever.
  const std::string kLimitSeconds = "60";
  for (int scan = 0; scan < 60; ++scan) {
    const auto r = run_program({"/usr/bin/timeout", kLimitSeconds, RUKSCAN_PATH, "-r", "files"});
    ASSERT_EQ(r.status, 0) << "scan " << scan << " (124: it hung)\n" << r.err;
    EXPECT_EQ(r.out.find("SECRET"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("SECRET"), std::string::npos) << r.err;
  }
  // Once the swaps stop, the archive is itself again and read.
  int status = 0;
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_TRUE(swapper.reap(status));
  swap_in("GAME.ZIP", "files/.game.zip", "", Swap::regular);
  const auto r = run_program({RUKSCAN_PATH, "-r", "files"});
  EXPECT_NE(r.out.find("The board's own game"), std::string::npos) << r.out;
}

}  // namespace
