// Area titles beyond "**** ": each shape found when a listing holds it
// twice or more, on lines that are no entries.
#include "area_titles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ruk::fields {
namespace {

// Feeds the whole listing before asking for the result, since a shape counts only once it has been
// seen at least twice.
AreaTitles titles_of(const std::vector<std::string>& lines) {
  TitleFinder finder;
  for (const std::string& line : lines) finder.add(line);
  return finder.finish();
}

TEST(AreaTitles, EachShapeIsFoundWithItsTitle) {
  struct Case {
    std::vector<std::string> lines;
    TitleForm form;
    std::string line;  // a title line
    std::string title;
  };
  // Two titles of one shape may be dressed differently, as "=====[ DIR-30 Games ]=====" and "[ Dir
  // 59  Empty ]" are. The numbered shape drops its word, number and separator from the title,
  // while a bracketed title keeps its "DIR-30".
  const std::vector<Case> cases = {
      {{"=====[ DIR-30 Games ]=====", "A.ZIP 1024 01-01-91 a", "[ Dir 59  Empty ]"},
       TitleForm::bracketed,
       "=====[ DIR-30 Games ]=====",
       "DIR-30 Games"},
      {{"<<  Business, Management >>", "A.ZIP 1024 01-01-91 a", "<< Games >>"},
       TitleForm::bracketed,
       "<<  Business, Management >>",
       "Business, Management"},
      {{"\xC9\xCD\xCD\xBB", "\xBA Games \xBA", "\xC8\xCD\xCD\xBC", "\xBA Utilities \xBA"},
       TitleForm::bracketed,
       "\xBA Utilities \xBA",
       "Utilities"},
      // The square 0xFE is a banner character around a title as in a
      // banner line.
      {{"\xFE\xFE\xFE[ Games ]\xFE\xFE\xFE", "A.ZIP 1024 01-01-91 a", "\xFE\xFE[ Utils ]\xFE\xFE"},
       TitleForm::bracketed,
       "\xFE\xFE[ Utils ]\xFE\xFE",
       "Utils"},
      {{"Area 1: Games", "A.ZIP 1024 01-01-91 a", "Section 2 - Utilities"},
       TitleForm::numbered,
       "Section 2 - Utilities",
       "Utilities"},
      {{"*****", "New Gifs dir1", "*****", "A.GIF 12K Apr 04, 1992", "*****", "** Old Gifs **",
        "*****"},
       TitleForm::boxed,
       "** Old Gifs **",
       "Old Gifs"},
  };
  for (const Case& c : cases) {
    const AreaTitles t = titles_of(c.lines);
    EXPECT_EQ(t.form, c.form) << c.line;
    // Counts title lines only: the four star rulers of the boxed case and the box's top and bottom
    // lines add nothing.
    EXPECT_EQ(t.found, 2) << c.line;
    EXPECT_EQ(t.title_of(c.line).value_or("(none)"), c.title) << c.line;
    // The second line is an entry in four cases. In the box-drawing and star-ruled cases it is
    // itself a title, and there the added blank alone must keep it from matching.
    EXPECT_FALSE(t.title_of(c.lines[1] + " ").has_value());
  }
}

TEST(AreaTitles, AShapeSeenOnceOrOnEntriesHeadsNoArea) {
  EXPECT_EQ(titles_of({"=====[ Games ]=====", "A.ZIP 1024 01-01-91 a"}).form, TitleForm::none);
  // The text after "Area 1:" is an entry with a size and date, so the numbered prefix does not
  // make it a title.
  EXPECT_EQ(titles_of({"Area 1: A.ZIP 1024 01-01-91", "Area 2: B.ZIP 1024 01-01-91"}).form,
            TitleForm::none);
  // "**** " markers are left out of these shapes even when they repeat.
  EXPECT_EQ(titles_of({"**** Games", "**** Utilities"}).form, TitleForm::none);
}

}  // namespace
}  // namespace ruk::fields
