// `rukarea files N DIR` on real configurations in scratch directories: the
// text each leaves (every other line kept), what inih reads back from it,
// the values it refuses with the file left as it was, and `rukarea list`.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board_config.h"
#include "file_records.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk::testing {
namespace {

// LC_ALL is set for the program, so that its character set does not depend on the environment the
// tests are started from.
ProgramResult rukarea(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {RUKAREA_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramOptions o;
  o.env["LC_ALL"] = "C.UTF-8";
  return run_program(argv, o);
}

// A command with the configuration it starts from and the exact text it must leave. `args` also
// supplies the expected reading: args[1] must be the area's number and args[2] its directory.
struct FilesCase {
  const char* what;
  std::optional<std::string> before;  // the file's name is rukanda.ini; nullopt: none
  std::vector<std::string> args;
  std::string after;
};

// Each result is checked twice: as text, which shows that the other lines stayed, and through
// read_board_config, which shows that the setting has its intended meaning.
TEST(RukareaFiles, EachCommandLeavesThisConfiguration) {
  // Holds what an edit could easily lose: a comment line, a comment after a value, a blank line,
  // and a key following the one replaced.
  const std::string sysops =
      "; Board settings\n[door]\nlog = /var/log/bbs/dl.log ; kept\n\n[area 2]\nfiles = /srv/b\n"
      "other = kept\n";
  // The CRLF case expects the inserted line to end in CRLF too, like its neighbours. In the last
  // case the second value has to go because the later one would win: with "Files: b" left in, area
  // 1 would read as b, not c. Its emptied heading stays.
  const std::vector<FilesCase> cases = {
      {"a new file", std::nullopt, {"files", "1", "/srv/games"}, "[area 1]\nfiles = /srv/games\n"},
      {"a new section at the end",
       sysops,
       {"files", "1", "/srv/games"},
       sysops + "\n[area 1]\nfiles = /srv/games\n"},
      {"the key's line replaced in place",
       sysops,
       {"files", "2", "/srv/b new"},
       "; Board settings\n[door]\nlog = /var/log/bbs/dl.log ; kept\n\n[area 2]\n"
       "files = /srv/b new\nother = kept\n"},
      {"a section without the key gets it under its heading, any case",
       "[AREA  3]\r\nname = x\r\n",
       {"files", "3", "rel/dir"},
       "[AREA  3]\r\nfiles = rel/dir\r\nname = x\r\n"},
      {"a second value, which inih would take, left out",
       "[area 1]\nfiles = a\n[area 1]\nFiles: b\n",
       {"files", "1", "c"},
       "[area 1]\nfiles = c\n[area 1]\n"},
  };
  for (const FilesCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Without `before` no file is written at all, which is not the same as an empty one.
    if (c.before) write_file("rukanda.ini", *c.before);
    const ProgramResult r = rukarea(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file("rukanda.ini"), c.after);
    const BoardConfig config = read_board_config();
    // at() throws when the area has no entry, so a setting that was not read back fails the test
    // too.
    EXPECT_EQ(config.file_directories.at(std::stol(c.args[1])), c.args[2]);
  }
}

TEST(RukareaFiles, FoundInAnyCaseAndReadBackWithTheLog) {
  TempDir dir;
  write_file("RUKANDA.INI", "[Door]\nLOG = dl.log\n");
  ASSERT_EQ(rukarea({"files", "7", "/srv/x"}).status, 0);
  // The existing file must be the one changed; a second one under the lower-case name would split
  // the board's settings between two files.
  EXPECT_FALSE(exists("rukanda.ini"));
  const BoardConfig config = read_board_config();
  EXPECT_EQ(config.log_file, "dl.log");
  EXPECT_EQ(config.file_directories, (std::map<long, std::string>{{7, "/srv/x"}}));
}

TEST(RukareaFiles, RefusedValuesLeaveTheFileAsItWas) {
  const std::string before = "[area 1]\nfiles = /srv/a\n";
  // Apart from the two area numbers, these are values that could not be read back as given. A line
  // feed would begin a second setting, inih strips a leading blank, and it takes " ;" as the start
  // of a comment. The 200 characters make a line of 208 with "files = " before them, over the
  // limit of 198.
  const std::vector<std::vector<std::string>> refused = {
      {"files", "0", "/srv/x"},
      {"files", "32768", "/srv/x"},
      {"files", "1", ""},
      {"files", "1", "/srv/a\nfiles = /etc"},
      {"files", "1", " /srv/x"},
      {"files", "1", "/srv/x ;comment"},
      {"files", "1", std::string(200, 'd')},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[2]);
    TempDir dir;
    write_file("rukanda.ini", before);
    const ProgramResult r = rukarea(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(read_file("rukanda.ini"), before);
  }
  TempDir dir;
  // Here the file itself is at fault: the heading lacks its bracket. The command must name that
  // line and write nothing, even though its own arguments are good.
  write_file("rukanda.ini", "[area 1\nfiles\n");
  const ProgramResult r = rukarea({"files", "1", "/srv/x"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("rukanda.ini: line 1"), std::string::npos) << r.err;
  EXPECT_EQ(read_file("rukanda.ini"), "[area 1\nfiles\n");
}

TEST(RukareaFiles, ALongLineIsToldByItsOwnNumber) {
  TempDir dir;
  // A comment longer than a line inih reads is harmless: kept, and passed over.
  const std::string comment = "; " + std::string(218, 'c') + "\n";
  // The long comment stands between two sections, so the count of 3 below shows that area 2, after
  // it, is still read along with the new area 3.
  write_file("rukanda.ini", "[area 1]\nfiles = /srv/a\n" + comment + "[area 2]\nfiles = /srv/b\n");
  ProgramResult r = rukarea({"files", "3", "/srv/c"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(read_file("rukanda.ini").find(comment), std::string::npos);
  EXPECT_EQ(read_board_config().file_directories.size(), 3u);
  // A setting that long is refused by its line, not by the next one.
  write_file("rukanda.ini", "[area 1]\nname = x\nfiles = /" + std::string(218, 'd') + "\n");
  r = rukarea({"list"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "rukarea: rukanda.ini: line 3: longer than 198 characters, more than a setting's line "
            "can hold\n");
}

TEST(RukareaFiles, ListShowsTheDirectories) {
  TempDir dir;
  write_area_list({"Games", "Utilities"});
  std::filesystem::create_directory("games");
  ASSERT_EQ(rukarea({"files", "1", "games"}).status, 0);
  // A directory that does not exist brings a message but no failure: the status is 0 and the
  // setting is stored, as the list below shows.
  const ProgramResult missing = rukarea({"files", "2", "nowhere"});
  ASSERT_EQ(missing.status, 0);
  EXPECT_NE(missing.err.find("no directory"), std::string::npos) << missing.err;
  const ProgramResult list = rukarea({"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  // The line ends are part of the match, so the two areas must stand on adjacent lines with
  // nothing after the directory.
  EXPECT_NE(list.out.find("    1  games\n    2  nowhere\n"), std::string::npos) << list.out;
  const ProgramResult json = rukarea({"list", "--json"});
  EXPECT_NE(json.out.find("\"files_directory\": \"games\""), std::string::npos) << json.out;
}

}  // namespace
}  // namespace ruk::testing
