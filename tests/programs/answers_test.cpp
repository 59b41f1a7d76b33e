// Every program answers --help and --version before anything else (no
// terminal, no data file needed), and refuses an option it does not know.
#include <gtest/gtest.h>

#include <string>

#include "program_table.h"
#include "run_program.h"
#include "temp_dir.h"
#include "version.h"

namespace {

using ruk::testing::run_program;

TEST(ProgramAnswers, HelpAndVersionOnStandardOutputWithStatusZero) {
  ruk::testing::TempDir dir;  // the current directory, empty: no data file is looked at
  for (const ProgramEntry& p : kPrograms) {
    SCOPED_TRACE(p.name);
    for (const char* help : {"--help", "-h"}) {
      const auto r = run_program({p.path, help});
      EXPECT_EQ(r.status, 0) << help;
      EXPECT_EQ(r.out.rfind(std::string(p.name) + " - ", 0), 0u) << r.out;
      EXPECT_NE(r.out.find("Usage: " + std::string(p.name)), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("Data files"), std::string::npos) << r.out;
      EXPECT_EQ(r.err, "");
    }
    const auto v = run_program({p.path, "--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, ruk::version_line(p.name));
    EXPECT_EQ(v.err, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(ProgramAnswers, AnUnknownOptionIsRefusedInWordsWithStatusTwo) {
  ruk::testing::TempDir dir;
  for (const ProgramEntry& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const auto r = run_program({p.path, "--no-such-option"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(std::string(p.name) + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("--no-such-option"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

}  // namespace
