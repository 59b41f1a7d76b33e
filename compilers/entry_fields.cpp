#include "entry_fields.h"

#include <array>
#include <cmath>
#include <optional>

#include "calendar_date.h"
#include "listing_characters.h"
#include "listing_forms.h"

namespace ruk::fields {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kMaxNameColumns = 12;
constexpr std::size_t kMaxStem = 12;  // a longer stem is no name
constexpr std::size_t kMaxLineNumber = 6;
constexpr std::size_t kMaxCounterDigits = 5;
// Thirteen digits stay far below the range of long long, so number_of cannot overflow on a size
// within this limit.
constexpr std::size_t kMaxSizeDigits = 13;

// What stands between fields, looked up by the byte: words are scanned
// for it more than for anything else.
constexpr std::array<bool, 256> kSeparators = [] {
  std::array<bool, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    const char ch = static_cast<char>(c);
    table[c] = is_blank(ch) || ch == ':' || ch == '|' || is_bar(ch);
  }
  return table;
}();

bool is_separator(char c) {
  return kSeparators[static_cast<unsigned char>(c)];
}

std::size_t skip_blanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && is_blank(line[pos])) ++pos;
  return pos;
}

// The end of the word at `pos`: the next separator or the line's end.
std::size_t word_end(std::string_view line, std::size_t pos) {
  while (pos < line.size() && !is_separator(line[pos])) ++pos;
  return pos;
}

// The first `c` in `word` from `from` on, or npos: a loop, as words are
// too short for a library search to pay.
std::size_t find_in_word(std::string_view word, char c, std::size_t from) {
  for (std::size_t i = from; i < word.size(); ++i)
    if (word[i] == c) return i;
  return npos;
}

bool all_digits(std::string_view text) {
  // Without this test the loop would pass empty text as a number, and number_of would make it 0.
  if (text.empty()) return false;
  for (char c : text)
    if (!is_digit(c)) return false;
  return true;
}

// Has no checks of its own: callers pass digits only, already limited in length, since a long run
// would overflow.
long long number_of(std::string_view digits) {
  long long n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// Only `word` is lowered, so `lower_text` must already be in lower case or it can never match.
bool same_word(std::string_view word, std::string_view lower_text) {
  if (word.size() != lower_text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(word[i]) != lower_text[i]) return false;
  return true;
}

// Separators and flag words from `pos` on.
std::size_t skip_separators(std::string_view line, std::size_t pos) {
  for (;;) {
    while (pos < line.size() && is_separator(line[pos])) ++pos;
    if (pos < line.size() && is_new_file_mark(line[pos]) &&
        (pos + 1 == line.size() || is_separator(line[pos + 1]))) {
      ++pos;
      continue;
    }
    return pos;
  }
}

// --- names ---------------------------------------------------------------

// What a file's name may hold, looked up by the byte as the separators are.
constexpr std::array<bool, 256> kNameCharacters = [] {
  std::array<bool, 256> table{};
  for (std::size_t c = 0x21; c < table.size(); ++c)
    table[c] = !kSeparators[c] && c != '"' && c != 0x7F;
  return table;
}();

bool name_character(char c) {
  return kNameCharacters[static_cast<unsigned char>(c)];
}

bool word_of_name_characters(std::string_view word) {
  for (char c : word)
    if (!name_character(c)) return false;
  return true;
}

// A word that may be a name, scanned once: where it ends, its last dot,
// whether it holds only name characters and one that is no digit or dot.
struct NameWord {
  std::size_t end = 0;
  std::size_t dot = npos;  // in the word
  bool name_characters = true;
  bool not_number = false;  // not a number such as "1.5"
};

// What a byte is to a name: one class per byte, looked up once.
enum class NameClass : char { separator, dot, digit, other, not_allowed };

constexpr std::array<NameClass, 256> kNameClasses = [] {
  std::array<NameClass, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    const char ch = static_cast<char>(c);
    table[c] = kSeparators[c]       ? NameClass::separator
               : ch == '.'          ? NameClass::dot
               : is_digit(ch)       ? NameClass::digit
               : kNameCharacters[c] ? NameClass::other
                                    : NameClass::not_allowed;
  }
  return table;
}();

