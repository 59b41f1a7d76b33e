#include "date_conversion.h"

#include <algorithm>
#include <cstring>

namespace ruk {

namespace {

// Each month's text blank padded to the field (and a terminator, unused).
constexpr char kMonths[12][9] = {"Jan     ", "Feb     ", "Mar     ", "Apr     ",
                                 "May     ", "Jun     ", "Jul     ", "Aug     ",
                                 "Sep     ", "Oct     ", "Nov     ", "Dec     "};
constexpr char kNoDate[9] = "        ";

// 1 to 12 for the texts "01" to "12", else 0.
int month_number(char tens, char ones) {
  if (tens < '0' || tens > '1' || ones < '0' || ones > '9') return 0;
  const int n = (tens - '0') * 10 + (ones - '0');
  return n >= 1 && n <= 12 ? n : 0;
}

}  // namespace

void DateConversion::update(std::string_view date_text) {
  // Month: the first two characters; year: the last two (or the whole text
  // when it is shorter).
  const std::size_t length = date_text.size();
  const char* const year = date_text.data() + (length < 2 ? 0 : length - 2);
  const std::size_t year_length = length < 2 ? length : 2;
  const int number = length >= 2 ? month_number(date_text[0], date_text[1]) : 0;
  if (number == 1 && year_length == 2 && year[0] == '0' && year[1] == '1') {
    std::memcpy(month_, kNoDate, kKept);
    size_ = 3;
  } else if (number != 0) {
    std::memcpy(month_, kMonths[number - 1], kKept);
    size_ = 3;
  }
  if (!three_blanks() && size_ < kKept) {
    // Past the kept text only blanks (up to kKept) or bytes that mean
    // nothing are overwritten.
    month_[size_] = ' ';
    if (year_length == 2) {
      std::memcpy(month_ + size_ + 1, year, 2);
    } else if (year_length == 1) {
      month_[size_ + 1] = year[0];
    }
    size_ = std::min(kKept, size_ + 1 + year_length);
  }
}

std::string_view DateConversion::convert(std::string_view date_text) {
  update(date_text);
  std::size_t n = size_;
  while (n > 0 && month_[n - 1] == ' ') --n;
  return std::string_view(month_, n);
}

}  // namespace ruk
