// The date conversion of both compilers: a listing's "MM/DD/YY" (or
// "MM-DD-YY") becomes "Mar 93" for the record's date field.
//
// The month text is carried from one line to the next for the whole run:
// - the month is the first two characters of the date text, the year its
//   last two (the whole text when it is shorter);
// - month "01" with year "01" makes the month text three blanks (no date);
// - otherwise a month "01" to "12" makes it the English abbreviation, and so
//   does a month of one digit (" 5-10-85" or "5-10-85": a digit 1 to 9, with
//   or without a blank before it, then "-" or "/"), whose year is then the
//   last two characters before any trailing blanks;
// - otherwise (no month number, e.g. blank date columns) it stays as the
//   previous conversion left it;
// - unless it is three blanks, a blank and the year are appended to it;
// - the converted date is the month text with trailing blanks removed.
// So a blank date repeats the date before it, "01/15/01" gives a blank date,
// and a date with a year but no month number appends its year to the
// previous text.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "calendar_date.h"
#include "listing_forms.h"

namespace ruk {

/// The whole date of a date text with the month first: "MM/DD/YY" or
/// "MM-DD-YY", a month or day of one digit ("5-10-85", " 5-10-85"), a year
/// of two or four digits (two by year_of_two_digits()), blanks after it;
/// nothing for any other text or a day the calendar lacks.
std::optional<CalendarDate> full_date_of(std::string_view date_text);

namespace detail {
// The months' three letters, character i in byte i.
constexpr std::uint64_t three_letters(std::string_view text) {
  return std::uint64_t{static_cast<unsigned char>(text[0])} |
         (std::uint64_t{static_cast<unsigned char>(text[1])} << 8) |
         (std::uint64_t{static_cast<unsigned char>(text[2])} << 16);
}
constexpr std::array<std::uint64_t, 12> month_words() {
  std::array<std::uint64_t, 12> words{};
  for (std::size_t m = 0; m < words.size(); ++m)
    words[m] = three_letters(months::kAbbreviations[m]);
  return words;
}
inline constexpr std::array<std::uint64_t, 12> kMonthText = month_words();
}  // namespace detail

class DateConversion {
 public:
  static constexpr std::size_t kFieldWidth = 8;

  // True when the date text names a month: "01" to "12" or one digit as
  // above (dates::names_month()). A text without one takes the carried
  // month text.
  static bool has_month_number(std::string_view date_text) { return dates::names_month(date_text); }

  // Converts one date text; the result is valid until the next call.
  std::string_view convert(std::string_view date_text);
  // The same conversion, the result put into a record's date field, blank
  // padded (by one store of 8 bytes).
  void convert_into(std::string_view date_text, char (&field)[kFieldWidth]) {
    // A text that names no month leaves a full month text as it is (a
    // PCBoard continuation line's blank date columns).
    const bool unchanged = size_ == kKept && !has_month_number(date_text);
    if (!unchanged && !update_usual(date_text)) update(date_text);
    store(field);
  }
  // convert_into() and, into `full`, full_date_of() of the same text: the
  // usual date, "MM/DD/YY" or "MM-DD-YY", is read once for both (an entry's
  // date, on nearly every line of a listing).
  void convert_into(std::string_view date_text, char (&field)[kFieldWidth],
                    std::optional<CalendarDate>& full) {
    const std::string_view t = date_text;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (t.size() != dates::kWidth || !digit(t[0]) || !digit(t[1]) || !digit(t[3]) || !digit(t[4]) ||
        !digit(t[6]) || !digit(t[7]) || !dates::is_separator(t[2]) || t[5] != t[2]) {
      convert_into(date_text, field);
      full = full_date_of(date_text);
      return;
    }
    const auto two = [&](std::size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    const int month = two(0), day = two(3), year = two(6);
    const bool named = month >= 1 && month <= 12;
    if (named && !(month == 1 && year == 1)) {
      set_month_and_year(month, t[6], t[7]);
    } else {
      update(date_text);
    }
    store(field);
    // Every month has its first 28 days, in every year of the two-digit
    // window: only a later day needs the calendar.
    const int whole_year = year_of_two_digits(year);
    if (named && day >= 1 && (day <= 28 || is_calendar_day(whole_year, month, day)))
      full.emplace(CalendarDate{whole_year, month, day});
    else
      full.reset();
  }

 private:
  // Only the first 8 characters of the month text can ever reach the 8-byte
  // date field, and appending never changes characters already there, so
  // keeping only those 8 gives the same dates as keeping the whole text (the
  // three-blanks test still sees the same texts: one longer than 8 is never
  // three blanks). A listing of a million blank dates therefore costs no
  // memory.
  static constexpr std::size_t kKept = kFieldWidth;
  static constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  // The month text as the date text leaves it.
  void update(std::string_view date_text);
  // update() of the usual date, "MM/DD/YY" with a month number and not
  // "01/../01": the month's text, a blank and the year, whatever came
  // before. Inline, as nearly every line has one; false (and nothing
  // changed) for any other text.
  bool update_usual(std::string_view date_text) {
    if (date_text.size() != 8) return false;
    const auto tens = static_cast<unsigned>(static_cast<unsigned char>(date_text[0]) - '0');
    const auto ones = static_cast<unsigned>(static_cast<unsigned char>(date_text[1]) - '0');
    const unsigned number = tens * 10 + ones;
    if (tens > 1 || ones > 9 || number - 1 >= 12) return false;
    if (number == 1 && date_text[6] == '0' && date_text[7] == '1') return false;
    set_month_and_year(static_cast<int>(number), date_text[6], date_text[7]);
    return true;
  }
  // The month text of month `number` (1 to 12), a blank and the year's two
  // characters.
  void set_month_and_year(int number, char tens, char ones) {
    text_ = detail::kMonthText[number - 1] | (std::uint64_t{' '} << 24) |
            (std::uint64_t{static_cast<unsigned char>(tens)} << 32) |
            (std::uint64_t{static_cast<unsigned char>(ones)} << 40) |
            (kBlanks & 0xFFFF000000000000ULL);
    size_ = 6;
  }
  // The kept text into a record's date field (by one store of 8 bytes).
  void store(char (&field)[kFieldWidth]) const {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(field, &text_, kFieldWidth);
    } else {
      for (std::size_t i = 0; i < kFieldWidth; ++i) field[i] = static_cast<char>(text_ >> (8 * i));
    }
  }
  bool three_blanks() const { return size_ == 3 && (text_ & 0xFFFFFF) == (kBlanks & 0xFFFFFF); }
  // The kept text, character i in byte i (counted from the low end) of
  // text_, size_ characters long; the bytes past it are blanks, so text_ is
  // always the text blank padded to the field. Kept in a register's width,
  // the text is changed and handed on without a store and reload per
  // character.
  std::uint64_t text_ = kBlanks;
  std::size_t size_ = 0;
  char shown_[kKept] = {};  // convert()'s result
};

}  // namespace ruk