NameWord scan_name_word(std::string_view line, std::size_t pos) {
  NameWord w;
  std::size_t i = pos;
  for (; i < line.size(); ++i) {
    const NameClass k = kNameClasses[static_cast<unsigned char>(line[i])];
    if (k == NameClass::separator) break;
    if (k == NameClass::dot)
      w.dot = i - pos;
    else if (k != NameClass::digit)
      w.not_number = true;
    if (k == NameClass::not_allowed) w.name_characters = false;
  }
  w.end = i;
  return w;
}

// A dotted name: a stem, a dot and an extension of at most three.
bool dotted_name(const NameWord& w, std::size_t size) {
  // "Note." or "Mr." in prose has no extension: no name.
  const std::size_t extension = size - w.dot - 1;
  if (w.dot == 0 || w.dot > kMaxStem || extension == 0 || extension > 3) return false;
  return w.name_characters && w.not_number;
}

// A name as written: `text`, and for a padded name the extension that
// follows its blanks.
struct Name {
  NameForm form = NameForm::dotted;
  std::string_view text;
  std::string_view extension;
  std::size_t end = 0;
};

std::optional<Name> read_name(std::string_view line, std::size_t pos) {
  const NameWord scanned = scan_name_word(line, pos);
  const std::size_t end = scanned.end;
  const std::string_view word = line.substr(pos, end - pos);
  if (word.empty()) return std::nullopt;
  if (scanned.dot != npos) {
    if (!dotted_name(scanned, word.size())) return std::nullopt;
    return Name{NameForm::dotted, word, {}, end};
  }
  // "BEATING .ZIP": the stem, blanks, the extension within 12 columns.
  const std::size_t ext_at = skip_blanks(line, end);
  if (word.size() <= 8 && ext_at > end && ext_at < line.size() && line[ext_at] == '.') {
    const std::size_t ext_end = word_end(line, ext_at);
    const std::size_t ext_size = ext_end - ext_at - 1;
    if (ext_size >= 1 && ext_size <= 3 && ext_end - pos <= kMaxNameColumns &&
        scanned.name_characters && word_of_name_characters(line.substr(ext_at, ext_size + 1)))
      return Name{NameForm::padded, word, line.substr(ext_at, ext_size + 1), ext_end};
  }
  // A plain name: up to a ":", a bar or two blanks, single blanks within.
  std::size_t stop = pos;
  while (stop < line.size() && line[stop] != ':' && line[stop] != '|' && !is_bar(line[stop]) &&
         !(is_blank(line[stop]) && (stop + 1 == line.size() || is_blank(line[stop + 1]))))
    ++stop;
  if (stop == line.size()) return std::nullopt;  // no field can follow
  const std::string_view text = line.substr(pos, stop - pos);
  if (text.size() > kMaxNameColumns) return std::nullopt;
  bool letter = false;
  for (char c : text) {
    if (!is_blank(c) && !name_character(c)) return std::nullopt;
    letter = letter || is_letter(c);
  }
  if (!letter) return std::nullopt;
  return Name{NameForm::plain, text, {}, stop};
}

// --- dates ---------------------------------------------------------------

// The first letter of a month's name, in any case.
bool month_initial(char c) {
  const char l = lower(c);
  return l == 'j' || l == 'f' || l == 'm' || l == 'a' || l == 's' || l == 'o' || l == 'n' ||
         l == 'd';
}

// A year of two digits, or of four from 1900 to 2099, with four digits
// (year_of_two_digits() for two).
std::optional<int> year_of(std::string_view digits) {
  if (!all_digits(digits)) return std::nullopt;
  if (digits.size() == 2) return year_of_two_digits(static_cast<int>(number_of(digits)));
  if (digits.size() == 4) {
    const long long y = number_of(digits);
    if (y >= 1900 && y <= 2099) return static_cast<int>(y);
  }
  return std::nullopt;
}

// The date of a month, a day and a four-digit year.
Date date_of(long long month, long long day, int year) {
  return Date{static_cast<int>(month), year % 100, static_cast<int>(day), year};
}

Field date_field(const Date& date) {
  Field f;
  f.kind = FieldKind::date;
  f.date = date;
  return f;
}

// Tests the day without regard to the month's length. The day helps to tell a date from other text
// but is not stored, as Date has no place for it.
bool day_number(long long day) {
  return day >= 1 && day <= 31;
}

