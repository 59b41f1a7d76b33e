// The download log's lines: texts quoted so that a line stays one line of
// well-formed UTF-8 whatever a name holds.
#include "download_log.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "test_files.h"

namespace {

using ruk::viewer::log_quoted;

// Whole UTF-8 sequences pass through unchanged, while a byte that belongs to none is written as \x
// and two hex digits. In the cut sequence C3 needs a continuation byte and "~" is not one, so C3
// alone is escaped and the text after it is kept. Quotes, backslashes and control characters
// become "?": in the last case the closing quote, the backslash and ESC give the three in a row
// after "hi".
TEST(DownloadLog, TextsAreQuotedAsWellFormedUtf8) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"DOOM.ZIP", "\"DOOM.ZIP\""},
      {"T\xC3\xA9l\xC3\xA9"
       "chargement.zip",
       "\"T\xC3\xA9l\xC3\xA9"
       "chargement.zip\""},
      {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xE2\x82\xAC \xF0\x9F\x98\x80\""},  // 3 and 4 bytes
      {"T\xC3~4O.zip", "\"T\\xC3~4O.zip\""},                                   // a cut sequence
      {"\xE9t\xE9", "\"\\xE9t\\xE9\""},                                        // Latin-1
      {"\xC0\xAF", "\"\\xC0\\xAF\""},                                          // overlong "/"
      {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},                                 // a surrogate
      {"\xF4\x90\x80\x80", "\"\\xF4\\x90\\x80\\x80\""},                        // past U+10FFFF
      {"\xE2\x82", "\"\\xE2\\x82\""},                                          // cut at the end
      {"say \"hi\"\\\x1b[2J\n", "\"say ?hi???[2J?\""},
  };
  for (const auto& c : cases) EXPECT_EQ(log_quoted(c.text), c.quoted) << c.text;
}

TEST(DownloadLog, AFailedWriteIsReportedNotThrown) {
  ruk::testing::TempDir dir;
  // Opening /dev/full succeeds and writing to it fails with ENOSPC, so ok() is true until the
  // first write and false after it.
  ruk::viewer::DownloadLog full("/dev/full");
  EXPECT_TRUE(full.ok());
  EXPECT_FALSE(full.write("Ann", 1, "A.ZIP", 1, "started"));
  EXPECT_FALSE(full.ok());
  EXPECT_EQ(full.reason(), "No space left on device");
  ruk::viewer::DownloadLog none("");
  EXPECT_TRUE(none.write("Ann", 1, "A.ZIP", 1, "sent"));
  ruk::viewer::DownloadLog written("d.log");
  EXPECT_TRUE(written.write("Ann", 1, "A.ZIP", 1, "sent"));
  // The search begins at the blank before caller=, which leaves the start of the line unchecked,
  // and takes in the newline that ends the entry.
  EXPECT_NE(ruk::testing::read_file("d.log").find(" caller=\"Ann\" area=1 file=\"A.ZIP\" bytes=1 "
                                                  "result=\"sent\"\n"),
            std::string::npos);
}

}  // namespace
