// The sysop's check run on an uploaded file: real programs (shell scripts
// written by the test, started without a shell by the door's code), their
// three answers, the arguments they get, the descriptors they inherit, and
// a check that never answers ended with what it started.
#include "upload_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "temp_dir.h"
#include "test_files.h"

namespace {

using ruk::testing::read_file;
using ruk::testing::TempDir;
using ruk::testing::write_file;
using ruk::upload::CheckAnswer;
using ruk::upload::CheckSubject;
using ruk::upload::run_check;

// A check program of `body` in the current directory, by its full path.
std::string script(const std::string& name, const std::string& body) {
  write_file(name, "#!/bin/sh\n" + body + "\n");
  ::chmod(name.c_str(), 0755);
  return (std::filesystem::current_path() / name).string();
}

const CheckSubject kSubject{"/tmp/up/CHESS.ZIP", "CHESS.ZIP", 3000, 9, "Ann Smith"};

TEST(UploadCheck, ExitStatusDecides) {
  TempDir dir;
  const struct {
    const char* body;
    CheckAnswer answer;
    const char* detail;
  } cases[] = {
      {"exit 0", CheckAnswer::kTaken, "exit status 0"},
      {"exit 1", CheckAnswer::kRefused, "exit status 1"},
      {"exit 3", CheckAnswer::kHeld, "exit status 3"},
      {"kill -SEGV $$", CheckAnswer::kHeld, "ended by signal 11"},
  };
  for (const auto& c : cases) {
    const auto result = run_check({script("check", c.body)}, kSubject, 10);
    EXPECT_EQ(result.answer, c.answer) << c.body;
    EXPECT_EQ(result.detail, c.detail) << c.body;
  }
  const auto missing = run_check({(dir.path() / "no-such-check").string()}, kSubject, 10);
  EXPECT_EQ(missing.answer, CheckAnswer::kHeld);
  EXPECT_EQ(missing.detail.rfind("could not be started: ", 0), 0u) << missing.detail;
}

TEST(UploadCheck, PlaceholdersBecomeWholeArgumentsAndNoShellReadsThem) {
  TempDir dir;
  const std::string check =
      script("check", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >args");
  CheckSubject subject = kSubject;
  subject.caller = "$(touch pwned) {name}; `id` *";
  const auto result = run_check(
      {check, "{file}", "--as={name}:{size}", "{area}", "{caller}", "{caller"}, subject, 10);
  EXPECT_EQ(result.answer, CheckAnswer::kTaken);
  EXPECT_EQ(read_file("args"),
            "[/tmp/up/CHESS.ZIP]\n[--as=CHESS.ZIP:3000]\n[9]\n[$(touch pwned) {name}; `id` *]\n"
            "[{caller]\n");
  EXPECT_FALSE(ruk::testing::exists("pwned"));
}

TEST(UploadCheck, OnlyTheStandardDescriptorsOnNullAreHanded) {
  TempDir dir;
  // No close-on-exec: would leak without care. Above the low numbers the
  // shell opens for its own pipes.
  const int opened = ::open(".", O_RDONLY);
  const int kept = ::dup2(opened, 50);
  ::close(opened);
  ASSERT_EQ(kept, 50);
  // Looked at before any redirection of the shell's own.
  const std::string check = script("check",
                                   "set -- $(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2) "
                                   "$(test -e /proc/$$/fd/" +
                                       std::to_string(kept) +
                                       " && echo leaked)\n"
                                       "echo \"$@\" >where");
  run_check({check}, kSubject, 10);
  ::close(kept);
  EXPECT_EQ(read_file("where"), "/dev/null /dev/null /dev/null\n");
}

// Running: neither gone nor a zombie waiting for whoever reaps orphans.
bool alive(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

TEST(UploadCheck, NoAnswerInTimeHoldsTheFileAndEndsWhatTheCheckStarted) {
  TempDir dir;
  // One check goes at SIGTERM, one ignores it; each leaves a child behind.
  for (const char* body : {"sleep 60 & echo $! >child; sleep 60",
                           "trap '' TERM; sleep 60 & echo $! >child; while :; do sleep 1; done"}) {
    const auto start = std::chrono::steady_clock::now();
    std::filesystem::remove("child");
    const auto result = run_check({script("check", body)}, kSubject, 1);
    EXPECT_EQ(result.answer, CheckAnswer::kHeld) << body;
    EXPECT_EQ(result.detail, "no answer within 1 s") << body;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << body;
    // On a machine too busy to start the child within the second there is
    // none to look for.
    const std::string written = read_file("child");
    if (written.find('\n') == std::string::npos) continue;
    const pid_t child = std::stoi(written);
    for (int i = 0; i < 200 && alive(child); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(alive(child)) << body;
  }
}

}  // namespace
