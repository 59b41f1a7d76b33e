#include "date_conversion.h"

#include <algorithm>
#include <cstring>

#include "fixed_text.h"

namespace ruk {

namespace {

// A text of up to 8 characters as DateConversion keeps it: character i in
// byte i, blanks after the text.
constexpr std::uint64_t padded_word(const char* text) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const char c = *text != '\0' ? *text++ : ' ';
    word |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * i);
  }
  return word;
}

constexpr std::uint64_t kMonths[12] = {padded_word("Jan"), padded_word("Feb"), padded_word("Mar"),
                                       padded_word("Apr"), padded_word("May"), padded_word("Jun"),
                                       padded_word("Jul"), padded_word("Aug"), padded_word("Sep"),
                                       padded_word("Oct"), padded_word("Nov"), padded_word("Dec")};

// 1 to 12 for the texts "01" to "12", else 0.
int month_number(char tens, char ones) {
  if (tens < '0' || tens > '1' || ones < '0' || ones > '9') return 0;
  const int n = (tens - '0') * 10 + (ones - '0');
  return n >= 1 && n <= 12 ? n : 0;
}

// 1 to 9 for a month written with one digit: the text begins with a digit
// 1 to 9 and a "-" or "/", or with a blank before them (" 5-10-85", as
// listings that right-align their dates write it).
int one_digit_month(std::string_view text) {
  const std::size_t at = !text.empty() && text[0] == ' ' ? 1 : 0;
  if (text.size() < at + 2) return 0;
  const char digit = text[at], separator = text[at + 1];
  if (digit < '1' || digit > '9' || (separator != '-' && separator != '/')) return 0;
  return digit - '0';
}

std::uint64_t byte_of(char c) {
  return static_cast<unsigned char>(c);
}

}  // namespace

void DateConversion::update(std::string_view date_text) {
  const std::size_t length = date_text.size();
  if (update_usual(date_text)) return;
  // Month: the first two characters; year: the last two (or the whole text
  // when it is shorter).
  const char* year = date_text.data() + (length < 2 ? 0 : length - 2);
  std::size_t year_length = length < 2 ? length : 2;
  int number = length >= 2 ? month_number(date_text[0], date_text[1]) : 0;
  if (number == 0 && (number = one_digit_month(date_text)) != 0) {
    // The year of a one-digit month's date stands before any blanks that
    // pad the shorter date to its columns ("5-10-85 ").
    const std::string_view written = trim_right(date_text);
    year = written.data() + written.size() - 2;
    year_length = 2;
  }
  if (number == 1 && year_length == 2 && year[0] == '0' && year[1] == '1') {
    text_ = kBlanks;
    size_ = 3;
  } else if (number != 0) {
    text_ = kMonths[number - 1];
    size_ = 3;
  }
  if (!three_blanks() && size_ < kKept) {
    // A blank and the year take the place of blanks; what would go past the
    // kept 8 characters falls off the top of the word.
    std::uint64_t added = byte_of(' ');
    if (year_length >= 1) added |= byte_of(year[0]) << 8;
    if (year_length == 2) added |= byte_of(year[1]) << 16;
    const std::size_t n = 1 + year_length;
    const std::uint64_t place = (std::uint64_t{1} << (8 * n)) - 1;
    text_ = (text_ & ~(place << (8 * size_))) | (added << (8 * size_));
    size_ = std::min(kKept, size_ + n);
  }
}

bool DateConversion::has_month_number(std::string_view date_text) {
  return (date_text.size() >= 2 && month_number(date_text[0], date_text[1]) != 0) ||
         one_digit_month(date_text) != 0;
}

namespace {

// The digits at `pos`, at most `most` of them, as a number; `pos` moves
// past them. -1 when there are none or more than `most`.
int number_at(std::string_view text, std::size_t& pos, std::size_t most) {
  std::size_t end = pos;
  while (end < text.size() && end - pos < most + 1 && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == pos || end - pos > most) return -1;
  int n = 0;
  for (; pos < end; ++pos) n = n * 10 + (text[pos] - '0');
  return n;
}

}  // namespace

std::optional<CalendarDate> full_date_of(std::string_view date_text) {
  const std::string_view text = trim_right(date_text);
  std::size_t pos = !text.empty() && text[0] == ' ' ? 1 : 0;
  const int month = number_at(text, pos, 2);
  if (month < 1 || month > 12 || pos >= text.size()) return std::nullopt;
  const char separator = text[pos++];
  if (separator != '-' && separator != '/') return std::nullopt;
  const int day = number_at(text, pos, 2);
  if (day < 1 || day > 31 || pos >= text.size() || text[pos++] != separator) return std::nullopt;
  const std::size_t year_at = pos;
  const int year = number_at(text, pos, 4);
  if (year < 0 || pos != text.size()) return std::nullopt;
  if (pos - year_at == 2) return calendar_date(year_of_two_digits(year), month, day);
  if (pos - year_at == 4) return calendar_date(year, month, day);
  return std::nullopt;
}

std::string_view DateConversion::convert(std::string_view date_text) {
  update(date_text);
  for (std::size_t i = 0; i < kKept; ++i) shown_[i] = static_cast<char>(text_ >> (8 * i));
  std::size_t n = size_;
  while (n > 0 && shown_[n - 1] == ' ') --n;
  return std::string_view(shown_, n);
}

}  // namespace ruk
