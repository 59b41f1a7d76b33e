// Every program that replaces a file through a temporary and a rename,
// killed at random moments of its runs: the next run leaves no temporary of
// its kind behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_guard.h"
#include "program_table.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using ruk::testing::ChildGuard;
using ruk::testing::run_program;
using ruk::testing::write_file;

std::string path_of(std::string_view name) {
  for (const ProgramEntry& p : kPrograms)
    if (name == p.name) return p.path;
  throw std::runtime_error("no program " + std::string(name));
}

// `argv` started in `dir` with its output thrown away.
pid_t start(const fs::path& dir, const std::vector<std::string>& argv) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
  ::dup2(null, 0);
  ::dup2(null, 1);
  ::dup2(null, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

std::vector<std::string> temporaries_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().ends_with(".ruk-tmp")) names.push_back(e.path().filename());
  return names;
}

struct Program {
  const char* what;
  fs::path dir;
  std::vector<std::string> argv;
  const char* leftover;  // the name a run killed long ago left, planted before
};

std::string pcboard_line(int i) {
  std::string name = "F" + std::to_string(i) + ".ZIP";
  name.resize(13, ' ');
  return name + "   12345  03-15-93  file " + std::to_string(i) + "\r\n";
}

// Each program in a directory of its own, with work enough that a kill
// lands inside its runs: 3,000 files to list, a full area list to copy, a
// listing of 100,000 lines to compile.
std::vector<Program> programs() {
  fs::create_directories("scan/files");
  for (int i = 0; i < 3000; ++i) write_file("scan/files/F" + std::to_string(i) + ".TXT", "x\n");
  write_file("scan/L.TXT", "");
  fs::create_directory("areas");
  std::string areas;
  for (int i = 1; i <= 32767; ++i)
    areas += std::to_string(i) + "\t0\tArea " + std::to_string(i) + "\n";
  write_file("areas/areas.txt", areas);
  fs::create_directory("board");
  write_file("board/rukanda.ini", "; the board\n[door]\nlog = downloads.log\n");
  fs::create_directory("pcb");
  std::string listing;
  for (int i = 0; i < 100000; ++i) listing += pcboard_line(i);
  write_file("pcb/L.TXT", listing);
  fs::create_directory("wildcat");
  std::string master;
  for (int area = 1; area <= 20; ++area) {
    master += "**** Area " + std::to_string(area) + "\r\n\r\n";
    for (int i = 0; i < 2000; ++i) {
      std::string name = "F" + std::to_string(i) + ".ZIP";
      name.resize(13, ' ');
      master += name + "  12k 03/15/93 file\r\n";
    }
  }
  write_file("wildcat/M.LST", master);
  const std::string rukarea = path_of("rukarea");
  EXPECT_EQ(run_program({rukarea, "-C", "areas", "import", "areas.txt"}).status, 0);
  return {
      {"rukscan --update",
       "scan",
       {path_of("rukscan"), "--update", "L.TXT", "files"},
       ".L.TXT.4242-1.ruk-tmp"},
      {"rukarea set", "areas", {rukarea, "set", "7", "Games"}, ".Arealist.Dat.4242-1.ruk-tmp"},
      {"rukarea files",
       "board",
       {rukarea, "files", "3", "/srv/files"},
       ".rukanda.ini.4242-1.ruk-tmp"},
      {"rukdor", "pcb", {path_of("rukdor"), "L.TXT", "1"}, ".Dir1a.4242-1.ruk-tmp"},
      {"rukms /L /A",
       "wildcat",
       {path_of("rukms"), "M.LST", "1", "/L", "/A"},
       ".Arealist.Dat.4242-1.ruk-tmp"},
  };
}

// `argv` run to its end in `dir`: true when it ended with status 0.
bool run_in(const fs::path& dir, const std::vector<std::string>& argv) {
  ChildGuard run(start(dir, argv));
  int status = 0;
  return run.reap(status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(KilledRuns, TheNextRunLeavesNoTemporaryOfItsKind) {
  ruk::testing::TempDir dir;
  std::mt19937 random(20270103);  // fixed: the same moments every run of the test
  for (const Program& p : programs()) {
    write_file(p.dir / p.leftover, "half a file");
    // One whole run shows how long a run takes; the kills fall inside it.
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_in(p.dir, p.argv)) << p.what;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - began);
    const auto span_us = static_cast<unsigned long>(std::max<long long>(1, took.count()));
    int left = 0;
    for (int kill = 0; kill < 25; ++kill) {
      ChildGuard run(start(p.dir, p.argv));
      std::this_thread::sleep_for(std::chrono::microseconds(random() % span_us));
      run.kill_and_reap();
      left = std::max(left, static_cast<int>(temporaries_in(p.dir).size()));
    }
    RecordProperty(std::string(p.what) + " temporaries left by the kills", left);
    ASSERT_TRUE(run_in(p.dir, p.argv)) << p.what;
    EXPECT_EQ(temporaries_in(p.dir), std::vector<std::string>{}) << p.what;
  }
}

}  // namespace