// A date word without its parentheses, and without a new-file flag glued
// to its end ("03-18-92*", "19-May-92" and 0xFB).
std::string_view unwrapped(std::string_view word) {
  if (!word.empty() && word.front() == '(') word.remove_prefix(1);
  while (!word.empty() && (word.back() == ')' || word.back() == ',' || word.back() == ';' ||
                           is_new_file_mark(word.back())))
    word.remove_suffix(1);
  return word;
}

// "MM-DD-YY" and its kin, "YYYY-MM-DD" and "DD-Mon-YY" in one word: true
// and `f` that date, else false and `f` as it was.
bool one_word_date(std::string_view word, DateOrder order, Field& f) {
  word = unwrapped(word);
  std::size_t first = 0;
  while (first < word.size() && word[first] != '-' && word[first] != '/' && word[first] != '.')
    ++first;
  if (first == word.size() || first == 0) return false;
  const char sep = word[first];
  const std::size_t second = find_in_word(word, sep, first + 1);
  if (second == npos || find_in_word(word, sep, second + 1) != npos) return false;
  const std::string_view a = word.substr(0, first);
  const std::string_view b = word.substr(first + 1, second - first - 1);
  const std::string_view c = word.substr(second + 1);
  if (const int named = months::of_name(a); named != 0 && sep == '-') {  // Mon-DD-YY
    const auto year = year_of(c);
    if (!year || !all_digits(b) || b.size() > 2 || !day_number(number_of(b))) return false;
    f = date_field(date_of(named, number_of(b), *year));
    return true;
  }
  if (!all_digits(a)) return false;
  if (a.size() == 4) {  // YYYY-MM-DD
    const auto year = year_of(a);
    if (!year || !all_digits(b) || !all_digits(c) || b.size() > 2 || c.size() > 2) return false;
    const long long month = number_of(b);
    if (month < 1 || month > 12 || !day_number(number_of(c))) return false;
    f = date_field(date_of(month, number_of(c), *year));
    return true;
  }
  if (a.size() > 2) return false;
  const auto year = year_of(c);
  if (!year) return false;
  if (sep == '-' && months::of_name(b) != 0) {  // DD-Mon-YY, DD-Month-YY
    if (!day_number(number_of(a))) return false;
    f = date_field(date_of(months::of_name(b), number_of(a), *year));
    return true;
  }
  if (!all_digits(b) || b.size() > 2) return false;
  long long x = number_of(a);
  long long y = number_of(b);
  const bool ambiguous = x <= 12 && y <= 12 && x != y;
  const bool over_12 = x > 12;
  const bool day_first = over_12 || (order == DateOrder::day_first && y <= 12);
  const long long month = day_first ? y : x;
  const long long day = day_first ? x : y;
  if (month < 1 || month > 12 || !day_number(day)) return false;
  f = date_field(date_of(month, day, *year));
  f.ambiguous = ambiguous;
  f.day_first = over_12;
  return true;
}

// A date at `pos`, in one word or in three ("9 Jun 88", "Jun 09 88", "Apr
// 04, 1992"); `end` past it.
bool read_date(std::string_view line, std::size_t pos, DateOrder order, std::size_t& end,
               Field& f) {
  // Every date starts with a digit or a month's name, after a "(" or not:
  // any other word is none, looked at no further.
  const std::size_t lead = pos < line.size() && line[pos] == '(' ? pos + 1 : pos;
  if (lead >= line.size() || !(is_digit(line[lead]) || month_initial(line[lead]))) return false;
  const std::size_t e1 = word_end(line, pos);
  if (one_word_date(line.substr(pos, e1 - pos), order, f)) {
    end = e1;
    return true;
  }
  // Three words, blanks between them: the first a day of one or two
  // digits, or a month's name.
  std::string_view w1 = line.substr(pos, e1 - pos);
  if (!w1.empty() && w1.front() == '(') w1.remove_prefix(1);
  const bool day_first = all_digits(w1) && w1.size() <= 2;
  const int w1_month =
      day_first || w1.empty() || !month_initial(w1.front()) ? 0 : months::of_name(w1);
  if (!day_first && w1_month == 0) return false;
  const std::size_t p2 = skip_blanks(line, e1);
  const std::size_t e2 = word_end(line, p2);
  const std::size_t p3 = skip_blanks(line, e2);
  const std::size_t e3 = word_end(line, p3);
  if (p2 == e1 || p3 == e2 || e2 == p2 || e3 == p3) return false;
  std::string_view w2 = line.substr(p2, e2 - p2);
  std::string_view w3 = unwrapped(line.substr(p3, e3 - p3));
  if (!w2.empty() && w2.back() == ',') w2.remove_suffix(1);
  const auto year = year_of(w3);
  if (!year) return false;
  if (day_first && months::of_name(w2) != 0 && day_number(number_of(w1))) {
    f = date_field(date_of(months::of_name(w2), number_of(w1), *year));
  } else if (w1_month != 0 && all_digits(w2) && w2.size() <= 2 && day_number(number_of(w2))) {
    f = date_field(date_of(w1_month, number_of(w2), *year));
  } else {
    return false;
  }
  end = e3;
  return true;
}

