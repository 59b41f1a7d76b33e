#include "pcboard_line.h"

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

PcboardLine split_pcboard_line(std::string_view line) {
  return PcboardLine{columns(line, 1, 12), columns(line, 14, 7), columns(line, 24, 8),
                     columns(line, 34, std::string_view::npos)};
}

FileRecord pcboard_record(const PcboardLine& line, DateConversion& dates) {
  FileRecord r;
  place(r.filename, line.name);
  place(r.size_text, line.size_column.substr(line.size_column.empty() ? 0 : 1, 4));
  place(r.date, dates.convert(line.date));
  place(r.description, line.description);
  r.dl_factor = download_factor(leading_number(line.size_column) / 100);
  repair_name(r);
  return r;
}

}  // namespace ruk
