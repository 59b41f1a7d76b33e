#include "wildcat_line.h"

#include "fixed_text.h"
#include "name_repair.h"
#include "number_text.h"

namespace ruk {

namespace {

// Columns from..from+width-1 (1-based) of a line, as far as the line reaches.
std::string_view columns(std::string_view line, std::size_t from, std::size_t width) {
  if (line.size() < from) return {};
  return line.substr(from - 1, width);
}

}  // namespace

WildcatLine split_wildcat_line(std::string_view line, bool find_markers) {
  WildcatLine out;
  if (find_markers) {
    // The marker test is made before each name character is taken: the name
    // read so far ends with "**** ". The character that revealed it, at
    // column `end` + 1 or the line end, begins the title.
    for (std::size_t end = 5; end <= 11 && end <= line.size(); ++end) {
      if (line.substr(end - 5, 5) == "**** ") {
        out.kind = WildcatLine::Kind::kMarker;
        out.title = line.substr(end);
        return out;
      }
    }
  }
  out.name = columns(line, 1, 12);
  out.size = columns(line, 14, 4);
  out.date = columns(line, 20, 8);
  out.description = columns(line, 29, std::string_view::npos);
  out.kind = out.name.find('.') != std::string_view::npos ? WildcatLine::Kind::kEntry
                                                          : WildcatLine::Kind::kRejected;
  return out;
}

FileRecord wildcat_record(const WildcatLine& line, DateConversion& dates) {
  FileRecord r;
  assign(r.filename, line.name);
  assign(r.size_text, line.size);
  assign(r.date, dates.convert(line.date));
  assign(r.description, line.description);
  r.dl_factor = download_factor(leading_number(line.size));
  repair_name(r);
  return r;
}

}  // namespace ruk