// --- sizes and counters --------------------------------------------------

// Digits, grouped by commas in threes or not: their value, or nothing.
std::optional<long long> grouped_digits(std::string_view text) {
  if (text.empty() || text.size() > kMaxSizeDigits + 4) return std::nullopt;
  std::size_t comma = 0;  // the first character that is no digit
  while (comma < text.size() && is_digit(text[comma])) ++comma;
  if (comma == text.size()) {
    if (text.size() > kMaxSizeDigits) return std::nullopt;
    return number_of(text);
  }
  if (text[comma] != ',' || comma == 0 || comma > 3) return std::nullopt;
  long long value = number_of(text.substr(0, comma));
  std::size_t digits = comma;
  for (std::size_t i = comma; i < text.size(); i += 4) {
    if (text[i] != ',' || i + 4 > text.size()) return std::nullopt;
    const std::string_view group = text.substr(i + 1, 3);
    if (!all_digits(group)) return std::nullopt;
    value = value * 1000 + number_of(group);
    digits += group.size();
  }
  if (digits > kMaxSizeDigits) return std::nullopt;
  return value;
}

// A size word: its K, or nothing; `bytes` the size in bytes when the word
// gives them.
std::optional<long long> sized_number(std::string_view number, std::string_view unit,
                                      long long& bytes);

std::optional<long long> size_word(std::string_view word, long long& bytes) {
  std::size_t unit_at = word.size();
  while (unit_at > 0 && is_letter(word[unit_at - 1])) --unit_at;
  if (unit_at == word.size()) {
    const auto written = grouped_digits(word);
    if (!written) return std::nullopt;
    bytes = *written;
    return (*written + 1023) / 1024;
  }
  return sized_number(word.substr(0, unit_at), word.substr(unit_at), bytes);
}

// A number and its unit (letters): its K, or nothing.
std::optional<long long> sized_number(std::string_view number, std::string_view unit,
                                      long long& bytes) {
  if (same_word(unit, "bytes")) {
    const auto written = grouped_digits(number);
    if (!written) return std::nullopt;
    bytes = *written;
    return (*written + 1023) / 1024;
  }
  long long per_unit = 0;
  if (same_word(unit, "k") || same_word(unit, "kb"))
    per_unit = 1;
  else if (same_word(unit, "m") || same_word(unit, "mb"))
    per_unit = 1024;
  else if (same_word(unit, "g") || same_word(unit, "gb"))
    per_unit = 1024 * 1024;
  else
    return std::nullopt;
  std::string_view fraction;
  if (const std::size_t point = find_in_word(number, '.', 0); point != npos) {
    fraction = number.substr(point + 1);
    number = number.substr(0, point);
    if (!all_digits(fraction) || fraction.size() > 3) return std::nullopt;
  }
  const auto whole = grouped_digits(number);
  if (!whole || *whole > 999999999) return std::nullopt;
  long long scale = 1;
  for (std::size_t i = 0; i < fraction.size(); ++i) scale *= 10;
  const long long parts = *whole * scale + (fraction.empty() ? 0 : number_of(fraction));
  return (parts * per_unit + scale - 1) / scale;
}

