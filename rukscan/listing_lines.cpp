#include "listing_lines.h"

#include <algorithm>
#include <cstdint>

#include "fixed_text.h"
#include "listing_forms.h"
#include "size_text.h"

namespace ruk::scan {

namespace {

constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kSizeWidth = 8;           // columns 14-21
constexpr std::size_t kDateColumn = 23;         // column 24, 0-based
constexpr std::size_t kDescriptionColumn = 33;  // column 34, 0-based
constexpr std::uint64_t kLargestByteCount = 9999999;

std::string right_aligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_number_column(std::string_view s) {
  s = trim(s);
  if (s.empty() || !is_digit(s.front())) return false;
  if (s.back() == 'K' || s.back() == 'M' || s.back() == 'G') s.remove_suffix(1);
  return std::all_of(s.begin(), s.end(), [](char c) { return is_digit(c) || c == ','; });
}

bool is_date_column(std::string_view s) {
  if (s.size() < 8) return false;
  const bool month = (is_digit(s[0]) || s[0] == ' ') && is_digit(s[1]);
  const bool separators = (s[2] == '-' || s[2] == '/') && s[5] == s[2];
  return month && separators && is_digit(s[3]) && is_digit(s[4]) && is_digit(s[6]) &&
         is_digit(s[7]);
}

std::vector<std::string_view> split_lines(std::string_view text, std::vector<std::size_t>& starts) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    starts.push_back(start);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) {
    lines.push_back(text.substr(start));
    starts.push_back(start);
  }
  return lines;
}

}  // namespace

std::string size_columns(std::uint64_t bytes) {
  if (bytes <= kLargestByteCount) return right_aligned(std::to_string(bytes), kSizeWidth);
  // The record's own size form, trimmed, and a K where it has no unit
  // letter; it ends in column 20, the last of the size column rukdor reads.
  const SizeField field =
      size_field_of_bytes(static_cast<long long>(std::min<std::uint64_t>(bytes, INT64_MAX)));
  std::string text(trim(std::string_view(field.text, sizeof field.text)));
  if (text.back() != 'M' && text.back() != 'G') text += 'K';
  return right_aligned(text, kSizeWidth - 1) + " ";
}

std::string date_text(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  return dates::month_first(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, dates::kPcboardSeparator);
}

std::string continuation_line(std::string_view text) {
  std::string line(kDescriptionColumn - 2, ' ');
  line += "| ";
  line += text;
  return line;
}

std::string entry_text(const ListingEntry& entry) {
  std::string line = entry.name;
  line.resize(kNameWidth, ' ');
  line += ' ';
  line += size_columns(entry.size);
  line += "  ";
  line += date_text(entry.modified);
  if (!entry.first_text.empty()) {
    line += "  ";
    line += entry.first_text;
  }
  line += kLineEnd;
  for (const std::string& more : entry.more_lines) {
    line += more;
    line += kLineEnd;
  }
  return line;
}

ListingEntry make_entry(std::string name, std::uint64_t size, std::time_t modified,
                        const std::vector<std::string>& description, int max_lines) {
  ListingEntry entry{std::move(name), size, modified, {}, {}};
  const std::size_t lines = std::min(description.size(), static_cast<std::size_t>(max_lines));
  if (lines > 0) entry.first_text = description[0];
  for (std::size_t i = 1; i < lines; ++i)
    entry.more_lines.push_back(continuation_line(description[i]));
  return entry;
}

bool is_entry_line(std::string_view line) {
  if (line.size() < kDateColumn + 8 || line[0] == ' ' || line[0] == '\t') return false;
  const std::string_view name = trim(line.substr(0, kNameWidth));
  if (name.find(' ') != std::string_view::npos) return false;
  return is_number_column(line.substr(kNameWidth + 1, kSizeWidth)) &&
         is_date_column(line.substr(kDateColumn, 8));
}

OldListing read_listing(std::string_view text) {
  OldListing listing;
  std::vector<std::size_t> starts;
  const std::vector<std::string_view> lines = split_lines(text, starts);
  std::size_t i = 0;
  while (i < lines.size() && !is_entry_line(lines[i])) ++i;
  listing.header = std::string(text.substr(0, i < lines.size() ? starts[i] : text.size()));
  for (; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (is_entry_line(line)) {
      OldEntry entry;
      entry.name = std::string(trim(line.substr(0, kNameWidth)));
      // The text after the date, without the two blanks the entry's line
      // puts before it: a description typed one column early loses no
      // character.
      std::string_view text = line.substr(std::min(line.size(), kDateColumn + 8));
      for (int blanks = 0; blanks < 2 && !text.empty() && text.front() == ' '; ++blanks)
        text.remove_prefix(1);
      entry.first_text = std::string(text);
      listing.entries.push_back(std::move(entry));
    } else {
      listing.entries.back().more_lines.emplace_back(line);
    }
  }
  return listing;
}

}  // namespace ruk::scan
