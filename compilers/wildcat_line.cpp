#include "wildcat_line.h"

#include <algorithm>
#include <cstring>

#include "name_repair.h"
#include "number_text.h"
#include "record_fields.h"

namespace ruk {

namespace {

// Columns from..from+width-1 (1-based) of a line, as far as the line reaches.
std::string_view columns(std::string_view line, std::size_t from, std::size_t width) {
  if (line.size() < from) return {};
  return line.substr(from - 1, width);
}

}  // namespace

WildcatLine split_wildcat_line(std::string_view line, bool find_markers) {
  // A marker needs an asterisk within the first 11 columns; most lines have
  // none, and are known to be no marker after one short search.
  if (find_markers && std::memchr(line.data(), '*', std::min<std::size_t>(line.size(), 11))) {
    // The marker test is made before each name character is taken: the name
    // read so far ends with "**** ". The character that revealed it, at
    // column `end` + 1 or the line end, begins the title.
    for (std::size_t end = 5; end <= 11 && end <= line.size(); ++end) {
      if (line.compare(end - 5, 5, std::string_view("**** ", 5)) == 0)
        return WildcatLine{WildcatLine::Kind::kMarker, {}, {}, {}, {}, line.substr(end)};
    }
  }
  // Built in one go: a default-constructed result blanked first costs more
  // than all the rest of the split.
  const std::string_view name = columns(line, 1, 12);
  return WildcatLine{name.find('.') != std::string_view::npos ? WildcatLine::Kind::kEntry
                                                              : WildcatLine::Kind::kRejected,
                     name,
                     columns(line, 14, 4),
                     columns(line, 20, 8),
                     columns(line, 29, std::string_view::npos),
                     {}};
}

FileRecord wildcat_record(const WildcatLine& line, DateConversion& dates) {
  FileRecord r;
  place(r.filename, line.name);
  place(r.size_text, line.size);
  place(r.date, dates.convert(line.date));
  place(r.description, line.description);
  r.dl_factor = download_factor(leading_number(line.size));
  repair_name(r);
  return r;
}

}  // namespace ruk
