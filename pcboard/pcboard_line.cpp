#include "pcboard_line.h"

#include "number_text.h"

namespace ruk {

FileRecord pcboard_record(const LineColumns& line, DateConversion& dates) {
  // Name columns 1-12, size column 14-20 (size_text its columns 15-18), date
  // 24-31, description from 34.
  char date[DateConversion::kFieldWidth];
  dates.convert_into(line.columns(24, 8), date);
  // A whole number of bytes: its hundreds, by integer division, are what
  // the division in floating point rounded down gives.
  long long bytes;
  const bool whole = leading_whole_number<7>(line.word<13, 7>(), bytes);
  const std::int16_t factor = whole ? download_factor_of_whole(bytes / 100)
                                    : download_factor(leading_number(line.columns(14, 7)) / 100);
  return build_record<14, 33>(line, date, factor);
}

}  // namespace ruk
