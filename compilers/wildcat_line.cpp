#include "wildcat_line.h"

#include <algorithm>
#include <cstring>

#include "name_repair.h"
#include "number_text.h"

namespace ruk {

std::optional<std::string_view> wildcat_marker_title(std::string_view line) {
  // A marker needs an asterisk within the first 11 columns; most lines have
  // none, and are known to be no marker after one short search.
  if (!std::memchr(line.data(), '*', std::min<std::size_t>(line.size(), 11))) return std::nullopt;
  // The marker test is made before each name character is taken: the name
  // read so far ends with "**** ". The character that revealed it, at
  // column `end` + 1 or the line end, begins the title.
  for (std::size_t end = 5; end <= 11 && end <= line.size(); ++end) {
    if (line.compare(end - 5, 5, std::string_view("**** ", 5)) == 0) return line.substr(end);
  }
  return std::nullopt;
}

FileRecord wildcat_record(const PaddedLine& line, DateConversion& dates) {
  FileRecord r;
  std::memcpy(r.filename, line.bytes, 12);       // columns 1-12
  std::memcpy(r.size_text, line.bytes + 13, 4);  // columns 14-17
  r.size_text[4] = ' ';
  dates.convert_into(line.columns(20, 8), r.date);
  copy_fixed<53>(r.description, line.bytes + 28);  // columns 29-81
  // Blanks past the line's end read as the end of the number would.
  r.dl_factor = download_factor(leading_number(std::string_view(line.bytes + 13, 4)));
  repair_name(r);
  return r;
}

}  // namespace ruk