// A unit a board wrote after a size's number: "K", "KB", "M", "MB", "G",
// "GB" or "bytes", in any case.
bool size_unit(std::string_view word) {
  static constexpr std::string_view kUnits[] = {"k", "kb", "m", "mb", "g", "gb", "bytes"};
  for (const std::string_view u : kUnits)
    if (same_word(word, u)) return true;
  return false;
}

// A number, then its unit after one blank ("1.2 MB", "1,234 bytes"): the
// size the glued form gives, with `end` past the unit. Only one blank
// joins them, as a wider gap is a column's, and the word after it the
// description's.
std::optional<long long> spaced_size(std::string_view line, std::size_t pos, std::size_t e,
                                     std::size_t& end, long long& bytes) {
  constexpr std::size_t kUnitGap = 1;
  const std::size_t unit_at = e + kUnitGap;
  if (unit_at >= line.size() || line[e] != ' ') return std::nullopt;
  // The units' first letters: any other word is none.
  const char first = lower(line[unit_at]);
  if (first != 'k' && first != 'm' && first != 'g' && first != 'b') return std::nullopt;
  const std::size_t unit_end = word_end(line, unit_at);
  const std::string_view unit = line.substr(unit_at, unit_end - unit_at);
  const std::string_view number = line.substr(pos, e - pos);
  if (!size_unit(unit) || number.empty() || !is_digit(number.back())) return std::nullopt;
  // The number ends with a digit and the unit is letters: the size the two
  // written as one word give.
  const auto kilobytes = sized_number(number, unit, bytes);
  if (kilobytes) end = unit_end;
  return kilobytes;
}

std::optional<long long> read_size(std::string_view line, std::size_t pos, std::size_t& end,
                                   long long& bytes) {
  // Every size starts with a digit.
  if (pos >= line.size() || !is_digit(line[pos])) return std::nullopt;
  const std::size_t e = word_end(line, pos);
  if (const auto spaced = spaced_size(line, pos, e, end, bytes)) return spaced;
  const auto kilobytes = size_word(line.substr(pos, e - pos), bytes);
  if (kilobytes) end = e;
  return kilobytes;
}

// "[03]", "[ 3]".
bool read_bracket_counter(std::string_view line, std::size_t pos, std::size_t& end) {
  if (pos >= line.size() || line[pos] != '[') return false;
  // Works on the line itself and not on a word from word_end, because the blank in "[ 3]" would
  // end the word after the bracket.
  std::size_t i = skip_blanks(line, pos + 1);
  const std::size_t digits = i;
  while (i < line.size() && is_digit(line[i])) ++i;
  if (i == digits || i - digits > 6) return false;
  i = skip_blanks(line, i);
  if (i >= line.size() || line[i] != ']') return false;
  end = i + 1;
  return true;
}

bool read_bare_counter(std::string_view line, std::size_t pos, std::size_t& end) {
  if (pos >= line.size() || !is_digit(line[pos])) return false;
  const std::size_t e = word_end(line, pos);
  const std::string_view word = line.substr(pos, e - pos);
  if (!all_digits(word) || word.size() > kMaxCounterDigits) return false;
  end = e;
  return true;
}

// --- labels --------------------------------------------------------------

// "Size:", "Date:", "D/L:" at `pos`: the kind it names and `end` past the
// colon, or 0.
char read_label(std::string_view line, std::size_t pos, std::size_t& end) {
  // The labels' first letters: any other word is no label.
  if (pos >= line.size()) return 0;
  const char first = lower(line[pos]);
  if (first != 's' && first != 'b' && first != 'd' && first != 'u') return 0;
  std::size_t e = pos;
  while (e < line.size() && !is_blank(line[e]) && line[e] != ':') ++e;
  if (e >= line.size() || line[e] != ':') return 0;
  const std::string_view word = line.substr(pos, e - pos);
  char kind = 0;
  if (same_word(word, "size") || same_word(word, "bytes"))
    kind = static_cast<char>(FieldKind::size);
  else if (same_word(word, "date") || same_word(word, "uploaded"))
    kind = static_cast<char>(FieldKind::date);
  else if (same_word(word, "d/l") || same_word(word, "dl") || same_word(word, "dls") ||
           same_word(word, "downloads"))
    kind = static_cast<char>(FieldKind::counter);
  if (kind != 0) end = skip_blanks(line, e + 1);
  return kind;
}

