// The real compilers against hostile files and environments: bad area
// numbers, special files under data file names, a full disk, closed or
// failing standard descriptors, a kill in the middle of a run and a reader
// holding an area open. Each case ends with its exit status, its message
// and every file of the directory byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "child_guard.h"
#include "file_records.h"
#include "full_data_files.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk {
namespace {

using namespace ruk::testing;
namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status; -1 when it ended by a signal
  std::string out;  // standard output, when it went to a file
  std::string err;
};

struct Launch {
  std::string stdout_to = "out.txt";  // a path; "" leaves it closed
  bool close_stdin = false;
};

pid_t start(const char* program, const std::vector<std::string>& args, const Launch& how) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::close(0);
  if (!how.close_stdin) ::open("/dev/null", O_RDONLY);
  ::close(1);
  if (!how.stdout_to.empty()) ::open(how.stdout_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(err, 2);
  ::close(err);
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program, argv.data());
  ::_exit(127);
}

// Waits at most 20 seconds: a compiler that hangs on a file is killed and
// the case fails rather than the whole suite waiting.
int finish(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 2000; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  ADD_FAILURE() << "the program hung";
  return -1;
}

Outcome run(const char* program, const std::vector<std::string>& args, const Launch& how = {}) {
  Outcome o;
  o.status = finish(start(program, args, how));
  o.out = read_file("out.txt");
  o.err = read_file("err.txt");
  fs::remove("out.txt");
  fs::remove("err.txt");
  return o;
}

// Every entry of the current directory: a regular file by its bytes, the
// rest by their kind.
std::map<std::string, std::string> files() {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename();
    const auto st = fs::symlink_status(e.path());
    all[name] = is_full_data_name(name)   ? full_data_tag(name)
                : fs::is_regular_file(st) ? read_file(name)
                : fs::is_symlink(st)      ? "<link>"
                : fs::is_directory(st)    ? "<directory>"
                                          : "<special>";
  }
  return all;
}

// A compiled listing's full data, named by it, as files() shows it.
std::string full_of(const std::string& listing) {
  return "<full data of " + listing + ">";
}

std::string line(const std::string& name, const std::string& description) {
  return pad(name, 12) + "    1k 03/15/93 " + description + "\r\n";
}
std::string stored(const std::string& name, const std::string& description) {
  return record(name, "   1", "Mar 93", description, 1);
}

const std::string kListing = line("A.ZIP", "one") + line("B.ZIP", "two");
// A PCBoard line: 12345 bytes end in column 21, so the size column holds 1234.
const std::string kPcbListing = pad("A.ZIP", 13) + "   12345  03-15-93  one\r\n";
const std::string kPcbCompiled = record("A.ZIP", "  12", "Mar 93", "one", 12);
const std::string kCompiled = stored("A.ZIP", "one") + stored("B.ZIP", "two");
const std::string kOld = stored("OLD.ZIP", "old");
const std::string kOldAreas = area_record("Old name", 0);

// What a case puts into the directory before the run, besides L.LST.
enum class Put { kOld, kPcb, kFifo, kDirectory, kZero, kAreas, kReadOnlyAreas };

void put(const std::string& name, Put what) {
  switch (what) {
    case Put::kOld:
      write_file(name, kOld);
      break;
    case Put::kPcb:
      write_file(name, kPcbListing);
      break;
    case Put::kFifo:
      ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
      break;
    case Put::kDirectory:
      fs::create_directory(name);
      break;
    case Put::kZero:
      fs::create_symlink("/dev/zero", name);
      break;
    case Put::kAreas:
      write_file(name, kOldAreas);
      break;
    case Put::kReadOnlyAreas:
      write_file(name, kOldAreas);
      ::chmod(name.c_str(), 0444);
      break;
  }
}

