#include "listing_layouts.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>

#include "fixed_text.h"
#include "listing_forms.h"
#include "number_text.h"
#include "size_text.h"

namespace ruk {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Columns from..from+width-1 (1-based), as far as the line reaches.
std::string_view columns(std::string_view line, std::size_t from, std::size_t width) {
  if (line.size() < from) return {};
  const std::size_t left = line.size() - (from - 1);
  return std::string_view(line.data() + from - 1, left < width ? left : width);
}

std::string_view columns(std::string_view line, ColumnSpan span) {
  return text_in(line, span);
}

// The line from column `from` on.
std::string_view from_column(std::string_view line, std::size_t from) {
  if (line.size() < from) return {};
  return std::string_view(line.data() + from - 1, line.size() - (from - 1));
}

// The character in column `column`, a blank past the line's end.
char at(std::string_view line, std::size_t column) {
  return column <= line.size() ? line[column - 1] : ' ';
}

using fields::is_digit;

bool blank(std::string_view text) {
  return all_blanks(text);
}

// Blanks, then at least one digit, then blanks only: a size as a number.
bool whole_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t digits = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  const bool any = i > digits;
  while (i < text.size() && text[i] == ' ') ++i;
  return any && i == text.size();
}

bool kilo_mark(char c) {
  return c == 'k' || c == 'K';
}

// The size text of the least size a listed file has.
constexpr std::string_view kOneKilobyte = "   1";

// A size column read in one pass: its leading number as leading_integer()
// reads it (`integer` false where that takes leading_number()), and
// whether it is blanks, digits and blanks, with a digit.
struct SizeScan {
  bool integer = true;
  long long whole = 0;
  bool number = false;
  bool blank = false;  // blanks only (or nothing)
};

inline SizeScan scan_size(std::string_view text) {
  constexpr std::size_t kMostDigits = 18;  // as leading_integer() sums them
  SizeScan scan;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  scan.blank = p == end;
  const char* const first = p;
  // The first kMostDigits digits are summed, any further ones passed over.
  const char* const last_summed =
      static_cast<std::size_t>(end - first) > kMostDigits ? first + kMostDigits : end;
  long long whole = 0;
  for (; p != last_summed && is_digit(*p); ++p) whole = whole * 10 + (*p - '0');
  while (p != end && is_digit(*p)) ++p;
  scan.whole = whole;
  const bool any = p != first;
  scan.integer = static_cast<std::size_t>(p - first) <= kMostDigits &&
                 !(p != end && (*p == '.' || *p == '+' || *p == '-'));
  while (p != end && *p == ' ') ++p;
  scan.number = any && p == end;
  return scan;
}

// The download factor of a size column whose scan is `scan`, in units of
// `divisor` bytes or K: its leading number divided by `divisor`, rounded
// down and saturated. A whole number is divided as one (its quotient is
// the one rounded down in floating point).
template <long long divisor>
std::int16_t scanned_factor(const SizeScan& scan, std::string_view text) {
  if (scan.integer) return download_factor_of_whole(scan.whole / divisor);
  return download_factor(leading_number(text) / static_cast<double>(divisor));
}

// The next blank-separated word of `text` from `pos` on; `pos` moves past
// it. Empty at the end.
std::string_view next_word(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::size_t start = pos;
  while (pos < text.size() && text[pos] != ' ') ++pos;
  return text.substr(start, pos - start);
}

// A file name as the free-form layouts write it: at most 12 characters
// with a full stop.
bool file_name_word(std::string_view word) {
  return !word.empty() && word.size() <= 12 && word.find('.') != npos;
}

// The entry fields of a size in whole K: the number right-aligned in the
// four characters of `size_text` (a longer number keeps its first four
// digits, as any text cut to its field).
void set_kilobytes(LayoutFields& f, long long kilobytes) {
  char digits[24];
  const auto n = static_cast<std::size_t>(
      std::to_chars(digits, digits + sizeof digits, kilobytes).ptr - digits);
  const std::size_t blanks = n < 4 ? 4 - n : 0;
  for (std::size_t i = 0; i < 4; ++i) f.size_room[i] = i < blanks ? ' ' : digits[i - blanks];
  f.size_text = std::string_view(f.size_room, 4);
  f.dl_factor = download_factor_of_whole(kilobytes);
}

