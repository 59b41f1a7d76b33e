// The field reader's rules for listings no one described: each rule with
// the entry lines it reads (and the record each gives) and the lines it
// must still pass over (a banner, a page line, prose).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_reader.h"
#include "fixed_text.h"

namespace ruk {
namespace {

// A line as read: "-" passed over, else "name|size|date|description|factor"
// ("|    ||text|0" a continuation line), "+" after it where the line is the
// description of the entry above, "!" where a field was left blank.
std::string shown(const ReadLine& read) {
  // A line passed over gives only "-", so whatever its record or doubts hold takes no part in the
  // comparison.
  if (read.role == LineRole::passed_over) return "-";
  const FileRecord& r = read.record;
  // The size text can be padded on either side, and string_view has only the right trim here, so
  // the loop drops the leading blanks: "   5" is shown as "5".
  std::string_view size = trim_right(view(r.size_text));
  while (!size.empty() && size.front() == ' ') size.remove_prefix(1);
  // The last value is the record's dl_factor, not the counter printed in the listing. In the table
  // below it equals the size shown, and is 0 where the size is blank: "Size:    5073 ... D/L:
  // 76" is expected as size 5 and factor 5.
  std::string s = std::string(trim_right(view(r.filename))) + "|" + std::string(size) + "|" +
                  std::string(trim_right(view(r.date))) + "|" +
                  std::string(trim_right(view(r.description))) + "|" + std::to_string(r.dl_factor);
  // The marks are appended in a fixed order, so a line with both would end in "+!".
  if (read.fills_description) s += "+";
  if (read.doubts.field_blank) s += "!";
  return s;
}

// Reads a listing in two passes, since the pattern is learned from the whole listing before the
// first line is read. The result has one string for each input line, in the same order; the tests
// rely on this to find a line's result by its index.
std::vector<std::string> read_area(const std::vector<std::string>& lines) {
  fields::PatternLearner learner;
  for (const std::string& line : lines) learner.add(line);
  const fields::AreaPattern area = learner.finish();
  // One reader serves the whole listing because a line's meaning depends on those before it: an
  // indented text continues the entry above, but after an empty line the same kind of text is
  // passed over.
  FieldReader reader(area);
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    // A fresh ReadLine for each line keeps the flags and fields of the line before from showing up
    // in this one.
    ReadLine read;
    reader.read(line, read);
    out.push_back(shown(read));
  }
  return out;
}

// `lines` and `read` run in parallel: read[i] is what shown() must give for lines[i]. Adding a
// line to a listing needs its result at the same position, "-" included, or the vectors differ.
struct Rule {
  const char* rule;
  std::vector<std::string> lines;
  std::vector<std::string> read;
};

TEST(FieldRules, EachRuleReadsItsLinesAndPassesOverTheRest) {
  // A listing is learned as a whole, so changing one line can alter how its neighbours are read. A
  // field that is simply absent gets no mark ("D.ZIP   4096  [02] no date"), while one that is
  // there but broken gets "!": "09-21-4" leaves the date blank and keeps size 2.
  const Rule rules[] = {
      {"a name, then free text: no size, no date (FILES.BBS)",
       {"Welcome to the file area!", "GAMES.ZIP  800 service numbers for games",
        "CHESS.ZIP  Chess against the machine", "  with an opening book",
        "GO.ZIP     Go for two (03/15/93)", "DRAW.ZIP   A drawing board",
        "=================", "README.    is prose, not a name"},
       {"-", "GAMES.ZIP|||800 service numbers for games|0",
        "CHESS.ZIP|||Chess against the machine|0", "|||with an opening book|0",
        "GO.ZIP|||Go for two (03/15/93)|0", "DRAW.ZIP|||A drawing board|0", "-", "-"}},
      {"a labelled line that leaves no description",
       {"800NMBRS.ZIP  Size:    5073  Date: 05/18/91  D/L:   76", "    More tollfree numbers",
        "    and a second line", "ALARM.ZIP  Size:   12000  Date: 05/19/91", "    An alarm clock",
        "CLOCK.ZIP  Size:   13000  Date: 05/20/91  D/L:    3", "    A clock", "",
        "    Call the sysop for more"},
       {"800NMBRS.ZIP|5|May 91||5", "|||More tollfree numbers|0+", "|||and a second line|0",
        "ALARM.ZIP|12|May 91||12", "|||An alarm clock|0+", "CLOCK.ZIP|13|May 91||13",
        "|||A clock|0+", "-", "-"}},
      {"every field optional but the name",
       {"A.ZIP   1024  01-02-91  [03] first", "B.ZIP   2048  01-03-91  [10] second",
        "C.ZIP   3072  01-04-91  third, no counter", "D.ZIP   4096  [02] no date",
        "E.ZIP   5k    no date, no counter", "F.ZIP   01-06-91  [04] no size",
        "G.ZIP   1024  01-07-91  [05] seventh", "H.ZIP   1024  01-08-91  [06] eighth",
        "Total of 8 files, 17 K"},
       {"A.ZIP|1|Jan 91|first|1", "B.ZIP|2|Jan 91|second|2", "C.ZIP|3|Jan 91|third, no counter|3",
        "D.ZIP|4||no date|4", "E.ZIP|5||no date, no counter|5", "F.ZIP||Jan 91|no size|0",
        "G.ZIP|1|Jan 91|seventh|1", "H.ZIP|1|Jan 91|eighth|1", "-"}},
      {"a new-file flag glued to the date",
       {"A.ZIP   1024  03-18-92* flagged", "B.ZIP   2048  19-May-92\xFB marked",
        "C.ZIP   3072  03-20-92  plain", "     * = new since your last call"},
       {"A.ZIP|1|Mar 92|flagged|1", "B.ZIP|2|May 92|marked|2", "C.ZIP|3|Mar 92|plain|3",
        "|||* = new since your last call|0"}},
      {"placeholders and broken fields: kept blank, with a warning",
       {"A.ZIP   1024  01-02-91  [03] fine", "B.ZIP   MISSING  01-03-91  [01] offline",
        "C.ZIP   2048  09-21-4  [02] a digit lost", "D.ZIP   3072  0607-94  [05] no separator",
        "E.ZIP   4096  01-05-91  [12 unclosed", "F.ZIP   5120  01-06-91  [04] fine",
        "G.ZIP   1024  01-07-91  [05] fine", "H.ZIP   1024  01-08-91  [06] fine",
        "-----------------------------------"},
       {"A.ZIP|1|Jan 91|fine|1", "B.ZIP||Jan 91|offline|0!", "C.ZIP|2||a digit lost|2!",
        "D.ZIP|3||no separator|3!", "E.ZIP|4|Jan 91|unclosed|4!", "F.ZIP|5|Jan 91|fine|5",
        "G.ZIP|1|Jan 91|fine|1", "H.ZIP|1|Jan 91|fine|1", "-"}},
      {"names without a dot among dotted names, where the rest fits",
       {"A.ZIP          1024  01-02-91  first", "IRC_RFC        2048  01-03-91  the RFCs",
        "FDIR           3072  01-04-91  a lister", "B.ZIP          4096  01-05-91  b",
        "C.ZIP          4096  01-05-91  c", "D.ZIP          4096  01-05-91  d",
        "E.ZIP          4096  01-05-91  e", "F.ZIP          4096  01-05-91  f",
        "G.ZIP          4096  01-05-91  g", "Total files    12", "Thanks for calling"},
       {"A.ZIP|1|Jan 91|first|1", "IRC_RFC|2|Jan 91|the RFCs|2", "FDIR|3|Jan 91|a lister|3",
        "B.ZIP|4|Jan 91|b|4", "C.ZIP|4|Jan 91|c|4", "D.ZIP|4|Jan 91|d|4", "E.ZIP|4|Jan 91|e|4",
        "F.ZIP|4|Jan 91|f|4", "G.ZIP|4|Jan 91|g|4", "-", "-"}},
      {"continuation lines indented short of the description's column",
       {"A.ZIP          1024  01-02-91       first file",
        "                                 more of a",
        "B.ZIP          2048  01-03-91       second file",
        "                                 more of b", "Lines in column 1 end an entry"},
       {"A.ZIP|1|Jan 91|first file|1", "|||more of a|0", "B.ZIP|2|Jan 91|second file|2",
        "|||more of b|0", "-"}},
  };
  // Each rule gets its own learner and reader through read_area, so no listing influences another.
  // EXPECT lets the remaining rules run after a failure, and the rule's text names the one that
  // failed.
  for (const Rule& r : rules) EXPECT_EQ(read_area(r.lines), r.read) << r.rule;
}

// A short text under several entries is their description, not a page
// line; a text that repeats in column 1, boxed or at a page's interval is
// a page line.
TEST(FieldRules, RepeatedTextsUnderEntriesAreDescriptions) {
  // Each entry takes four lines: the entry, an indented text, a text in column 1 and a boxed text.
  // All three texts repeat equally often, so only their placement and form can tell them apart.
  std::vector<std::string> lines;
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) {
    lines.push_back(std::string(name) + "   1024  01-02-91  a game");
    lines.push_back("                          Requires VGA");
    lines.push_back("Files of the Games BBS");
    // The blank after \xB3 also ends the hex escape; without it the C of "Call" would be taken as
    // another hex digit.
    lines.push_back("\xB3 Call 555-1212 \xB3");
  }
  const std::vector<std::string> read = read_area(lines);
  for (std::size_t i = 0; i < lines.size(); i += 4) {
    // No "+" is expected, because the entry above already has the description "a game" and this
    // text only continues it.
    EXPECT_EQ(read[i + 1], "|||Requires VGA|0") << i;
    EXPECT_EQ(read[i + 2], "-") << i;
    EXPECT_EQ(read[i + 3], "-") << i;
  }
  // The same text indented at a page's interval: a page header.
  lines.clear();
  // A page is 13 lines, one header and 12 entries, so the headers stand at 0, 13 and 26. page * 12
  // + i numbers the entries G0 to G35, which leaves the header as the only line that repeats.
  for (int page = 0; page < 3; ++page) {
    lines.push_back("                          Games BBS files");
    for (int i = 0; i < 12; ++i)
      lines.push_back("G" + std::to_string(page * 12 + i) + ".ZIP   1024  01-02-91  a game");
  }
  const std::vector<std::string> paged = read_area(lines);
  // Starts at the second header: the one at index 0 has no entry above it, while those at 13 and
  // 26 follow an entry directly and could be mistaken for its description.
  for (std::size_t i = 13; i < lines.size(); i += 13) EXPECT_EQ(paged[i], "-") << i;
}

}  // namespace
}  // namespace ruk
