// The door's settings in rukanda.ini: the database and the daily limits,
// and a limit that is no number refused with its line.
#include "board_config.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The first text has no [door] section and must give the defaults. The second differs from the
// plain spelling in the case of its names, in the blanks around "=" and in a comment after a
// value, none of which may change what is read.
TEST(BoardConfig, DoorSettingsAndTheirDefaults) {
  const ruk::BoardConfig none = ruk::parse_board_config("rukanda.ini", "[area 1]\nfiles = x\n");
  EXPECT_EQ(none.database_file, "rukanda.db");
  EXPECT_EQ(none.daily_kilobytes, 0);
  EXPECT_EQ(none.daily_files, 0);
  const ruk::BoardConfig set = ruk::parse_board_config(
      "rukanda.ini",
      "[Door]\nDatabase = state/callers.db\ndaily_kilobytes = 10240 ; ten M\ndaily_files=20\n");
  EXPECT_EQ(set.database_file, "state/callers.db");
  EXPECT_EQ(set.daily_kilobytes, 10240);
  EXPECT_EQ(set.daily_files, 20);
  for (const char* bad : {"lots", "-1", "10K", "99999999999"}) {
    try {
      ruk::parse_board_config("rukanda.ini", "[door]\n\ndaily_files = " + std::string(bad) + "\n");
      ADD_FAILURE() << bad << " accepted";
    } catch (const ruk::BoardConfigError& e) {
      EXPECT_EQ(std::string(e.what()), "rukanda.ini: line 3: daily_files = " + std::string(bad) +
                                           ": not a whole number from 0 to 2000000000");
    }
  }
}

TEST(BoardConfig, ALineLongerThanInihReadsIsToldByItsOwnNumber) {
  const auto files_of = [](const std::string& text) {
    return ruk::parse_board_config("rukanda.ini", text).file_directories;
  };
  const std::map<long, std::string> both = {{1, "a"}, {2, "b"}};
  // Comments and blank lines may be of any of these lengths, and [area 2] after them must still be
  // found. The last is 198 characters without its CR, 199 with it.
  for (const std::string& comment : {"; " + std::string(218, 'x'), "  # " + std::string(300, 'x'),
                                     std::string(250, ' '), "; " + std::string(196, 'x') + "\r"})
    EXPECT_EQ(files_of("[area 1]\nfiles = a\n" + comment + "\n[area 2]\nfiles = b\n"), both)
        << comment.size();
  // 198 characters and the line end: the longest line inih reads whole.
  EXPECT_EQ(files_of("[area 1]\nfiles = " + std::string(190, 'd') + "\n").at(1).size(), 190u);
  // "files = " takes 8 characters, so 191 more make 199, one too many. The second text has no line
  // end, so the limit must hold at the end of the file too.
  for (const std::string& text : {"[area 1]\nname = x\nfiles = " + std::string(191, 'd') + "\n",
                                  "[area 1]\nname = x\nfiles = " + std::string(191, 'd')}) {
    try {
      files_of(text);
      ADD_FAILURE() << "a long line accepted";
    } catch (const ruk::BoardConfigError& e) {
      EXPECT_EQ(std::string(e.what()),
                "rukanda.ini: line 3: longer than 198 characters, more than a setting's line can "
                "hold");
    }
  }
}

}  // namespace
