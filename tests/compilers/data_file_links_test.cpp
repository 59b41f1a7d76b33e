// Both compilers replacing a compiled listing, and rukms /A the area list,
// where the data file is a symbolic link: replaced (the link kept) only when
// the link leads to a file in the same directory; a link out of it, or to
// nothing, is refused before anything is written, naming link and target.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk::testing {
namespace {

namespace fs = std::filesystem;

const std::string kListing = "**** Games\r\n\r\nA.ZIP           1k 03/15/93 one\r\n";

TEST(DataFileLinks, ReplacedOnlyWithinTheirDirectory) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* link;  // the data file that is a link
  } runs[] = {
      {RUKMS_PATH, {"M.LST", "1", "/L", "/A"}, "Dir1a"},
      {RUKMS_PATH, {"M.LST", "1", "/L", "/A"}, "Arealist.Dat"},
      {RUKDOR_PATH, {"M.LST", "1"}, "Dir1a"},
  };
  const struct {
    const char* what;
    const char* target;
    const char* refusal;  // nullptr: replaced
  } links[] = {
      {"beside it", "real.dat", nullptr},
      {"out of the directory", "elsewhere/victim", "outside its directory"},
      {"to nothing", "gone.dat", "which does not exist"},
  };
  for (const auto& run : runs) {
    for (const auto& link : links) {
      SCOPED_TRACE(std::string(run.program) + " " + run.link + " " + link.what);
      TempDir dir;
      write_file("M.LST", kListing);
      fs::create_directory("elsewhere");
      write_file("elsewhere/victim", "kept");
      write_file("real.dat", "old");
      fs::create_symlink(link.target, run.link);
      std::vector<std::string> argv{run.program};
      argv.insert(argv.end(), run.args.begin(), run.args.end());
      const ProgramResult r = run_program(argv);
      EXPECT_TRUE(fs::is_symlink(run.link));
      EXPECT_EQ(read_file("elsewhere/victim"), "kept");
      EXPECT_FALSE(fs::exists("gone.dat"));
      if (!link.refusal) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(read_file("real.dat"), "old");
      } else {
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(std::string(run.link) + " (a symbolic link to " + link.target + ", " +
                             link.refusal + ")"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(read_file("real.dat"), "old");
        // The list is checked before any compiled listing is touched.
        if (std::string(run.link) == "Arealist.Dat") {
          EXPECT_FALSE(fs::exists("Dir1a"));
        }
      }
    }
  }
}

}  // namespace
}  // namespace ruk::testing
