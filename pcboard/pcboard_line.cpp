#include "pcboard_line.h"

#include <cstring>
#include <string_view>

#include "name_repair.h"
#include "number_text.h"

namespace ruk {

FileRecord pcboard_record(const PaddedLine& line, DateConversion& dates) {
  FileRecord r;
  std::memcpy(r.filename, line.bytes, 12);       // columns 1-12
  std::memcpy(r.size_text, line.bytes + 14, 4);  // columns 15-18
  r.size_text[4] = ' ';
  dates.convert_into(line.columns(24, 8), r.date);
  copy_fixed<53>(r.description, line.bytes + 33);  // columns 34-86
  // The size column is columns 14-20; blanks past the line's end read as
  // the end of the number would.
  r.dl_factor = download_factor(leading_number(std::string_view(line.bytes + 13, 7)) / 100);
  repair_name(r);
  return r;
}

}  // namespace ruk
