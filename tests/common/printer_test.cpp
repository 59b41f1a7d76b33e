// The line printer: lines appended with CR LF, failures by number.
#include "printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "failure.h"
#include "temp_dir.h"
#include "termination.h"
#include "test_files.h"

namespace ruk {
namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  static std::string contents(const fs::path& p) { return testing::read_file(p); }

  // The failure number print_line raises, or nullopt when it printed.
  static std::optional<int> failure_of(Printer& printer) {
    try {
      printer.print_line("x");
    } catch (const Failure& f) {
      return f.number();
    }
    return std::nullopt;
  }

  testing::TempDir temp_;
  const fs::path dir_ = temp_.path();
};

TEST_F(PrinterTest, AppendsEachLineWithCrLf) {
  const fs::path lpt1 = dir_ / "lpt1";
  Printer printer(lpt1.string(), true);
  printer.print_line("FILE.ZIP   12K  Text\xB3 with \xDB bytes");
  printer.print_line("");
  EXPECT_EQ(contents(lpt1), "FILE.ZIP   12K  Text\xB3 with \xDB bytes\r\n\r\n");
  // What was there stays: the printer appends.
  Printer again(lpt1.string(), true);
  again.print_line("third");
  EXPECT_EQ(contents(lpt1), "FILE.ZIP   12K  Text\xB3 with \xDB bytes\r\n\r\nthird\r\n");
}

TEST_F(PrinterTest, PathFromTheEnvironment) {
  const char* before = std::getenv("RUK_PRINTER");
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  const fs::path lpt1 = dir_ / "printer.txt";
  ::setenv("RUK_PRINTER", lpt1.c_str(), 1);
  Printer from_setting;
  EXPECT_EQ(from_setting.path(), lpt1.string());
  from_setting.print_line("hello");  // created, as the setting names a file
  EXPECT_EQ(contents(lpt1), "hello\r\n");

  ::unsetenv("RUK_PRINTER");
  Printer by_default;
  EXPECT_EQ(by_default.path(), "/dev/lp0");
  if (!fs::exists("/dev/lp0")) {
    // A missing device is a printer not ready, never a file to create.
    EXPECT_EQ(failure_of(by_default), failure::kDeviceFault);
    EXPECT_FALSE(fs::exists("/dev/lp0"));
  }
  if (saved) ::setenv("RUK_PRINTER", saved->c_str(), 1);
}

