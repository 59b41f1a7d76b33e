/*
 * Converts between listing entries and the text of a listing. Going out, make_entry shares a
 * description between an entry's own line and its continuation lines, and entry_text renders the
 * result. Coming in, read_listing splits the text into lines and lets is_entry_line decide where
 * an entry starts. Continuation lines are held whole, so what is read back can be written again
 * with just its line ends made CR LF.
 */
#include "listing_lines.h"

#include <algorithm>
#include <cstdint>

#include "fixed_text.h"
#include "listing_forms.h"

namespace ruk::scan {

namespace {

using pcboard::kByteCount;
using pcboard::kDate;
using pcboard::kName;

using fields::is_digit;

// The first character must be a digit, and one closing unit letter is dropped before the rest is
// checked: "9766K" and "10,000" pass, "K" and ",500" do not. Where the commas stand is not
// checked.
bool is_number_column(std::string_view s) {
  s = trim(s);
  if (s.empty() || !is_digit(s.front())) return false;
  if (s.back() == 'K' || s.back() == 'M' || s.back() == 'G') s.remove_suffix(1);
  return std::all_of(s.begin(), s.end(), [](char c) { return is_digit(c) || c == ','; });
}

// `starts` gets the offset of each line, in step with the returned views, which point into `text`
// and must not outlive it. "a\r\n\r\nb" gives "a", "" and "b" at 0, 3 and 5.
std::vector<std::string_view> split_lines(std::string_view text, std::vector<std::size_t>& starts) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    starts.push_back(start);
    // CR LF is one line end; without this step its LF would add an empty line.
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

std::string date_text(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  return dates::month_first(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, dates::kPcboardSeparator);
}

std::string entry_text(const ListingEntry& entry) {
  std::string line = pcboard::entry_line(entry.name, size_columns(entry.size),
                                         date_text(entry.modified), entry.first_text);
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
  // The length is tested first, so line[0] is not read from an empty line.
  if (line.size() < kDate.last() || line[0] == ' ' || line[0] == '\t') return false;
  const std::string_view name = trim(text_in(line, kName));
  if (name.find(' ') != std::string_view::npos) return false;
  return is_number_column(text_in(line, kByteCount)) &&
         dates::has_month_first_form(text_in(line, kDate));
}

OldListing read_listing(std::string_view text) {
  OldListing listing;
  std::vector<std::size_t> starts;
  const std::vector<std::string_view> lines = split_lines(text, starts);
  std::size_t i = 0;
  while (i < lines.size() && !is_entry_line(lines[i])) ++i;
  // With no entry line at all, the whole text is header and `entries` stays empty.
  listing.header = std::string(text.substr(0, i < lines.size() ? starts[i] : text.size()));
  for (; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (is_entry_line(line)) {
      OldEntry entry;
      entry.name = std::string(trim(text_in(line, kName)));
      // The text after the date, without the two blanks the entry's line
      // puts before it: a description typed one column early loses no
      // character.
      std::string_view text = line.substr(std::min(line.size(), kDate.last()));
      // A third blank belongs to the description and stays, so indented text keeps its indent.
      for (int blanks = 0; blanks < 2 && !text.empty() && text.front() == ' '; ++blanks)
        text.remove_prefix(1);
      entry.first_text = std::string(text);
      listing.entries.push_back(std::move(entry));
    } else {
      // The loop begins on an entry line, so back() has an entry by the time another kind of line
      // comes.
      listing.entries.back().more_lines.emplace_back(line);
    }
  }
  return listing;
}

}  // namespace ruk::scan