// A field of `kind` at `pos` (the counter in brackets or bare, or after its
// label), with `end` past it: true and `f` that field (standing at `pos`),
// else false and `f` as it was.
bool read_kind(std::string_view line, std::size_t pos, FieldKind kind, DateOrder order,
               bool bare_counter, std::size_t& end, Field& f) {
  switch (kind) {
    case FieldKind::size: {
      long long bytes = -1;
      const auto kb = read_size(line, pos, end, bytes);
      if (!kb) return false;
      f = Field{};
      f.kilobytes = *kb;
      f.bytes = bytes;
      break;
    }
    case FieldKind::date:
      if (!read_date(line, pos, order, end, f)) return false;
      break;
    case FieldKind::counter:
      if (!read_bracket_counter(line, pos, end) &&
          !(bare_counter && read_bare_counter(line, pos, end)))
        return false;
      f = Field{};
      break;
  }
  f.kind = kind;
  f.at = pos;
  return true;
}

// --- fields a line lacks, or holds broken --------------------------------

// What a board wrote where a file's size stands when it had none to give.
bool size_placeholder(std::string_view word) {
  static constexpr std::string_view kWords[] = {"missing", "offline", "off-line", "deleted",
                                                "n/a",     "none",    "<dir>",    "unknown"};
  for (const std::string_view w : kWords)
    if (same_word(word, w)) return true;
  return false;
}

// A run of "?", "-" or "*" only: a field left unfilled ("???", "--/--/--"
// is a date's).
bool unfilled(std::string_view word, std::string_view also) {
  if (word.size() < 2) return false;
  for (char c : word)
    if (c != '?' && c != '-' && c != '*' && also.find(c) == npos) return false;
  return true;
}

// A date with a digit lost or a separator missing ("09-21-4", "0607-94"):
// digits and date separators only, at least kBrokenDateDigits digits.
bool broken_date(std::string_view word) {
  constexpr std::size_t kBrokenDateDigits = 4;  // fewer is a number, not a date
  std::size_t digits = 0, separators = 0;
  for (char c : word) {
    if (is_digit(c))
      ++digits;
    else if (c == '-' || c == '/' || c == '.')
      ++separators;
    else
      return false;
  }
  return separators > 0 && digits >= kBrokenDateDigits;
}

// A word standing where the pattern's field of `kind` does that is no
// such field but plainly was meant as one: the field is blank, with a
// warning.
bool broken_field(std::string_view word, FieldKind kind) {
  if (word.empty()) return false;
  switch (kind) {
    case FieldKind::size:
      return size_placeholder(word) || unfilled(word, "");
    case FieldKind::date:
      return broken_date(unwrapped(word)) || unfilled(word, "/.");
    case FieldKind::counter:  // "[12" without its bracket, "[]"
      return word == "[]" || (word.front() == '[' && all_digits(word.substr(1)));
  }
  return false;
}

// A field the area's pattern lacks, in a form no description's first word
// takes: a date, a counter in brackets, a size with a unit or with
// thousands separators (not bare digits, which descriptions start with).
// True and `f` that field, else false and `f` as it was.
bool extra_field(std::string_view line, std::size_t at, DateOrder order, int dates,
                 std::size_t& end, Field& f) {
  if (dates < 2 && read_date(line, at, order, end, f)) return true;
  if (read_bracket_counter(line, at, end)) {
    f = Field{};
    f.kind = FieldKind::counter;
    return true;
  }
  const std::size_t e = word_end(line, at);
  const std::string_view word = line.substr(at, e - at);
  long long bytes = -1;
  auto kb = spaced_size(line, at, e, end, bytes);
  if (!kb) {
    if (all_digits(word)) return false;
    kb = size_word(word, bytes);
    if (!kb) return false;
    end = e;
  }
  f = Field{};
  f.kind = FieldKind::size;
  f.kilobytes = *kb;
  f.bytes = bytes;
  return true;
}

std::size_t trimmed_end(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && is_blank(line[end - 1])) --end;
  return end;
}

