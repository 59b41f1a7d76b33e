#include "date_conversion.h"

#include <algorithm>
#include <array>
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

// The months' texts as DateConversion keeps them.
constexpr std::array<std::uint64_t, 12> padded_months() {
  std::array<std::uint64_t, 12> words{};
  char text[4] = {};
  for (std::size_t m = 0; m < words.size(); ++m) {
    months::kAbbreviations[m].copy(text, 3);
    words[m] = padded_word(text);
  }
  return words;
}

constexpr std::array<std::uint64_t, 12> kMonths = padded_months();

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
  int number = length >= 2 ? months::of_digits(date_text[0], date_text[1]) : 0;
  if (number == 0 && (number = dates::one_digit_month(date_text)) != 0) {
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
  if (!dates::is_separator(separator)) return std::nullopt;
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
