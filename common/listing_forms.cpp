#include "listing_forms.h"

#include <algorithm>

#include "size_text.h"

namespace ruk {

namespace {

void two_digits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// `text` from column `column` of `line` on: the line blank padded up to it
// first (a longer line has the text added at its end).
void put_at(std::string& line, std::size_t column, std::string_view text) {
  if (line.size() < column - 1) line.resize(column - 1, ' ');
  line += text;
}

std::string right_aligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

namespace dates {

std::string month_first(int month, int day, int year, char separator) {
  std::string text;
  text.reserve(kWidth);
  two_digits(text, month);
  text += separator;
  two_digits(text, day);
  text += separator;
  two_digits(text, (year % 100 + 100) % 100);
  return text;
}

}  // namespace dates

namespace pcboard {

std::string size_columns(std::uint64_t bytes) {
  if (bytes <= kLargestByteCount) return right_aligned(std::to_string(bytes), kByteCount.width);
  // The record's own size form, trimmed, and a K where it has no unit
  // letter; it ends in column 20, the last of the size column rukdor reads.
  const SizeField field =
      size_field_of_bytes(static_cast<long long>(std::min<std::uint64_t>(bytes, INT64_MAX)));
  std::string text(trim(std::string_view(field.text, sizeof field.text)));
  if (text.back() != 'M' && text.back() != 'G') text += 'K';
  return right_aligned(text, kSize.width) + std::string(kByteCount.width - kSize.width, ' ');
}

std::string entry_line(std::string_view name, std::string_view size, std::string_view date,
                       std::string_view description) {
  std::string line(name.substr(0, kName.width));
  put_at(line, kByteCount.first, size);
  put_at(line, kDate.first, date);
  if (!description.empty()) put_at(line, kDescription, description);
  return line;
}

std::string continuation_line(std::string_view text) {
  std::string line(kBarColumn - 1, ' ');
  line += kBar;
  put_at(line, kDescription, text);
  return line;
}

}  // namespace pcboard

namespace wildcat {

std::string entry_line(std::string_view name, std::string_view size, std::string_view date,
                       std::string_view description) {
  std::string line(name.substr(0, kName.width));
  put_at(line, kSize.first, size);
  put_at(line, kKiloMark, "k");
  put_at(line, kDate.first, date);
  if (!description.empty()) put_at(line, kDescription, description);
  return line;
}

std::string continuation_line(std::string_view text) {
  std::string line;
  put_at(line, kDescription, text);
  return line;
}

}  // namespace wildcat

namespace files_bbs {

std::string entry_line(std::string_view name, std::string_view description) {
  std::string line(name);
  if (!description.empty()) put_at(line, std::max(name.size(), kNameWidth) + 2, description);
  return line;
}

std::string continuation_line(std::string_view text) {
  std::string line(kNameWidth + 1, ' ');
  line += kBar;
  line += ' ';
  line += text;
  return std::string(trim_right(line));
}

}  // namespace files_bbs

}  // namespace ruk
