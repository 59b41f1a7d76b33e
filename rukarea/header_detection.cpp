#include "header_detection.h"

#include "fixed_text.h"

namespace ruk::area {
namespace {

struct Columns {
  std::size_t size_from, size_to;  // 1-based, inclusive
  std::size_t date_from;
};

Columns columns_of(ListingLayout layout) {
  return layout == ListingLayout::kPcboard ? Columns{14, 20, 24} : Columns{14, 17, 20};
}

// Columns `from` to `to` (1-based, inclusive) of a line, as far as it goes.
std::string_view columns(std::string_view line, std::size_t from, std::size_t to) {
  if (line.size() < from) return {};
  return line.substr(from - 1, to - from + 1);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Digits, which a listing may group by commas ("325,224"), with blanks
// around them.
bool is_number(std::string_view text) {
  const std::string_view t = trim(text);
  if (t.empty() || !is_digit(t.front()) || !is_digit(t.back())) return false;
  for (const char c : t)
    if (!is_digit(c) && c != ',') return false;
  return true;
}

bool is_month_number(std::string_view two) {
  if (two.size() != 2 || !is_digit(two[1])) return false;
  const int tens = two[0] == ' ' ? 0 : (is_digit(two[0]) ? two[0] - '0' : -1);
  if (tens < 0) return false;
  const int month = tens * 10 + (two[1] - '0');
  return month >= 1 && month <= 12;
}

}  // namespace

const char* layout_name(ListingLayout layout) {
  return layout == ListingLayout::kPcboard ? "PCBoard" : "Wildcat!";
}

bool is_entry_line(std::string_view line, ListingLayout layout) {
  const Columns c = columns_of(layout);
  return columns(line, 1, 12).find('.') != std::string_view::npos &&
         is_number(columns(line, c.size_from, c.size_to)) &&
         is_month_number(columns(line, c.date_from, c.date_from + 1));
}

std::optional<long> count_header_lines(std::string_view listing, ListingLayout layout) {
  long before = 0;
  std::size_t start = 0;
  while (start < listing.size()) {
    const std::size_t end = listing.find_first_of("\r\n", start);
    const std::string_view line =
        listing.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (is_entry_line(line, layout)) return before;
    if (end == std::string_view::npos) break;
    start =
        end + 1 + (listing[end] == '\r' && end + 1 < listing.size() && listing[end + 1] == '\n');
    ++before;
  }
  return std::nullopt;
}

}  // namespace ruk::area