// "1234k" or "1234K": its number, or -1.
long long kilobytes_word(std::string_view word) {
  if (word.size() < 2 || !kilo_mark(word.back())) return -1;
  word.remove_suffix(1);
  if (!whole_number(word)) return -1;
  return static_cast<long long>(leading_number(word));
}

// The description after a continuation bar: the bar and one blank after it
// are taken off.
std::string_view after_bar(std::string_view text) {
  text.remove_prefix(1);
  if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  return text;
}

// The specified Wildcat! line: the fixed columns read as they stand, an
// entry when the name columns hold a full stop.
void read_wildcat(std::string_view line, LayoutFields& f) {
  f.has_size = true;
  f.has_date = true;
  const std::string_view name = columns(line, wildcat::kName);
  if (name.find('.') == npos) return;
  f.kind = LineRole::entry;
  f.name = name;
  f.size_text = columns(line, wildcat::kSize);
  const SizeScan size = scan_size(f.size_text);
  f.dl_factor = scanned_factor<1>(size, f.size_text);
  f.size_is_number = size.number;
  f.date_text = columns(line, wildcat::kDate);
  f.date_has_month = DateConversion::has_month_number(f.date_text);
  f.description = from_column(line, wildcat::kDescription);
  f.fits = at(line, 1) != ' ' && at(line, wildcat::kName.last() + 1) == ' ' && f.size_is_number &&
           kilo_mark(at(line, wildcat::kKiloMark)) && f.date_has_month;
}

// The specified PCBoard line: fixed columns, the size in bytes, a
// continuation line blank up to column 23 and then a "|". The size text is
// columns 15-18 of the size column 14-20; the factor is that column's
// leading number (after leading blanks; signs, points, letters or inner
// blanks end it, so "325,224" reads 325) divided by 100 and rounded down,
// saturated at 32767; a byte count of 1 to 999 is 1 K. A size column in the unit form (see
// pcboard::unit_size_kilobytes) gives the record's own size fields of that size
// (size_text.h). A continuation
// line is read by the same columns as an entry, so its date column carries
// the entry's date on. The columns are read from any other line too.
void read_pcboard(std::string_view line, LayoutFields& f) {
  f.has_size = true;
  f.has_date = true;
  const std::string_view name = columns(line, pcboard::kName);
  if (at(line, 1) != ' ' && name.find('.') != npos) {
    f.kind = LineRole::entry;
  } else if (all_blanks_of_width<pcboard::kContinuationBlanks>(
                 columns(line, 1, pcboard::kContinuationBlanks))) {
    // The bar where the board writes it, after blanks; else wherever the
    // blanks end.
    constexpr std::size_t kGap = pcboard::kBarColumn - 1 - pcboard::kContinuationBlanks;
    if (at(line, pcboard::kBarColumn) == pcboard::kBar &&
        all_blanks_of_width<kGap>(columns(line, pcboard::kContinuationBlanks + 1, kGap))) {
      f.kind = LineRole::continuation;
    } else {
      const std::string_view rest = trim_left(from_column(line, pcboard::kContinuationBlanks + 1));
      if (!rest.empty() && rest[0] == pcboard::kBar) f.kind = LineRole::continuation;
    }
  }
  f.name = name;
  const std::string_view size_column = columns(line, pcboard::kSize);
  f.size_text = columns(line, pcboard::kSizeText);
  // The byte count stands right-aligned up to column 21: all of it is the
  // size in bytes, of which the factor reads columns 14-20. Read once:
  // where columns 14-21 are a number, the number of columns 14-20 is it
  // less a last digit in column 21.
  const std::string_view count_column = columns(line, pcboard::kByteCount);
  // A continuation line's blank columns are compared in one piece.
  SizeScan count;
  if (all_blanks_of_width<pcboard::kByteCount.width>(count_column))
    count.blank = true;
  else
    count = scan_size(count_column);
  f.size_is_number = count.number;
  if (count.number) {
    f.bytes = static_cast<std::uint64_t>(count.whole);
    const bool in_21 =
        count_column.size() == pcboard::kByteCount.width && is_digit(count_column.back());
    f.dl_factor = download_factor_of_whole((in_21 ? count.whole / 10 : count.whole) / 100);
    // The columns give whole thousands of bytes, so a file of fewer than
    // 1,000 would read as no size and a factor of 0, shown as no size and
    // taking no time: a listed file of a byte or more is at least 1 K.
    if (count.whole >= 1 && f.dl_factor == 0) {
      std::copy(kOneKilobyte.begin(), kOneKilobyte.end(), f.size_room);
      f.size_text = std::string_view(f.size_room, 4);
      f.dl_factor = 1;
    }
  } else if (count.blank) {
    // No size (a continuation line): columns 14-20 are blank too.
    f.dl_factor = 0;
  } else {
    f.dl_factor = scanned_factor<100>(scan_size(size_column), size_column);
  }
  if (const long long kilobytes =
          count.number || count.blank ? -1 : pcboard::unit_size_kilobytes(size_column);
      kilobytes >= 0) {
    const SizeField size = size_field_of_kilobytes(kilobytes);
    std::copy(size.text, size.text + 4, f.size_room);
    f.size_text = std::string_view(f.size_room, 4);
    f.dl_factor = size.dl_factor;
    f.size_is_number = true;
  }
  f.date_text = columns(line, pcboard::kDate);
  // Every line: rukdor's own reading stores every line as a record.
  f.date_has_month = DateConversion::has_month_number(f.date_text);
  f.description = from_column(line, pcboard::kDescription);
  f.fits = f.kind == LineRole::entry && at(line, pcboard::kName.last() + 1) == ' ' &&
           f.size_is_number && blank(columns(line, pcboard::kBeforeDate)) && f.date_has_month;
}

