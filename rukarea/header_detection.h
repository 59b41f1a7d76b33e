// How many header lines stand at the start of a listing: the lines before
// the first one laid out as a file entry.
//
// An entry line has a name with a full stop in columns 1-12, a number in
// the size columns and a date whose first two characters are a month
// number (01 to 12, or a one-digit month after a blank) in the date
// columns; or, read by its fields (the compilers' --layout auto), a file
// name with a dot and then a size or a date wherever they stand. Lines end
// as the compilers end them: at CR LF, a lone LF or a lone CR.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ruk::area {

enum class ListingLayout {
  kPcboard,  // size in bytes in columns 14-20, date MM-DD-YY in 24-31
  kWildcat,  // size in kilobytes in columns 14-17, date MM/DD/YY in 20-27
  kFields,   // the field reader's entry-like line (entry_fields.h)
};

const char* layout_name(ListingLayout layout);
// "a PCBoard file entry", "a file entry (found by its fields)".
std::string entry_kind(ListingLayout layout);
// What an entry line of the layout holds, for a refusal.
const char* entry_rule(ListingLayout layout);

bool is_entry_line(std::string_view line, ListingLayout layout);

// Header lines can number at most this (a skip_lines value).
inline constexpr long kMostHeaderLines = 32767;

/// Counts the lines before the first entry line of a listing given in
/// pieces, in order. Only the start of the line being read is kept (the
/// columns an entry is told by), so memory stays the same whatever the
/// listing holds; nothing past the first entry line is looked at, nor past
/// line kMostHeaderLines + 1.
class HeaderCounter {
 public:
  explicit HeaderCounter(ListingLayout layout) : layout_(layout) {}
  /// The next piece of the listing; true once the count is settled (an
  /// entry line found or the bound passed), after which pieces are ignored.
  bool feed(std::string_view piece);
  /// The end of the listing: a last line without a line end is judged.
  void finish();
  /// The lines before the first entry line; nullopt when none was found.
  std::optional<long> count() const { return found_ ? std::optional<long>(lines_) : std::nullopt; }
  /// True when no entry stood within the first kMostHeaderLines + 1 lines.
  bool bound_passed() const { return bound_passed_; }

 private:
  void end_line();

  ListingLayout layout_;
  std::string start_;  // the first columns of the line being read
  bool in_line_ = false;
  bool after_cr_ = false;
  long lines_ = 0;
  bool found_ = false;
  bool bound_passed_ = false;
};

// The number of lines before the first entry line; nullopt when no line of
// the listing is one (within the bound of HeaderCounter).
std::optional<long> count_header_lines(std::string_view listing, ListingLayout layout);

}  // namespace ruk::area
