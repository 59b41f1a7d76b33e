/*
 * Checks how file names are fitted into the short name column of a listing entry. A name that fits
 * is listed unchanged; any other gets a form made of the start of its stem, a "~", some
 * distinguishing characters and a cut extension. That form must itself fit and be the same on each
 * call, though two names may now and then share one.
 */
#include "short_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ruk {
namespace {

TEST(ShortName, NamesThatFitAreListedAsTheyAre) {
  for (const char* name : {"GAMES.ZIP", "A.B", "LONGNAME.TXT", "x.", "1ST-101A.ARJ"}) {
    EXPECT_TRUE(fits_entry_name(name)) << name;
    EXPECT_EQ(listed_name(name), name);
  }
  // A dot is required, with one to eight characters before it and no blank or tab: "STARTUP20" has
  // nine, and ".profile" has none.
  for (const char* name : {"", "README", ".profile", "STARTUP20.LHA", "two words.txt", "tab\t.x"})
    EXPECT_FALSE(fits_entry_name(name)) << name;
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
  for (const auto& c : cases) {
    const std::string form = short_entry_name(c.name);
    EXPECT_TRUE(fits_entry_name(form)) << c.name << " -> " << form;
    // Blanks and leading dots are left out before the stem is cut to five characters, so "my file"
    // gives "myfil~".
    EXPECT_EQ(form.rfind(c.stem, 0), 0u) << c.name << " -> " << form;
    EXPECT_EQ(form.substr(form.size() - std::string(c.extension).size()), c.extension) << form;
    EXPECT_EQ(form, short_entry_name(c.name));
  }
}

TEST(ShortName, NamesThatShareAStemMostlyGetOtherForms) {
  std::set<std::string> forms;
  for (int i = 0; i < 40; ++i)
    forms.insert(short_entry_name("Episode " + std::to_string(i) + ".mp3"));
  // All forty names begin "Episo~", so only the characters after it tell them apart; up to five
  // clashes are allowed.
  EXPECT_GE(forms.size(), 35u);
}

}  // namespace
}  // namespace ruk
