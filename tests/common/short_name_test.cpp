/*
 * Pins how a file name is turned into the short form an entry can hold. A name that fits is listed
 * unchanged. Any other name keeps up to five characters of its stem, then a tilde, two hash
 * characters and at most three characters of extension. Listings may still hold the earlier form,
 * so a name must answer to both.
 */
#include "short_name.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace ruk {
namespace {

TEST(ShortName, NamesThatFitAreListedAsTheyAre) {
  // LONGNAME.TXT sits on the limit of eight characters, a dot and three more. "x." shows that the
  // dot is required but an extension is not.
  for (const char* name : {"GAMES.ZIP", "A.B", "LONGNAME.TXT", "x.", "1ST-101A.ARJ"}) {
    EXPECT_TRUE(fits_entry_name(name)) << name;
    EXPECT_EQ(listed_name(name), name);
  }
  for (const char* name : {"", "README", ".profile", "STARTUP20.LHA", "two words.txt", "tab\t.x",
                           "\xc3\x89t\xc3\xa9.zip", "CAF\x82.ZIP", "DEL\x7f.ZIP"})
    EXPECT_FALSE(fits_entry_name(name)) << name;
}

TEST(ShortName, AFormHoldsAsciiLettersDigitsAndUnderscoreHyphenOnly) {
  const struct {
    const char* name;
    const char* form;     // listed_name(): the hash is that of the whole name
    const char* earlier;  // earlier_listed_name(): what listings held before
  } cases[] = {
      {"T\xc3\xa9l\xc3\xa9"
       "chargement.zip",
       "Tlcha~4O.zip", "T\xc3\xa9l\xc3~4O.zip"},
      {"\xc3\x89t\xc3\xa9.zip", "t~IY.zip", "\xc3\x89t\xc3\xa9.zip"},
      {"a+b (c) d_e-f.t\xc3\xa9xt", "abcd_~ZK.txt", "a+b(c~ZK.t\xc3\xa9"},
      {"Quarterly Report 2026.pdf", "Quart~3G.pdf", "Quart~3G.pdf"},
  };
  // "a+b (c) d_e-f" loses its blanks, plus and parentheses, giving "abcd_e-f", and is then cut to
  // "abcd_". The earlier form dropped only the blanks and cut by bytes, so it could split a UTF-8
  // character. Both forms carry the same hash.
  for (const auto& c : cases) {
    EXPECT_EQ(listed_name(c.name), c.form) << c.name;
    EXPECT_EQ(earlier_listed_name(c.name), c.earlier) << c.name;
    EXPECT_TRUE(answers_to_entry(c.name, c.form));
    EXPECT_TRUE(answers_to_entry(c.name, c.earlier));
    for (const char ch : listed_name(c.name))
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' ||
                  ch == '~' || ch == '.')
          << c.name;
  }
  EXPECT_FALSE(answers_to_entry("Tlcha~4O.zip", "OTHER.ZIP"));
}

TEST(ShortName, ShortFormsFitAnEntryAndAreStable) {
  const struct {
    const char* name;
    const char* stem;       // what the form starts with
    const char* extension;  // what it ends with
  } cases[] = {
      {"Quarterly Report 2026.pdf", "Quart~", ".pdf"},
      {"README", "READM~", "."},
      {"STARTUP20.LHA", "START~", ".LHA"},
      {"archive.tar.gz", "archi~", ".gz"},
      {"my file.jpeg", "myfil~", ".jpe"},
      {".hidden", "hidde~", "."},
      {"...", "~", "."},
  };
  // The extension starts at the last dot, and a leading dot starts none, so ".hidden" ends in a
  // bare dot.
  for (const auto& c : cases) {
    const std::string form = short_entry_name(c.name);
    EXPECT_TRUE(fits_entry_name(form)) << c.name << " -> " << form;
    EXPECT_EQ(form.rfind(c.stem, 0), 0u) << c.name << " -> " << form;
    EXPECT_EQ(form.substr(form.size() - std::string(c.extension).size()), c.extension) << form;
    EXPECT_EQ(form, short_entry_name(c.name));
  }
}

TEST(ShortName, NamesThatShareAStemMostlyGetOtherForms) {
  std::set<std::string> forms;
  for (int i = 0; i < 40; ++i)
    forms.insert(short_entry_name("Episode " + std::to_string(i) + ".mp3"));
  // All forty names are cut to "Episo~", so only the two hash characters tell them apart and a few
  // collisions are allowed.
  EXPECT_GE(forms.size(), 35u);
}

}  // namespace
}  // namespace ruk
