// A listed file of a byte or more is at least 1 K in every layout: the
// real programs compile the small files rukscan lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler_test_support.h"
#include "run_program.h"

namespace ruk {
namespace {

using namespace ruk::testing;

// rukscan's line of a file of `bytes` bytes: the count right-aligned to
// column 21, the date in 24-31.
std::string scan_line(const std::string& name, const std::string& bytes) {
  return pad(name, 12) + " " + std::string(8 - bytes.size(), ' ') + bytes + "  01-03-27  Small";
}

TEST(SmallFiles, AtLeastOneKilobyteThroughBothCompilersAndEveryByteLayout) {
  TempDir dir;
  const std::vector<std::string> lines = {scan_line("ANSIPACK.ZIP", "386"),
                                          scan_line("TINY.TXT", "1"), scan_line("EMPTY.TXT", "0"),
                                          scan_line("KILO.ZIP", "1500")};
  std::string listing;
  for (const std::string& line : lines) listing += line + "\r\n";
  write_file("S.TXT", listing);
  const std::vector<std::string> expected = {
      record("ANSIPACK.ZIP", "   1", "Jan 27", "Small", 1),
      record("TINY.TXT", "   1", "Jan 27", "Small", 1),
      record("EMPTY.TXT", "", "Jan 27", "Small", 0),
      record("KILO.ZIP", "   1", "Jan 27", "Small", 1),
  };
  const std::vector<std::vector<std::string>> runs = {
      {RUKDOR_PATH, "S.TXT", "1"},
      {RUKMS_PATH, "--layout", "pcboard", "S.TXT", "1"},
  };
  for (const std::vector<std::string>& argv : runs) {
    const ProgramResult r = run_program(argv);
    ASSERT_EQ(r.status, 0) << argv[0] << r.err;
    std::vector<std::string> records = records_of("Dir1a");
    records.resize(lines.size());  // rukdor pads with filler records
    EXPECT_EQ(records, expected) << argv[0];
  }
  // The layouts that take bytes round them up to whole K.
  const ProgramResult r = run_program({RUKDOR_PATH, "--layout", "auto", "S.TXT", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(records_of("Dir1a").at(0), record("ANSIPACK.ZIP", "   1", "Jan 27", "Small", 1));
}

}  // namespace
}  // namespace ruk