// The Wildcat! line of lists without a date column: the description
// straight after the size's "k" and a blank, from column 20.
void read_wildcat_no_date(std::string_view line, LayoutFields& f) {
  f.has_size = true;
  const std::string_view name = columns(line, wildcat::kName);
  if (at(line, 1) == ' ' || name.find('.') == npos ||
      blank(columns(line, wildcat::kSize.first, wildcat::kSize.width + 1)))
    return;
  f.kind = LineRole::entry;
  f.name = name;
  f.size_text = columns(line, wildcat::kSize);
  const SizeScan size = scan_size(f.size_text);
  f.dl_factor = scanned_factor<1>(size, f.size_text);
  f.size_is_number = size.number;
  f.description = from_column(line, wildcat::kUndatedDescription);
  // A line with a date's separators in columns 22 and 25 is one of the
  // dated layout, whatever its date holds.
  f.fits = at(line, wildcat::kName.last() + 1) == ' ' && f.size_is_number &&
           kilo_mark(at(line, wildcat::kKiloMark)) && at(line, wildcat::kKiloMark + 1) == ' ' &&
           !(dates::is_separator(at(line, wildcat::kDate.first + 2)) &&
             dates::is_separator(at(line, wildcat::kDate.first + 5)));
}

// A PCBoard line with a byte count that may carry thousands separators
// ("325,224"), an upload date and a file date, and the description on
// continuation lines whose "|" stands in any column from 20 to 34.
void read_pcboard_two_dates(std::string_view line, LayoutFields& f) {
  f.has_size = true;
  f.has_date = true;
  if (line.empty()) return;
  if (line[0] == ' ') {
    const std::size_t bar = line.find_first_not_of(' ');
    if (bar != npos && line[bar] == '|' && bar + 1 >= 20 && bar + 1 <= 34) {
      f.kind = LineRole::continuation;
      f.description = after_bar(line.substr(bar));
    }
    return;
  }
  std::size_t pos = 0;
  const std::string_view name = next_word(line, pos);
  const std::string_view size = next_word(line, pos);
  if (!file_name_word(name) || size.empty()) return;
  f.kind = LineRole::entry;
  f.name = name;
  // The digits' number as a double, as leading_number() sums a longer run.
  double bytes_read = 0;
  bool any_digit = false;
  bool separators_in_place = true;
  for (std::size_t i = 0; i < size.size(); ++i) {
    if (is_digit(size[i])) {
      bytes_read = bytes_read * 10 + (size[i] - '0');
      any_digit = true;
    } else if (size[i] != ',' || i == 0 || (size.size() - i) % 4 != 0) {
      separators_in_place = false;
    }
  }
  f.size_is_number = separators_in_place && any_digit;
  const long long bytes = f.size_is_number ? static_cast<long long>(bytes_read) : 0;
  if (f.size_is_number) f.bytes = static_cast<std::uint64_t>(bytes);
  set_kilobytes(f, (bytes + 1023) / 1024);
  const std::string_view uploaded = next_word(line, pos);
  f.date_text = uploaded;
  std::size_t after_dates = pos;
  const std::string_view file_date = next_word(line, after_dates);
  const bool second_date =
      DateConversion::has_month_number(file_date) && file_date.find_first_of("-/") != npos;
  if (second_date) pos = after_dates;
  f.description = trim_left(line.substr(pos));
  f.date_has_month = DateConversion::has_month_number(uploaded);
  f.fits = f.size_is_number && f.date_has_month && second_date;
}

