// The [uploads] section of rukanda.ini: its values, their defaults, and a
// message naming the line for every value refused.
#include "upload_settings.h"

#include <gtest/gtest.h>

#include "board_config.h"

namespace {

using ruk::BoardConfigError;
using ruk::parse_board_config;

const std::string kArea = "[area 9]\nfiles = /srv/up\n";

// Gives the parser's message, or "accepted" when nothing was thrown, so a text wrongly let through
// shows up as a plain mismatch. An exception of another type is not caught and fails the test.
std::string refusal(const std::string& text) {
  try {
    parse_board_config("rukanda.ini", text);
  } catch (const BoardConfigError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(UploadSettings, NoSectionTakesNoUploads) {
  EXPECT_FALSE(parse_board_config("rukanda.ini", kArea).uploads);
}

TEST(UploadSettings, ValuesAndDefaults) {
  // Section and key names are matched without regard to case, and area and listing alone make a
  // valid section.
  const auto least =
      parse_board_config("rukanda.ini", kArea + "[Uploads]\nArea = 9\nlisting = UP.TXT\n").uploads;
  // Stops the test here if the section is absent, since the lines below dereference the optional.
  ASSERT_TRUE(least);
  EXPECT_EQ(least->area, 9);
  EXPECT_EQ(least->listing, "UP.TXT");
  EXPECT_EQ(least->max_bytes, ruk::UploadSettings::kDefaultMaxBytes);
  EXPECT_EQ(least->max_files, ruk::UploadSettings::kDefaultMaxFiles);
  EXPECT_EQ(least->min_free, ruk::UploadSettings::kDefaultMinFree);
  EXPECT_TRUE(least->check.empty());

  // The text after the semicolon is a comment, so max_bytes is 2M, or 2 * 1024 * 1024 bytes. A
  // min_free of 0 is valid, while a max_bytes of 0 is refused.
  const auto all =
      parse_board_config("rukanda.ini",
                         kArea +
                             "[uploads]\narea = 9\nlisting=UP.TXT\nmax_bytes = 2M ; "
                             "two\nmax_files=3\nmin_free = 0\n"
                             "check = /usr/bin/scan \"{file}\" --as=\"{name} of {caller}\" {size} "
                             "{area}\ncheck_seconds = 5\nquarantine = /srv/held\n")
          .uploads;
  ASSERT_TRUE(all);
  EXPECT_EQ(all->max_bytes, 2 * 1024 * 1024);
  EXPECT_EQ(all->max_files, 3);
  EXPECT_EQ(all->min_free, 0);
  // The command is split at blanks outside double quotes, and the quotes themselves are dropped,
  // even in the middle of a word: --as="{name} of {caller}" stays one argument. Placeholders are
  // kept as written, since parsing only checks that they are known.
  EXPECT_EQ(all->check, (std::vector<std::string>{"/usr/bin/scan", "{file}",
                                                  "--as={name} of {caller}", "{size}", "{area}"}));
  EXPECT_EQ(all->check_seconds, 5);
  EXPECT_EQ(all->quarantine, "/srv/held");
}

TEST(UploadSettings, EveryBadValueIsNamedWithItsLine) {
  struct Case {
    const char* line;
    // Looked for as part of the refusal, so a message may be cut short here, as several are.
    const char* message;
  } cases[] = {
      {"area = 0", "line 4: area = 0: not a whole number from 1 to 32767"},
      {"area = nine", "line 4: area = nine: not a whole number from 1 to 32767"},
      {"max_bytes = lots",
       "line 4: max_bytes = lots: not a size from 1 to 4096G (bytes, or a number and K, M or G)"},
      {"max_bytes = 0", "line 4: max_bytes = 0: not a size from 1 to 4096G"},
      {"max_bytes = 5000G", "line 4: max_bytes = 5000G: not a size"},
      {"min_free = -1", "line 4: min_free = -1: not a size from 0"},
      {"max_files = 0", "line 4: max_files = 0: not a whole number from 1 to 1000"},
      {"check_seconds = 9999", "line 4: check_seconds = 9999: not a whole number from 1 to 3600"},
      {"check = scan {file}",
       "line 4: check = scan {file}: the program must be named by its full path"},
      {"check = /bin/scan \"{file}",
       "line 4: check = /bin/scan \"{file}: a double quote is not closed"},
      {"check = /bin/scan {path}", "line 4: check = /bin/scan {path}: {path} is no placeholder"},
  };
  for (const Case& c : cases) {
    const std::string text = kArea + "[uploads]\n" + c.line + "\narea = 9\nlisting = UP.TXT\n";
    EXPECT_NE(refusal(text).find(std::string("rukanda.ini: ") + c.message), std::string::npos)
        << c.line << " -> " << refusal(text);
  }
}

// These refusals concern the section as a whole, so they carry no line number.
TEST(UploadSettings, TheSectionAsAWholeMustStand) {
  EXPECT_EQ(refusal(kArea + "[uploads]\n"), "rukanda.ini: [uploads] names no area (area = N)");
  EXPECT_EQ(refusal(kArea + "[uploads]\nmax_files = 2\n"),
            "rukanda.ini: [uploads] names no area (area = N)");
  EXPECT_EQ(refusal(kArea + "[uploads]\narea = 9\n"),
            "rukanda.ini: [uploads] names no listing (listing = FILE) for area 9");
  // The listing is missing too, yet the area's directory is what gets reported: that check comes
  // before the one for the listing.
  EXPECT_EQ(refusal(kArea + "[uploads]\narea = 3\n"),
            "rukanda.ini: [uploads] area = 3: the area has no files = DIR in [area 3]");
  // A quarantine is required only once there is a check; the shortest valid section above has
  // neither.
  EXPECT_EQ(refusal(kArea + "[uploads]\narea = 9\nlisting = UP.TXT\ncheck = /bin/true\n"),
            "rukanda.ini: [uploads] has a check but no quarantine = DIR for the files it refuses");
}

}  // namespace