TEST(CompilerFaults, EachCaseLeavesTheFilesItShould) {
  using Files = std::map<std::string, std::string>;
  const std::string rukms = RUKMS_PATH, rukdor = RUKDOR_PATH;
  const std::string pipe = "<special>", directory = "<directory>", link = "<link>";
  const std::string fillers7 =
      filler() + filler() + filler() + filler() + filler() + filler() + filler();
  // clang-format off
  const struct Case {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, Put>> before;
    int status;
    std::string message;  // in the standard error, when not empty
    Files after;          // L.LST besides
  } cases[] = {
      // The area number is checked before any file is touched.
      {rukms, {"L.LST", "0"}, {}, 2, "*** Error 63 ***", {}},
      {rukdor, {"L.LST", "-1"}, {}, 2, "*** Error 63 ***", {}},
      {rukms, {"L.LST", "abc"}, {}, 2, "*** Error 63 ***", {}},
      {rukms, {"L.LST", "9x"}, {{"Dir9a", Put::kOld}}, 2, "*** Error 63 ***", {{"Dir9a", kOld}}},
      {rukdor, {"L.LST", "1e9"}, {{"Dir1a", Put::kOld}}, 2, "*** Error 63 ***", {{"Dir1a", kOld}}},
      // A missing area number is named as missing; a word past it that the
      // compiler does not take is a usage error, not passed over.
      {rukdor, {"L.LST"}, {{"Dir1a", Put::kOld}}, 2,
       "rukdor: no area number (Directory #) after L.LST: bad record number (error 63)\n",
       {{"Dir1a", kOld}}},
      {rukms, {"L.LST", "1", "/X"}, {{"Dir1a", Put::kOld}}, 2,
       "rukms: unknown switch /X (the switches are /L and /A): illegal function call (error 5)\n",
       {{"Dir1a", kOld}}},
      {rukms, {"L.LST", "1", "/L", "/A", "more"}, {}, 2,
       "rukms: extra word more after the area number: illegal function call", {}},
      {rukdor, {"L.LST", "1", "/L"}, {{"Dir1a", Put::kOld}}, 2,
       "rukdor: unknown switch /L: illegal function call", {{"Dir1a", kOld}}},
      {rukdor, {"L.LST", "1", "extra"}, {}, 2, "*** Error 5 ***\nSyntax: RUKDOR", {}},
      {rukms, {"L.LST", "32768"}, {}, 2, "*** Error 6 ***", {}},
      {rukms, {"L.LST", "2147483647", "/L", "/A"}, {}, 2, "*** Error 6 ***", {}},
      {rukms, {"L.LST", "32767"}, {}, 0, "",
       {{"Dir32767a", kCompiled}, {"Dir32767a.full", full_of("Dir32767a")}}},
      // Files that are not regular files are refused before anything is
      // touched, and never waited on.
      {rukms, {"P.LST", "1"}, {{"P.LST", Put::kFifo}, {"Dir1a", Put::kOld}}, 2, "*** Error 75 ***",
       {{"P.LST", pipe}, {"Dir1a", kOld}}},
      {rukdor, {"Z.LST", "1"}, {{"Z.LST", Put::kZero}, {"Dir1a", Put::kOld}}, 2, "*** Error 75 ***",
       {{"Z.LST", link}, {"Dir1a", kOld}}},
      {rukdor, {"L.LST", "1"}, {{"Arealist.Dat", Put::kFifo}, {"Dir1a", Put::kOld}}, 2,
       "*** Error 75 ***", {{"Arealist.Dat", pipe}, {"Dir1a", kOld}}},
      {rukms, {"L.LST", "1", "/L", "/A"}, {{"Arealist.Dat", Put::kDirectory}, {"Dir1a", Put::kOld}},
       2, "*** Error 75 ***", {{"Arealist.Dat", directory}, {"Dir1a", kOld}}},
      {rukms, {"L.LST", "1"}, {{"Dir1a", Put::kFifo}}, 2, "*** Error 75 ***", {{"Dir1a", pipe}}},
      // A compiler that only reads the area list needs no write access to it
      // and creates none.
      {rukdor, {"P.LST", "1"}, {{"P.LST", Put::kPcb}}, 0, "",
       {{"P.LST", kPcbListing}, {"Dir1a", kPcbCompiled + fillers7}, {"Dir1a.full", full_of("Dir1a")}}},
      {rukms, {"L.LST", "1"}, {{"Arealist.Dat", Put::kReadOnlyAreas}}, 0, "",
       {{"Arealist.Dat", kOldAreas}, {"Dir1a", kCompiled}, {"Dir1a.full", full_of("Dir1a")}}},
      // An area found under another spelling is replaced under that name.
      {rukms, {"L.LST", "5"}, {{"DIR5A", Put::kOld}}, 0, "",
       {{"DIR5A", kCompiled}, {"DIR5A.full", full_of("DIR5A")}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    TempDir dir;
    write_file("L.LST", kListing);
    for (const auto& [name, what] : c.before) put(name, what);
    const Outcome o = run(c.program.c_str(), c.args);
    std::string what = fs::path(c.program).filename().string();
    for (const std::string& a : c.args) what += " " + a;
    EXPECT_EQ(o.status, c.status) << what << "\n" << o.err;
    if (!c.message.empty()) {
      EXPECT_NE(o.err.find(c.message), std::string::npos) << what << o.err;
    }
    Files after = c.after;
    after["L.LST"] = kListing;
    EXPECT_EQ(files(), after) << what;
  }
}

TEST(CompilerFaults, ClosedStandardDescriptorsNeverReceiveDataFiles) {
  TempDir dir;
  write_file("L.LST", kListing);
  Launch closed;
  closed.stdout_to = "";
  closed.close_stdin = true;
  const Outcome o = run(RUKMS_PATH, {"L.LST", "2"}, closed);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(files(),
            (std::map<std::string, std::string>{
                {"L.LST", kListing}, {"Dir2a", kCompiled}, {"Dir2a.full", full_of("Dir2a")}}));
}

TEST(CompilerFaults, AProgressTextThatCannotBeWrittenStopsNothingAndIsReportedAtTheEnd) {
  TempDir dir;
  write_file("M.LST", "**** Games\r\n\r\n" + kListing);
  write_file("Dir1a", kOld);
  Launch full;
  full.stdout_to = "/dev/full";
  const Outcome o = run(RUKMS_PATH, {"M.LST", "1", "/L", "/A"}, full);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("*** Error 61 ***"), std::string::npos) << o.err;
  EXPECT_EQ(files(),
            (std::map<std::string, std::string>{{"M.LST", "**** Games\r\n\r\n" + kListing},
                                                {"Dir1a", kCompiled},
                                                {"Dir1a.full", full_of("Dir1a")},
                                                {"Arealist.Dat", area_record("Games", 0)}}));
}

// A small file system of its own, mounted for the test when the machine
// lets it (tests run as root in CI); skipped otherwise.
class SmallDisk {
 public:
  SmallDisk() {
    fs::create_directory("disk");
    mounted_ = ::mount("tmpfs", "disk", "tmpfs", 0, "size=200k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2("disk", MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  bool mounted_ = false;
};

TEST(CompilerFaults, AFullDiskLeavesTheOldAreaAndAreaListExactlyAsTheyWere) {
  TempDir dir;
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  std::string big = "**** Games\r\n\r\n";
  for (int i = 0; i < 4000; ++i) big += line("F" + std::to_string(i) + ".ZIP", "entry");
  write_file("BIG.LST", big);
  fs::current_path("disk");
  const struct {
    const char* program;
    std::vector<std::string> args;
  } runs[] = {{RUKMS_PATH, {"../BIG.LST", "1", "/L", "/A"}}, {RUKDOR_PATH, {"../BIG.LST", "1"}}};
  for (const auto& r : runs) {
    write_file("Dir1a", kOld);
    write_file("Arealist.Dat", kOldAreas);
    const Outcome o = run(r.program, r.args);
    EXPECT_EQ(o.status, 2) << r.program;
    EXPECT_NE(o.err.find("*** Error 61 ***"), std::string::npos) << o.err;
    EXPECT_EQ(files(),
              (std::map<std::string, std::string>{{"Dir1a", kOld}, {"Arealist.Dat", kOldAreas}}))
        << r.program;
  }
  fs::current_path("..");
}

// A listing that takes the compiler a while: `lines` entries.
std::string long_listing(int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 48);
  for (int i = 0; i < lines; ++i) text += line("F" + std::to_string(i % 100000) + ".ZIP", "entry");
  return text;
}

// True once a temporary of the run has grown; false when the run ended
// first: an optimized compiler can write the whole area between two looks
// of a busy machine's test. A temporary renamed while it is looked at is
// looked for again.
bool caught_with_temporary(ChildGuard& compiler) {
  // Only a run that neither writes nor ends takes this long.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < give_up) {
    for (const auto& e : fs::directory_iterator(".")) {
      std::error_code ec;
      if (e.path().filename().string().ends_with(".ruk-tmp") && fs::file_size(e.path(), ec) > 0 &&
          !ec)
        return true;
    }
    int status;
    if (compiler.reap(status, WNOHANG)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the run neither wrote a temporary nor ended";
  return false;
}

TEST(CompilerFaults, AKilledRunLeavesTheOldAreaAndTheNextRunNoStrayFile) {
  TempDir dir;
  write_file("BIG.LST", long_listing(400000));
  // A run that ended before it was caught is undone and started again:
  // the case is a run killed while it writes.
  constexpr int kAttempts = 50;
  bool killed = false;
  for (int attempt = 0; attempt < kAttempts && !killed; ++attempt) {
    for (const auto& e : fs::directory_iterator("."))
      if (e.path().filename() != "BIG.LST") fs::remove(e.path());
    write_file("Dir1a", kOld);
    ChildGuard rukms(start(RUKMS_PATH, {"BIG.LST", "1"}, {}));
    killed = caught_with_temporary(rukms);
    rukms.kill_and_reap();
  }
  ASSERT_TRUE(killed) << "every run ended before it could be killed";
  EXPECT_EQ(read_file("Dir1a"), kOld);

  write_file("L.LST", kListing);
  const Outcome o = run(RUKDOR_PATH, {"L.LST", "2"});
  EXPECT_EQ(o.status, 0) << o.err;
  const auto after = files();
  std::vector<std::string> names;
  for (const auto& [name, bytes] : after) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"BIG.LST", "Dir1a", "Dir2a", "Dir2a.full", "L.LST"}));
  EXPECT_EQ(after.at("Dir2a.full"), full_of("Dir2a"));
  EXPECT_EQ(after.at("Dir1a"), kOld);
}

TEST(CompilerFaults, AReaderHoldingTheAreaOpenSeesTheOldRecordsThroughout) {
  TempDir dir;
  std::string old;
  for (int i = 0; i < 50; ++i) old += kOld;
  write_file("Dir1a", old);
  write_file("BIG.LST", long_listing(200000));
  const int reader = ::open("Dir1a", O_RDONLY);
  ASSERT_GE(reader, 0);
  ChildGuard rukms(start(RUKMS_PATH, {"BIG.LST", "1"}, {}));
  int status = 0, reads = 0;
  bool same = true;
  while (!rukms.reap(status, WNOHANG)) {
    std::string seen(old.size() + 80, '\0');
    const ssize_t n = ::pread(reader, seen.data(), seen.size(), 0);
    same = same && n == static_cast<ssize_t>(old.size()) && seen.compare(0, old.size(), old) == 0;
    ++reads;
  }
  ::close(reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(same) << "after " << reads << " reads";
  // One that opens the area afterwards reads the new records.
  EXPECT_EQ(fs::file_size("Dir1a"), 200000u * 80);
}

}  // namespace
}  // namespace ruk
