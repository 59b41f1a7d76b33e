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
      // A month of one digit, right-aligned or not, is that month; its year
      // is the last two characters before the padding blanks.
      {{{" 5-10-85", "May 85"}, {"5-10-85", "May 85"}, {"9/3/91  ", "Sep 91"}, {" 1-15-01", ""}}},
      // "0" or a digit without a separator after it is no month.
      {{{"03/15/93", "Mar 93"}, {" 0-10-85", "Mar 93 8"}, {" 5 10 85", "Mar 93 8"}}},
  };
  for (const DateRun& run : runs) {
    DateConversion dates;
    for (const auto& [text, converted] : run.lines)
      EXPECT_EQ(dates.convert(text), converted) << "[" << text << "]";
  }
}

// The rules as stated, on a month text kept whole.
class ReferenceDates {
 public:
  std::string convert(const std::string& date) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string month = date.substr(0, 2);
    const std::string year = date.size() < 2 ? date : date.substr(date.size() - 2);
    int number = 0;
    if (month.size() == 2 && month[0] >= '0' && month[0] <= '1' && month[1] >= '0' &&
        month[1] <= '9')
      number = (month[0] - '0') * 10 + (month[1] - '0');
    if (number < 1 || number > 12) number = 0;
    std::string year_used = year;
    const std::size_t at = !date.empty() && date[0] == ' ' ? 1 : 0;
    if (number == 0 && date.size() >= at + 2 && date[at] >= '1' && date[at] <= '9' &&
        (date[at + 1] == '-' || date[at + 1] == '/')) {
      number = date[at] - '0';
      const std::string written = date.substr(0, date.find_last_not_of(' ') + 1);
      year_used = written.substr(written.size() - 2);
    }
    if (number == 1 && year_used == "01")
      text_ = "   ";
    else if (number != 0)
      text_ = kMonths[number - 1];
    if (text_ != "   ") text_ += " " + year_used;
    std::string shown = text_.substr(0, 8);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
  }

 private:
  std::string text_;
};

TEST(DateConversion, AgreesWithTheRulesOnRandomDateTexts) {
  const char alphabet[] = {'0', '1', '2', '3', '9', '/', '-', ' ', 'x'};
  unsigned seed = 11;
  for (int run = 0; run < 200; ++run) {
    DateConversion dates;
    ReferenceDates reference;
    for (int line = 0; line < 60; ++line) {
      seed = seed * 1103515245u + 12345u;
      std::string text;
      const std::size_t length = (seed >> 16) % 10 == 9 ? 8 : (seed >> 16) % 10;
      for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += alphabet[(seed >> 16) % sizeof alphabet];
      }
      // Often a date laid out as usual, with months and years that matter.
      if (length == 8 && (seed >> 20) % 2 == 0) {
        text[0] = "01"[(seed >> 21) % 2];
        text[1] = "0123"[(seed >> 22) % 4];
        text[2] = text[5] = '/';
        text[6] = "09"[(seed >> 24) % 2];
        text[7] = "19"[(seed >> 25) % 2];
      }
      ASSERT_EQ(dates.convert(text), reference.convert(text)) << "[" << text << "] line " << line;
    }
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
