// The line printer: lines appended with CR LF, failures by number.
#include "printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "failure.h"

namespace ruk {
namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "printer_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The failure number print_line raises, or nullopt when it printed.
  static std::optional<int> failure_of(Printer& printer) {
    try {
      printer.print_line("x");
    } catch (const Failure& f) {
      return f.number();
    }
    return std::nullopt;
  }

  fs::path dir_;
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

TEST_F(PrinterTest, FifoWithoutReaderFailsAtOnce) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Printer printer(fifo.string(), true);
  // Opened blocking, this would wait for a reader for ever.
  EXPECT_EQ(failure_of(printer), failure::kDeviceFault);
}

}  // namespace
}  // namespace ruk