// "NAME    .EXT:  12k :description": the name padded before its full stop
// (written back as NAME.EXT), colons after the name and the size.
void read_colon_k(std::string_view line, LayoutFields& f) {
  f.has_size = true;
  const std::size_t first = line.find(':');
  if (first == npos || first == 0 || first > 12 || line[0] == ' ') return;
  std::size_t length = 0;
  for (char c : line.substr(0, first))
    if (c != ' ') f.name_room[length++] = c;
  const std::string_view name(f.name_room, length);
  const std::size_t second = line.find(':', first + 1);
  const std::string_view size =
      trim(line.substr(first + 1, second == npos ? npos : second - first - 1));
  if (name.find('.') == npos || size.empty()) return;
  f.kind = LineRole::entry;
  f.name = name;
  const long long kilobytes = kilobytes_word(size);
  f.size_is_number = kilobytes >= 0;
  set_kilobytes(f, kilobytes >= 0 ? kilobytes : 0);
  if (second != npos) f.description = trim_left(line.substr(second + 1));
  f.fits = f.size_is_number && second != npos;
}

// "Apr 04, 1992" (three words) as "04/04/92" in `room`, or "" when they are
// no date.
std::string_view month_name_date(std::string_view month, std::string_view day,
                                 std::string_view year, char (&room)[8]) {
  const int number = month.size() == 3 ? months::of_name(month) : 0;
  if (number == 0) return {};
  if (!day.empty() && day.back() == ',') day.remove_suffix(1);
  if (day.empty() || day.size() > 2 || !whole_number(day)) return {};
  if ((year.size() != 4 && year.size() != 2) || !whole_number(year)) return {};
  room[0] = static_cast<char>('0' + number / 10);
  room[1] = static_cast<char>('0' + number % 10);
  room[2] = dates::kWildcatSeparator;
  room[3] = day.size() == 1 ? '0' : day[0];
  room[4] = day.back();
  room[5] = dates::kWildcatSeparator;
  room[6] = year[year.size() - 2];
  room[7] = year[year.size() - 1];
  return std::string_view(room, 8);
}

// "   13 1941-2.GIF    173K Apr 04, 1992 description": a running number,
// the name, the size in K and the date with the month's name.
void read_numbered(std::string_view line, LayoutFields& f) {
  f.has_size = true;
  f.has_date = true;
  std::size_t pos = 0;
  const std::string_view number = next_word(line, pos);
  if (number.empty() || !whole_number(number) || pos - number.size() > 6) return;
  const std::string_view name = next_word(line, pos);
  const std::string_view size = next_word(line, pos);
  if (!file_name_word(name) || size.empty()) return;
  f.kind = LineRole::entry;
  f.name = name;
  const long long kilobytes = kilobytes_word(size);
  f.size_is_number = kilobytes >= 0;
  set_kilobytes(f, kilobytes >= 0 ? kilobytes : 0);
  std::size_t after_date = pos;
  const std::string_view month = next_word(line, after_date);
  const std::string_view day = next_word(line, after_date);
  const std::string_view year = next_word(line, after_date);
  const std::string_view date = month_name_date(month, day, year, f.date_room);
  // Without a date in the month's name, the word there is kept as the date
  // text (which names no month, so that the date is reported) and the
  // description goes on from it.
  f.date_text = date.empty() ? month : date;
  f.date_has_month = DateConversion::has_month_number(f.date_text);
  if (!date.empty()) pos = after_date;
  f.description = trim_left(line.substr(pos));
  f.fits = f.size_is_number && !date.empty();
}

