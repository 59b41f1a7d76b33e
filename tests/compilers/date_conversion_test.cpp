// The date conversion and its month text carried from line to line.
#include "date_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ruk {
namespace {

// Each case is a run: the date texts of its lines in order and what each
// converts to.
struct DateRun {
  std::vector<std::pair<std::string, std::string>> lines;
};

TEST(DateConversion, ConvertsAndCarriesTheMonthText) {
  const DateRun runs[] = {
      {{{"03/15/93", "Mar 93"}, {"12-31-91", "Dec 91"}, {"01/15/92", "Jan 92"}}},
      // A blank date repeats the date before it, again and again.
      {{{"03/15/93", "Mar 93"}, {"        ", "Mar 93"}, {"        ", "Mar 93"}, {"", "Mar 93"}}},
      // 01/../01 is no date; blank dates behind it stay blank.
      {{{"01/15/01", ""}, {"        ", ""}, {"02/01/93", "Feb 93"}}},
      // No month number on the first line: a blank and the year.
      {{{"13/15/93", " 93"}}},
      // A year without a month number appends to the text before (cut at 8).
      {{{"03/15/93", "Mar 93"}, {"xx/xx/94", "Mar 93 9"}, {"04/01/95", "Apr 95"}}},
      // Short date texts (a line that ended inside the date columns).
      {{{"03/1", "Mar /1"}, {"0", "Mar /1 0"}, {"01", ""}}},
      // An all-blank first date makes the text three blanks, like 01/../01.
      {{{"        ", ""}, {"        ", ""}, {"05/05/90", "May 90"}}},
  };
  for (const DateRun& run : runs) {
    DateConversion dates;
    for (const auto& [text, converted] : run.lines)
      EXPECT_EQ(dates.convert(text), converted) << "[" << text << "]";
  }
}

TEST(DateConversion, AMillionBlankDatesStillGiveTheFirstDate) {
  DateConversion dates;
  dates.convert("11/11/91");
  std::string_view last;
  for (int i = 0; i < 1000000; ++i) last = dates.convert("        ");
  EXPECT_EQ(last, "Nov 91");
}

}  // namespace
}  // namespace ruk
