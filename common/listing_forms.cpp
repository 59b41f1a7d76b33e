#include "listing_forms.h"

namespace ruk {

namespace {

void two_digits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

namespace dates {

std::string month_first(int month, int day, int year, char separator) {
  std::string text;
  text.reserve(kWidth);
  two_digits(text, month);
  text += separator;
  two_digits(text, day);
  text += separator;
  two_digits(text, (year % 100 + 100) % 100);
  return text;
}

}  // namespace dates

}  // namespace ruk
