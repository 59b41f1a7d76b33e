// Every program answers --help and --version before anything else (no
// terminal, no data file needed), and refuses an option it does not know;
// the compilers take a listing named like an option after "--" or as
// "./-name".
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "program_table.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"
#include "version.h"

namespace {

using ruk::testing::run_program;

// One empty scratch directory serves the programs in turn, so a file that one of them creates
// while answering shows up in the check at the end of its round.
TEST(ProgramAnswers, HelpAndVersionOnStandardOutputWithStatusZero) {
  ruk::testing::TempDir dir;  // the current directory, empty: no data file is looked at
  for (const ProgramEntry& p : kPrograms) {
    SCOPED_TRACE(p.name);
    for (const char* help : {"--help", "-h"}) {
      const auto r = run_program({p.path, help});
      EXPECT_EQ(r.status, 0) << help;
      // rfind with position 0 can match only at the very start, so this asks that the help begins
      // with the program's name and " - "; find would also accept it further down.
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

// The helps of the viewer, rukarea (its commands' too), the compilers, rukscan
// and rukexport keep within 80 columns and read alike: no notes of the
// command-line library's own.
TEST(ProgramAnswers, EveryHelpKeepsWithinEightyColumnsInTheProgramsOwnWords) {
  ruk::testing::TempDir dir;
  const std::set<std::string_view> programs = {"ruk",    "rukarea", "rukms",
                                               "rukdor", "rukscan", "rukexport"};
  std::vector<std::vector<std::string>> helps;
  for (const ProgramEntry& p : kPrograms)
    if (programs.count(p.name) != 0) helps.push_back({p.path, "--help"});
  for (const ProgramEntry& p : kPrograms) {
    if (std::string_view(p.name) != "rukarea") continue;
    for (const char* command :
         {"list", "set", "skip", "clear", "remove", "header", "export", "import", "files"})
      helps.push_back({p.path, command, "--help"});
  }
  for (const auto& argv : helps) {
    SCOPED_TRACE(argv[0] + " " + argv[1]);
    const auto r = run_program(argv);
    // A failed run ends the whole test here, since the width and wording checks below would say
    // nothing about an empty or broken help.
    ASSERT_EQ(r.status, 0) << r.err;
    std::size_t at = 0;
    while (at < r.out.size()) {
      // The last line may lack a newline: find then gives npos, and min brings it down to the
      // size. For "ab\ncd" the rounds measure 0 to 2 and 3 to 5, then at is 6 and the loop ends.
      // Widths are counted in bytes, so a character of several bytes counts more than once.
      const std::size_t end = std::min(r.out.find('\n', at), r.out.size());
      EXPECT_LE(end - at, 80U) << r.out.substr(at, end - at);
      at = end + 1;
    }
    for (const char* note : {"Needs:", "Excludes:", ":INT", "REQUIRED", "Print this help"})
      EXPECT_EQ(r.out.find(note), std::string::npos) << note << "\n" << r.out;
    // Only the helps of whole programs, with two words in argv, must show this line; the rukarea
    // command helps have three and are let off.
    if (argv.size() == 2) {
      EXPECT_NE(r.out.find("  -h, --help"), std::string::npos) << r.out;
    }
  }
}

// /dev/full can be opened but fails each write with "no space left". Output held in a buffer meets
// that failure only when it is flushed, so the exit status has to wait for the flush.
TEST(ProgramAnswers, AnAnswerThatCannotBeWrittenIsAWriteErrorInWords) {
  ruk::testing::TempDir dir;
  ruk::testing::ProgramOptions full;
  full.stdout_to = "/dev/full";
  for (const ProgramEntry& p : kPrograms) {
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(p.name) + " " + option);
      const auto r = run_program({p.path, option}, full);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err.rfind(std::string(p.name) + ": write error: ", 0), 0u) << r.err;
    }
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

// An unknown name gives an empty path rather than an exception, so the names in the case table
// must match kPrograms letter for letter.
const char* path_of(std::string_view name) {
  for (const ProgramEntry& p : kPrograms)
    if (p.name == name) return p.path;
  return "";
}

TEST(ProgramAnswers, TheCompilersTakeAListingNamedLikeAnOptionAfterDoubleDashOrAsDotSlash) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    int status;
    const char* compiled;  // the compiled listing written, or "" for none
  };
  const Case cases[] = {
      {"rukms", {"--", "-NEW.LST", "6"}, 0, "Dir6a"},
      {"rukms", {"./-NEW.LST", "7"}, 0, "Dir7a"},
      {"rukms", {"-NEW.LST", "8"}, 2, ""},
      {"rukdor", {"--", "-NEW.LST", "6"}, 0, "Dir6a"},
      {"rukdor", {"./-NEW.LST", "7"}, 0, "Dir7a"},
      {"rukdor", {"-NEW.LST", "8"}, 2, ""},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case keeps the compiled listing of one from passing for the
    // output of another.
    ruk::testing::TempDir dir;
    // One entry in either layout's columns: name 1-12, then size and date.
    ruk::testing::write_file("-NEW.LST", "GAMES.ZIP       12k 03/15/93 A game\r\n");
    std::vector<std::string> argv = {path_of(c.program)};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(std::string(c.program) + " " + c.arguments[0]);
    const auto r = run_program(argv);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (*c.compiled != '\0') {
      EXPECT_GT(ruk::testing::records_of(c.compiled).size(), 0u);
    } else {
      // The message must name the whole word and end right after it: -NEW.LST could also be split
      // into single-letter options, and a complaint about -N alone would fail here.
      EXPECT_EQ(r.err.rfind(std::string(c.program) + ": unknown option -NEW.LST\n", 0), 0u)
          << r.err;
      EXPECT_EQ(dir.entries(), (std::set<std::string>{"-NEW.LST"}));
    }
  }
}

}  // namespace