// FILES.BBS: the name, then the description; a line indented or starting
// with "|" continues the description. No size and no date.
void read_files_bbs(std::string_view line, LayoutFields& f) {
  if (blank(line)) return;
  if (files_bbs::begins_continuation(line[0])) {
    f.kind = LineRole::continuation;
    const std::string_view text = trim_left(line);
    f.description = text[0] == files_bbs::kBar ? after_bar(text) : text;
    return;
  }
  std::size_t pos = 0;
  const std::string_view name = next_word(line, pos);
  if (!file_name_word(name)) return;
  f.kind = LineRole::entry;
  f.name = name;
  f.description = trim_left(line.substr(pos));
  f.fits = f.description.empty() || !is_digit(f.description[0]);
}

constexpr Layout kLayouts[] = {
    {"wildcat", "name 1-12, size in K 14-17 and \"k\", date MM/DD/YY 20-27, description from 29",
     read_wildcat},
    {"pcboard-2dates",
     "name, size in bytes (\"325,224\" or \"325224\"), two dates MM-DD-YY, the rest as "
     "description; continuation lines \"|\" in a column from 20 to 34",
     read_pcboard_two_dates},
    {"pcboard",
     "name 1-12, size in bytes 14-20, date MM-DD-YY 24-31, description from 34; "
     "continuation lines blank to column 23, then \"|\"",
     read_pcboard},
    {"numbered", "number, name, size in K (\"173K\"), date \"Apr 04, 1992\", description",
     read_numbered},
    {"colon-k", "\"NAME    .EXT:  12k :description\" (the name written back as NAME.EXT)",
     read_colon_k},
    {"wildcat-nodate", "name 1-12, size in K 14-17 and \"k\", no date, description from 20",
     read_wildcat_no_date},
    {"files-bbs",
     "name, then description; continuation lines indented or starting with \"|\"; no size, "
     "no date",
     read_files_bbs},
};

}  // namespace

std::span<const Layout> listing_layouts() {
  return kLayouts;
}

const Layout* find_layout(std::string_view name) {
  for (const Layout& layout : kLayouts) {
    if (layout.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      const char c = name[i];
      same = ((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c) == layout.name[i];
    }
    if (same) return &layout;
  }
  return nullptr;
}

namespace {

// The row named `name`, which the table holds (a test reads every name).
const Layout& table_row(std::string_view name) {
  for (const Layout& layout : kLayouts)
    if (layout.name == name) return layout;
  throw std::logic_error("no layout named " + std::string(name) + " in the table");
}

}  // namespace

const Layout& wildcat_layout() {
  static const Layout& own = table_row("wildcat");
  return own;
}

const Layout& pcboard_layout() {
  static const Layout& own = table_row("pcboard");
  return own;
}

EntryDoubts entry_doubts(const LayoutFields& fields) {
  EntryDoubts doubts;
  if (fields.kind != LineRole::entry) return doubts;
  doubts.size_not_number = fields.has_size && !fields.size_is_number;
  doubts.no_month = fields.has_date && !fields.date_has_month && !blank(fields.date_text);
  return doubts;
}

void layout_record(const LayoutFields& fields, DateConversion& dates, FileRecord& r) {
  layout_record_but_date(fields, r);
  if (fields.has_date)
    dates.convert_into(fields.date_text, r.date);
  else
    assign(r.date, "");
}

void layout_record_but_date(const LayoutFields& fields, FileRecord& r) {
  assign(r.filename, fields.name);
  // The size text's four characters and a blank (a shorter text blank
  // padded).
  if (fields.size_text.size() >= 4) {
    std::memcpy(r.size_text, fields.size_text.data(), 4);
    r.size_text[4] = ' ';
  } else {
    assign(r.size_text, fields.size_text);
  }
  assign(r.description, fields.description);
  r.dl_factor = fields.dl_factor;
}

}  // namespace ruk
