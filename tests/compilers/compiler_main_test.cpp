// The compilers' single failure handler, in a child process whose standard
// files are plain files (no terminal), as a script runs a compiler.
#include "compiler_main.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "failure.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk {
namespace {

const UsageText kUsage{"TEST compiler v1", {{colour::kYellow, "Syntax: TEST"}}};
const CompilerAbout kAbout{"test", "tests.", "[Word]", ""};

struct Ended {
  int status = -1;
  std::string err;
};

// compiler_main() over `run` in a child, standard output and error into files.
Ended main_in_child(const CompilerRun& run) {
  testing::TempDir dir;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0)
      ::_exit(99);
    char name[] = "test";
    char* argv[] = {name, nullptr};
    ::_exit(compiler_main(1, argv, kAbout, kUsage, run));
  }
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  Ended ended;
  if (WIFEXITED(raw)) ended.status = WEXITSTATUS(raw);
  ended.err = testing::read_file("err");
  return ended;
}

// The usage text with its error line, then the failure in words as the
// last line.
TEST(CompilerMain, EveryKindOfFailureEndsWithItsNumberOnStandardError) {
  struct Case {
    const char* what;
    std::function<void()> thrown;
    const char* line;
    const char* words;
  } cases[] = {
      {"a failure", [] { fail(failure::kDiskFull, "write Dir1a", "Dir1a"); }, "*** Error 61 ***",
       "test: Dir1a: disk full (error 61)\n"},
      {"no memory", [] { throw std::bad_alloc(); }, "*** Error 7 ***",
       "test: out of memory (error 7)\n"},
      {"any other exception", [] { throw std::logic_error("broken"); }, "*** Error 51 ***",
       "test: internal error (error 51)\n"},
  };
  for (const Case& c : cases) {
    const Ended ended = main_in_child([&](Console&, const std::vector<std::string>&, TextOutput&) {
      c.thrown();
      return 0;
    });
    EXPECT_EQ(ended.status, 2) << c.what;
    EXPECT_NE(ended.err.find("TEST compiler v1\n"), std::string::npos) << c.what << ended.err;
    EXPECT_NE(ended.err.find(std::string(c.line) + "\n"), std::string::npos) << c.what << ended.err;
    const std::string words = c.words;
    EXPECT_TRUE(ended.err.size() > words.size() &&
                ended.err.compare(ended.err.size() - words.size(), words.size(), words) == 0)
        << c.what << ended.err;
  }
}

TEST(CompilerMain, TheRunsStatusIsTheExitStatus) {
  EXPECT_EQ(main_in_child([](Console&, const std::vector<std::string>&, TextOutput&) {
              return 1;
            }).status,
            1);
}

}  // namespace
}  // namespace ruk
