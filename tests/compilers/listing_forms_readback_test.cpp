// The lines the programs write in each listing form (listing_forms.h), read
// back by the compilers' own layouts: every field is where the reader takes
// it from.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "listing_forms.h"
#include "listing_layouts.h"

namespace ruk {
namespace {

// One row holds both ends of a round trip: the first three fields go to the pcboard writer, the
// rest are what the reader must return from the line it wrote.
struct Written {
  const char* name;
  std::uint64_t bytes;
  const char* description;
  // As the reader gives them back.
  const char* size_text;
  // The size in K as a 16-bit number, so 32767 is the most it can hold: 5 GB is 5242880 K and is
  // expected back as 32767.
  std::int16_t factor;
  // Empty where the exact count can't be recovered from the line, which differs from zero: the
  // empty file A.B must come back as 0 bytes although its size text is blank.
  std::optional<std::uint64_t> bytes_read;
};

// rukscan's entry lines and continuation lines, as rukdor reads them.
TEST(ListingFormsReadBack, PcboardLinesWrittenAreReadByRukdorsLayout) {
  // The K figures follow two scales. Sizes written in digits are expected back divided by 1000
  // with the rest dropped, so 22746 gives 22 and 9999999 gives 9999. One byte more is written with
  // a unit, and 10000000 / 1024 = 9765.6 comes back as 9766.
  const Written cases[] = {
      {"BTN001.ZIP", 22746, "1st issue of BTN", "  22", 22, 22746},
      {"A.B", 0, "", "    ", 0, 0},
      {"SMALL.TXT", 999, "under a K", "   1", 1, 999},  // a byte is 1 K at least
      {"12345678.123", 9999999, "the largest count in digits", "9999", 9999, 9999999},
      {"BIG.ISO", 10000000, "the unit form", "9766", 9766, std::nullopt},
      {"HUGE.IMG", 5ULL << 30, "gigabytes", "  5G", 32767, std::nullopt},
  };
  for (const Written& c : cases) {
    const std::string date = dates::month_first(3, 18, 1992, dates::kPcboardSeparator);
    const std::string line =
        pcboard::entry_line(c.name, pcboard::size_columns(c.bytes), date, c.description);
    // Fresh fields for each line, so a value left from the row before can't satisfy a check.
    LayoutFields f;
    pcboard_layout().read(line, f);
    EXPECT_EQ(f.kind, LineRole::entry) << line;
    EXPECT_TRUE(f.fits) << line;
    // Trimmed because the name may carry the blanks that pad its column.
    EXPECT_EQ(trim(f.name), c.name) << line;
    EXPECT_EQ(f.size_text, c.size_text) << line;
    EXPECT_EQ(f.dl_factor, c.factor) << line;
    EXPECT_EQ(f.bytes, c.bytes_read) << line;
    EXPECT_EQ(f.date_text, date) << line;
    EXPECT_EQ(f.description, c.description) << line;

    const std::string continued = pcboard::continuation_line("and more");
    LayoutFields more;
    pcboard_layout().read(continued, more);
    EXPECT_EQ(more.kind, LineRole::continuation);
    EXPECT_EQ(more.description, "and more");
  }
}

// rukexport's master listing lines, as rukms reads them.
TEST(ListingFormsReadBack, WildcatLinesWrittenAreReadByRukmsLayout) {
  const std::string date = dates::month_first(12, 31, 2027, dates::kWildcatSeparator);
  const std::string line = wildcat::entry_line("GAMES.ZIP", " 219", date, "Card games");
  // The exact text pins the columns: the name is padded to 12, the size ends at 17 with its k at
  // 18, the date starts at 20 and the description at 29.
  EXPECT_EQ(line, "GAMES.ZIP     219k 12/31/27 Card games");
  LayoutFields f;
  wildcat_layout().read(line, f);
  EXPECT_EQ(f.kind, LineRole::entry);
  EXPECT_TRUE(f.fits);
  // Compared untrimmed, so this also shows that the reader hands over all 12 name columns.
  EXPECT_EQ(f.name, "GAMES.ZIP   ");
  EXPECT_EQ(f.size_text, " 219");
  EXPECT_EQ(f.dl_factor, 219);
  EXPECT_EQ(f.date_text, date);
  EXPECT_EQ(f.description, "Card games");
  // Columns count from 1 and find() from 0, so text in column 29 is found at 28.
  EXPECT_EQ(wildcat::continuation_line("more").find("more"), wildcat::kDescription - 1);
}

// rukexport's FILES.BBS lines, as the "files-bbs" layout reads them.
TEST(ListingFormsReadBack, FilesBbsLinesWrittenAreReadByTheFilesBbsLayout) {
  struct Case {
    std::string line;
    LineRole kind;
    const char* name;
    const char* description;
  };
  // The rows with an empty description check that the kind of line still shows without text: a
  // bare name stays an entry, an empty continuation stays a continuation.
  const Case cases[] = {
      {files_bbs::entry_line("ASTRO21.ZIP", "Astronomy lab"), LineRole::entry, "ASTRO21.ZIP",
       "Astronomy lab"},
      {files_bbs::entry_line("A.TXT", ""), LineRole::entry, "A.TXT", ""},
      {files_bbs::entry_line("12345678.123", "a full name"), LineRole::entry, "12345678.123",
       "a full name"},
      {files_bbs::continuation_line("star charts"), LineRole::continuation, "", "star charts"},
      {files_bbs::continuation_line(""), LineRole::continuation, "", ""},
  };
  const Layout* layout = find_layout("files-bbs");
  // Stops the test here, since the loop dereferences the pointer.
  ASSERT_NE(layout, nullptr);
  for (const Case& c : cases) {
    LayoutFields f;
    layout->read(c.line, f);
    EXPECT_EQ(f.kind, c.kind) << c.line;
    EXPECT_EQ(f.name, c.name) << c.line;
    EXPECT_EQ(f.description, c.description) << c.line;
  }
  // Five characters of name and eight blanks: the name is padded to 12 and one blank follows, so
  // the description starts in column 14.
  EXPECT_EQ(files_bbs::entry_line("A.TXT", "text"), "A.TXT        text");
}

// The own layouts' summaries (what --help and the reports name) give the
// columns the readers read by.
TEST(ListingFormsReadBack, OwnLayoutSummariesNameTheColumns) {
  // Both ends are inclusive, in the form the summaries use for a column range.
  const auto span = [](ColumnSpan c) {
    return std::to_string(c.first) + "-" + std::to_string(c.last());
  };
  const auto from = [](std::size_t column) { return "from " + std::to_string(column); };
  const std::string pcboard_summary(pcboard_layout().summary);
  // The expected phrases are built from the columns' constants, so moving a column without
  // rewording its summary fails here.
  for (const std::string& part :
       {"name " + span(pcboard::kName), "size in bytes " + span(pcboard::kSize),
        "date MM-DD-YY " + span(pcboard::kDate), "description " + from(pcboard::kDescription),
        "blank to column " + std::to_string(pcboard::kContinuationBlanks)})
    EXPECT_NE(pcboard_summary.find(part), std::string::npos) << part;
  const std::string wildcat_summary(wildcat_layout().summary);
  for (const std::string& part :
       {"name " + span(wildcat::kName), "size in K " + span(wildcat::kSize),
        "date MM/DD/YY " + span(wildcat::kDate), "description " + from(wildcat::kDescription)})
    EXPECT_NE(wildcat_summary.find(part), std::string::npos) << part;
  // Lines without a date have a description column of their own.
  const std::string undated(find_layout("wildcat-nodate")->summary);
  EXPECT_NE(undated.find("description " + from(wildcat::kUndatedDescription)), std::string::npos);
}

}  // namespace
}  // namespace ruk
