// The names a hostile ZMODEM sender gives its files, as a table: what the
// area keeps of each, and why the rest are refused.
#include "received_name.h"

#include <gtest/gtest.h>

#include "short_name.h"

namespace {

using ruk::upload::check_received_name;

// The cases below depend on these spellings: the mixed case shows that names are compared without
// regard to case, and the last one is also taken under its short form.
const std::vector<std::string> kArea = {"GAMES.ZIP", "readme.txt", "Quarterly Report 2026.pdf"};

// Both kinds of slash end a directory part, so "C:\UPLOADS\DOOM.ZIP" comes out as "DOOM.ZIP".
TEST(ReceivedName, TakenNamesKeepTheirLastComponent) {
  const struct {
    const char* received;
    const char* name;
  } cases[] = {
      {"CHESS.ZIP", "CHESS.ZIP"},      {"../../x.zip", "x.zip"},
      {"/etc/hosts.txt", "hosts.txt"}, {"C:\\UPLOADS\\DOOM.ZIP", "DOOM.ZIP"},
      {"dir/sub/NEW.TXT", "NEW.TXT"},
  };
  for (const auto& c : cases) {
    const auto v = check_received_name(c.received, kArea);
    EXPECT_EQ(v.refusal, "") << c.received;
    EXPECT_EQ(v.name, c.name) << c.received;
    // A name that fits the listing is listed as it stands, and long_name stays empty.
    EXPECT_EQ(v.listed, c.name) << c.received;
    EXPECT_EQ(v.long_name, "") << c.received;
  }
}

// Length alone does not decide the fit: "passwd" has six characters but no extension, and it too
// is listed under a short form with the full name kept in long_name.
TEST(ReceivedName, ANameThatDoesNotFitIsListedUnderItsShortForm) {
  for (const char* name : {"Annual Report 2026.pdf", "passwd"}) {
    const auto v = check_received_name(std::string("/etc/") + name, kArea);
    EXPECT_EQ(v.refusal, "");
    EXPECT_EQ(v.name, name);
    EXPECT_EQ(v.listed, ruk::short_entry_name(name));
    EXPECT_EQ(v.long_name, name);
  }
}

TEST(ReceivedName, HostileAndTakenNamesAreRefused) {
  // 304 characters with the extension, past the limit of 255.
  const std::string too_long = std::string(300, 'a') + ".zip";
  const struct {
    // A std::string, since the row with a NUL inside must arrive with all its 8 bytes; a plain C
    // string would end at "nul".
    std::string received;
    const char* refusal;
  } cases[] = {
      {"", "the sender gave no file name"},
      {"../../", "the sender gave no file name"},
      {"..", "the name begins with a full stop"},
      {".hidden", "the name begins with a full stop"},
      {"x/.profile", "the name begins with a full stop"},
      {"a..b.zip", "the name holds \"..\""},
      {"evil\x1b[2J.zip", "the name holds a control character"},
      {std::string("nul\0.zip", 8), "the name holds a control character"},
      {"tab\t.zip", "the name holds a control character"},
      {"del\x7f.zip", "the name holds a control character"},
      {too_long, "the name is longer than 255 characters"},
      {"DESCRIPT.ION", "the name is that of a description file"},
      {"file_id.diz", "the name is that of a description file"},
      {"games.zip", "the area already has a file named GAMES.ZIP"},
      {"README.TXT", "the area already has a file named readme.txt"},
      // Another long name of the same short form would be found by it.
      {"Quarterly Report 2026.pdf", "the area already has a file named Quarterly Report 2026.pdf"},
      {ruk::short_entry_name("Quarterly Report 2026.pdf"),
       "the area already has a file named Quarterly Report 2026.pdf"},
  };
  for (const auto& c : cases) {
    const auto v = check_received_name(c.received, kArea);
    // The exact text also pins which rule answers first: ".." is refused for its leading full
    // stop, not for holding "..".
    EXPECT_EQ(v.refusal, c.refusal) << c.received;
    EXPECT_EQ(v.name, "") << c.received;
  }
}

}  // namespace
