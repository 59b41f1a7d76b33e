#include "header_detection.h"

#include <algorithm>
#include <cstring>

#include "entry_fields.h"
#include "fixed_text.h"
#include "listing_characters.h"
#include "listing_forms.h"

namespace ruk::area {
namespace {

using fields::is_digit;

// The columns an entry line is told by: the name, the size and the date.
// A PCBoard size is looked for in all of the byte count's columns, to
// column 21 where rukscan ends it: a byte count of 1 to 9 bytes stands in
// column 21 alone.
struct Columns {
  ColumnSpan name;
  ColumnSpan size;
  ColumnSpan date;
};

Columns columns_of(ListingLayout layout) {
  return layout == ListingLayout::kPcboard
             ? Columns{pcboard::kName, pcboard::kByteCount, pcboard::kDate}
             : Columns{wildcat::kName, wildcat::kSize, wildcat::kDate};
}

// Digits, which a listing may group by commas ("325,224"), with blanks
// around them.
bool is_number(std::string_view text) {
  const std::string_view t = trim(text);
  // With a digit required at both ends, a comma can stand only between digits or other commas:
  // "325,224" passes, ",224" does not. Where the commas fall inside is not checked.
  if (t.empty() || !is_digit(t.front()) || !is_digit(t.back())) return false;
  for (const char c : t)
    if (!is_digit(c) && c != ',') return false;
  return true;
}

// A date column's first two characters as a month number: "01" to "12",
// or a one-digit month after a blank (" 5").
bool is_month_number(std::string_view two) {
  return two.size() == 2 && months::of_digits(two[0] == ' ' ? '0' : two[0], two[1]) != 0;
}

}  // namespace

const char* layout_name(ListingLayout layout) {
  switch (layout) {
    case ListingLayout::kPcboard:
      return "PCBoard";
    case ListingLayout::kWildcat:
      return "Wildcat!";
    case ListingLayout::kFields:
      break;
  }
  return "field-read";
}

std::string entry_kind(ListingLayout layout) {
  if (layout == ListingLayout::kFields) return "a file entry (found by its fields)";
  return std::string("a ") + layout_name(layout) + " file entry";
}

const char* entry_rule(ListingLayout layout) {
  if (layout == ListingLayout::kFields) return "a file name with a dot, then a size or a date";
  return "a name with a full stop in columns 1-12, a number in the size columns, a month number "
         "in the date columns";
}

bool is_entry_line(std::string_view line, ListingLayout layout) {
  if (layout == ListingLayout::kFields) {
    const fields::FoundFields f = fields::read_freely(line, fields::DateOrder::month_first);
    return f.entry_like() && f.name_form != fields::NameForm::plain;
  }
  const Columns c = columns_of(layout);
  const std::string_view size = text_in(line, c.size);
  // rukscan writes a size of 10,000,000 bytes and more as "19M", which
  // rukdor reads as a size.
  const bool sized = is_number(size) ||
                     (layout == ListingLayout::kPcboard && pcboard::unit_size_kilobytes(size) >= 0);
  return text_in(line, c.name).find('.') != std::string_view::npos && sized &&
         is_month_number(text_in(line, {c.date.first, 2}));
}

namespace {
// Wider than every column an entry line is told by; the field reader is
// given the first kFieldColumnsKept.
constexpr std::size_t kColumnsKept = 40;
static_assert(kColumnsKept > pcboard::kDate.first && kColumnsKept > wildcat::kDate.first);
constexpr std::size_t kFieldColumnsKept = 512;

// The first CR or LF of `piece` from `from`, npos when none: two plain
// scans, fast over a line of any length.
std::size_t line_end(std::string_view piece, std::size_t from) {
  const char* begin = piece.data() + from;
  const std::size_t size = piece.size() - from;
  const void* lf = std::memchr(begin, '\n', size);
  // Without an LF this is `size`, so the CR scan covers the whole rest. With one, the CR scan
  // stops there, so the earlier of the two wins: for CR at 5 and LF at 6 the result is 5.
  const std::size_t lf_at =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : size;
  const void* cr = std::memchr(begin, '\r', lf_at);
  const std::size_t at =
      cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : lf_at;
  return at == size ? std::string_view::npos : from + at;
}
}  // namespace

void HeaderCounter::end_line() {
  if (is_entry_line(start_, layout_)) {
    found_ = true;
  } else if (++lines_ > kMostHeaderLines) {
    bound_passed_ = true;
  }
  start_.clear();
  in_line_ = false;
}

bool HeaderCounter::feed(std::string_view piece) {
  for (std::size_t i = 0; i < piece.size() && !found_ && !bound_passed_;) {
    const char c = piece[i];
    // The flag outlives the call, so a CR ending one piece and an LF starting the next still end a
    // single line. Otherwise the LF would count as an empty line of its own.
    if (after_cr_) {
      after_cr_ = false;
      if (c == '\n') {
        ++i;
        continue;
      }
    }
    const std::size_t end = line_end(piece, i);
    const std::size_t stop = end == std::string_view::npos ? piece.size() : end;
    const std::size_t kept = layout_ == ListingLayout::kFields ? kFieldColumnsKept : kColumnsKept;
    // A line may arrive over several pieces; each adds only what is still short of `kept`, and the
    // rest of a long line is passed over.
    if (start_.size() < kept)
      start_.append(piece.substr(i, std::min(stop - i, kept - start_.size())));
    // Still set when the piece runs out before a line end, which tells finish() that a line is
    // waiting to be judged.
    in_line_ = true;
    if (end == std::string_view::npos) break;
    after_cr_ = piece[end] == '\r';
    end_line();
    i = end + 1;
  }
  return found_ || bound_passed_;
}

void HeaderCounter::finish() {
  if (in_line_ && !found_ && !bound_passed_) end_line();
}

std::optional<long> count_header_lines(std::string_view listing, ListingLayout layout) {
  HeaderCounter counter(layout);
  counter.feed(listing);
  counter.finish();
  return counter.count();
}

}  // namespace ruk::area