TEST_F(PrinterTest, UnwritablePathsAreDeviceFaults) {
  const fs::path read_only = dir_ / "read-only";
  std::ofstream(read_only).put('x');
  fs::permissions(read_only, fs::perms::owner_read);
  struct Case {
    const char* name;
    fs::path path;
    bool create;
  };
  const Case cases[] = {
      {"missing folder", dir_ / "no" / "such" / "file", true},
      {"a folder", dir_, true},
      {"missing file not to create", dir_ / "absent", false},
      {"read-only file", read_only, true},
  };
  for (const Case& c : cases) {
    // Permissions do not stop root.
    if (c.path == read_only && ::geteuid() == 0) continue;
    Printer printer(c.path.string(), c.create);
    EXPECT_EQ(failure_of(printer), failure::kDeviceFault) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

TEST_F(PrinterTest, NoSpaceIsOutOfPaper) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Printer printer("/dev/full", false);
  EXPECT_EQ(failure_of(printer), failure::kOutOfPaper);
}

TEST_F(PrinterTest, ControlBytesOfTheTextGoOutAsBlanks) {
  const fs::path lpt1 = dir_ / "lpt1";
  Printer printer(lpt1.string(), true);
  using namespace std::string_literals;
  printer.print_line("A\x1b[2J\x0c\r\nB\x7f\x00\x9b\xff"s);
  // Codes 128 and up are the printer's own characters and stay.
  EXPECT_EQ(contents(lpt1), "A [2J   B  \x9b\xff\r\n"s);
}

// A named pipe as the printer, with a peer on its other end doing what a
// spooler might while the line is printed. Nothing of it may block for ever.
TEST_F(PrinterTest, NamedPipeReadersThatComeGoOrStall) {
  ::signal(SIGPIPE, SIG_IGN);  // as the viewer does: a broken pipe is a failure
  // A no-op handler without SA_RESTART: the signal only cuts a wait short.
  struct sigaction wake {};
  wake.sa_handler = [](int) {};
  ::sigaction(SIGUSR1, &wake, nullptr);
  // A handler that notes a termination, as the console's does, run on the
  // printing thread by the signal sent to it.
  struct sigaction terminate {};
  terminate.sa_handler = [](int) { termination::note(SIGTERM); };
  ::sigaction(SIGUSR2, &terminate, nullptr);
  const pthread_t printing_thread = ::pthread_self();

  enum class Outcome { kPrinted, kNotReady, kInterrupted };
  // Fills a pipe that has a reader who takes nothing.
  const auto fill = [](const fs::path& fifo, int& reader) {
    reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    const std::string block(4096, 'f');
    while (::write(writer, block.data(), block.size()) > 0) {
    }
    ::close(writer);
  };
  struct Case {
    const char* name;
    // Runs before the print; may leave a reader open in `reader`.
    std::function<void(const fs::path&, int& reader)> before;
    // Runs on a thread while the line is printed.
    std::function<void(const fs::path&, int& reader)> during;
    Outcome outcome;
  };
  const Case cases[] = {
      {"no reader ever", nullptr, nullptr, Outcome::kNotReady},
      // A spooler holding the pipe open both ways for its whole session:
      // the open and the write go through at once, within the short wait.
      {"a reader that keeps the pipe open for reading and writing",
       [](const fs::path& fifo, int& reader) { reader = ::open(fifo.c_str(), O_RDWR); }, nullptr,
       Outcome::kPrinted},
      {"the spooler's next job opens the pipe a moment later", nullptr,
       [](const fs::path& fifo, int& reader) {
         ::usleep(50 * 1000);
         reader = ::open(fifo.c_str(), O_RDONLY);
       },
       Outcome::kPrinted},
      {"a reader that stopped reading", fill, nullptr, Outcome::kNotReady},
      {"a stalled reader going away: a broken pipe", fill,
       [](const fs::path&, int& reader) {
         ::usleep(50 * 1000);
         ::close(reader);
         reader = -1;
       },
       Outcome::kNotReady},
      {"a termination signal while the pipe is full", fill,
       [printing_thread](const fs::path&, int&) {
         ::usleep(50 * 1000);
         ::pthread_kill(printing_thread, SIGUSR2);
       },
       Outcome::kInterrupted},
  };
  for (const Case& c : cases) {
    const fs::path fifo = dir_ / "fifo";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int reader = -1;
    if (c.before) c.before(fifo, reader);
    // The ready wait: long enough for the peers, short for the stalls
    // (the termination case must end long before it runs out).
    const bool peer_ends_it = c.during != nullptr;
    Printer printer(fifo.string(), true, peer_ends_it ? 20000 : 200);
    std::thread peer;
    if (c.during) peer = std::thread([&] { c.during(fifo, reader); });
    Outcome outcome = Outcome::kPrinted;
    try {
      printer.print_line("ENTRY.ZIP");
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), failure::kDeviceFault) << c.name;
      outcome = Outcome::kNotReady;
    } catch (const Interrupted& i) {
      EXPECT_EQ(i.signal_number(), SIGTERM) << c.name;
      outcome = Outcome::kInterrupted;
    }
    if (peer.joinable()) peer.join();
    termination::forget();
    EXPECT_EQ(outcome, c.outcome) << c.name;
    if (c.outcome == Outcome::kPrinted) {
      char got[32] = {};
      EXPECT_EQ(::read(reader, got, sizeof got), 11) << c.name;
      EXPECT_STREQ(got, "ENTRY.ZIP\r\n") << c.name;
    }
    if (reader >= 0) ::close(reader);
  }
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGUSR2, SIG_DFL);
}

}  // namespace
}  // namespace ruk