// A date as the line's last word after `from`: where that word starts, or npos.
std::size_t date_at_end(std::string_view line, std::size_t from, DateOrder order, Field& date) {
  const std::size_t end = trimmed_end(line);
  std::size_t start = end;
  while (start > from && !is_blank(line[start - 1])) --start;
  if (start <= from || start == end) return npos;
  if (!one_word_date(line.substr(start, end - start), order, date)) return npos;
  date.at = start;
  return start;
}

// `out` as a new FoundFields, in place: its name keeps its storage, and
// the fields past field_count, which nothing reads, are left as they are.
void start_over(FoundFields& out) {
  out.has_name = false;
  out.name_form = NameForm::dotted;
  out.numbered = false;
  out.boxed = false;
  out.name_at = 0;
  out.name.clear();
  out.field_count = 0;
  out.labelled = false;
  out.date_last = false;
  out.last_date = Field{};
  out.description_at = 0;
  out.description_end = 0;
  out.broken = false;
}

// The lead of a line (blanks, bars, a line number) and its name.
bool read_lead_and_name(std::string_view line, FoundFields& out, std::size_t& pos) {
  pos = skip_blanks(line, 0);
  while (pos < line.size() && is_bar(line[pos])) {
    out.boxed = true;
    pos = skip_blanks(line, pos + 1);
  }
  std::optional<Name> name;
  const std::size_t number_end =
      pos < line.size() && is_digit(line[pos]) ? word_end(line, pos) : pos;
  if (number_end > pos && number_end - pos <= kMaxLineNumber &&
      all_digits(line.substr(pos, number_end - pos)) && number_end < line.size() &&
      is_blank(line[number_end])) {
    const std::size_t after = skip_blanks(line, number_end);
    if (name = read_name(line, after); name && name->form != NameForm::plain) {
      out.numbered = true;
      pos = after;
    } else {
      name.reset();
    }
  }
  if (!name) name = read_name(line, pos);
  if (!name) return false;
  out.has_name = true;
  out.name_form = name->form;
  out.name_at = pos;
  out.name.assign(name->text);
  out.name.append(name->extension);
  pos = name->end;
  return true;
}

void finish_description(std::string_view line, std::size_t pos, FoundFields& out) {
  out.description_at = std::min(skip_separators(line, pos), line.size());
  out.description_end = std::max(out.description_at, trimmed_end(line));
}

// A date at the line's end, looked for from `from` on: when there is one,
// `out` holds it and the description ends before it, its blanks trimmed.
bool take_date_at_end(std::string_view line, std::size_t from, DateOrder order, FoundFields& out) {
  const std::size_t start = date_at_end(line, from, order, out.last_date);
  if (start == npos) return false;
  out.date_last = true;
  out.description_end = start;
  while (out.description_end > out.description_at && is_blank(line[out.description_end - 1]))
    --out.description_end;
  return true;
}

}  // namespace

const Field* FoundFields::find(FieldKind kind) const {
  for (std::size_t i = 0; i < field_count; ++i)
    if (fields[i].kind == kind) return &fields[i];
  if (kind == FieldKind::date && date_last) return &last_date;
  return nullptr;
}

bool FoundFields::entry_like() const {
  return has_name && (find(FieldKind::size) != nullptr || find(FieldKind::date) != nullptr);
}

FoundFields read_freely(std::string_view line, DateOrder order) {
  FoundFields out;
  read_freely(line, order, out);
  return out;
}

void read_freely(std::string_view line, DateOrder order, FoundFields& out) {
  start_over(out);
  std::size_t pos = 0;
  if (!read_lead_and_name(line, out, pos)) return;
  int dates = 0;
  bool size = false;
  bool counter = false;
  while (out.field_count < FoundFields::kMaxFields) {
    const std::size_t at = skip_separators(line, pos);
    if (at >= line.size()) break;
    std::size_t end = at;
    // Read in its place: a reader writes it only when it reads a field.
    Field& f = out.fields[out.field_count];
    // The first kind the word reads as: a date before a size, so that the
    // day of "9 Jun 88" is no size; a bare number is a counter only after
    // the size.
    const auto as = [&](FieldKind kind, bool bare) {
      return read_kind(line, at, kind, order, bare, end, f);
    };
    bool found = false;
    if (const char labelled = read_label(line, at, end)) {
      found = read_kind(line, end, static_cast<FieldKind>(labelled), order, true, end, f);
      out.labelled = found;
    } else {
      found = (dates < 2 && as(FieldKind::date, false)) ||
              (!counter && as(FieldKind::counter, size)) || (!size && as(FieldKind::size, false));
    }
    if (!found) break;
    if (f.kind == FieldKind::date) {
      if (dates == 2) break;  // a third date (labelled) is the description's
      ++dates;
    }
    if (f.kind == FieldKind::size) size = true;
    if (f.kind == FieldKind::counter) counter = true;
    f.at = at;
    ++out.field_count;
    pos = end;
  }
  finish_description(line, pos, out);
  if (dates == 0) take_date_at_end(line, out.description_at, order, out);
}

namespace {

PatternMiss miss_of(FieldKind kind) {
  switch (kind) {
    case FieldKind::size:
      return PatternMiss::size;
    case FieldKind::date:
      return PatternMiss::date;
    case FieldKind::counter:
      break;
  }
  return PatternMiss::counter;
}

}  // namespace

bool read_by_pattern(std::string_view line, NameForm form, std::span<const FieldKind> kinds,
                     bool date_last, DateOrder order, FoundFields& out, PatternMiss& why) {
  start_over(out);
  std::size_t pos = 0;
  why = PatternMiss::name;
  if (!read_lead_and_name(line, out, pos)) return false;
  if (form != NameForm::plain && out.name_form == NameForm::plain) return false;
  for (const FieldKind kind : kinds) {
    std::size_t at = skip_separators(line, pos);
    std::size_t end = at;
    if (read_label(line, at, end)) {
      out.labelled = true;
      at = end;
    }
    if (out.field_count == FoundFields::kMaxFields ||
        !read_kind(line, at, kind, order, true, end, out.fields[out.field_count])) {
      why = miss_of(kind);
      return false;
    }
    ++out.field_count;
    pos = end;
  }
  finish_description(line, pos, out);
  if (date_last) {
    if (!take_date_at_end(line, out.description_at - 1, order, out)) {
      why = PatternMiss::date;
      return false;
    }
    if (out.description_at > out.description_end) out.description_at = out.description_end;
  }
  return true;
}

bool read_optional(std::string_view line, NameForm form, std::span<const FieldKind> kinds,
                   bool date_last, DateOrder order, FoundFields& out) {
  start_over(out);
  std::size_t pos = 0;
  if (!read_lead_and_name(line, out, pos)) return false;
  if (out.name_form == NameForm::plain && form != NameForm::plain) return false;
  std::size_t next = 0;  // the pattern's next field
  int dates = 0;
  while (out.field_count < FoundFields::kMaxFields) {
    std::size_t at = skip_separators(line, pos);
    if (at >= line.size()) break;
    std::size_t end = at;
    char labelled = read_label(line, at, end);
    if (labelled != 0) at = end;
    // The first of the pattern's fields still to come that reads here: the
    // ones before it are missing from the line.
    Field f;
    bool found = false;
    for (std::size_t k = next; k < kinds.size() && !found; ++k) {
      if (labelled != 0 && labelled != static_cast<char>(kinds[k])) continue;
      found = read_kind(line, at, kinds[k], order, true, end, f);
      if (found) next = k + 1;
    }
    if (!found && labelled != 0)
      found = read_kind(line, at, static_cast<FieldKind>(labelled), order, true, end, f);
    if (!found) found = extra_field(line, at, order, dates, end, f);
    if (!found) {
      const std::size_t e = word_end(line, at);
      if (next < kinds.size() && broken_field(line.substr(at, e - at), kinds[next])) {
        out.broken = true;
        ++next;
        pos = e;
        continue;
      }
      break;
    }
    if (f.kind == FieldKind::date) ++dates;
    out.labelled = out.labelled || labelled != 0;
    f.at = at;
    out.fields[out.field_count++] = f;
    pos = end;
  }
  finish_description(line, pos, out);
  if (date_last && dates == 0) take_date_at_end(line, out.description_at, order, out);
  return true;
}

std::string record_date(const Date& date) {
  std::string text(months::abbreviation(date.month));
  if (text.empty()) return text;
  text += ' ';
  text += static_cast<char>('0' + date.year / 10 % 10);
  text += static_cast<char>('0' + date.year % 10);
  return text;
}

}  // namespace ruk::fields
