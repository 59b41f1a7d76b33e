// libFuzzer target for the field reader: any bytes as an area's lines (cut
// at CR and LF), its pattern learnt from them, then every line read by it.
// Checked: no crash or sanitizer report; the same lines give the same
// pattern and records twice; an entry has a name, a continuation record
// only a description; every description is text of its line; a date is
// blank or "Mon YY"; the size field reads back as the K it was written
// from, within its unit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "field_reader.h"
#include "fixed_text.h"
#include "fuzz/fuzz_check.h"
#include "listing_forms.h"
#include "size_text.h"

namespace {

using namespace ruk;
using fuzz::broken;

std::vector<std::string_view> lines_of(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '\r' || bytes[i] == '\n') {
      lines.push_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

void check_date(std::string_view date) {
  if (trim(date).empty()) return;
  bool month = false;
  for (int m = 1; m <= 12; ++m) month = month || date.substr(0, 3) == months::abbreviation(m);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!month || date[3] != ' ' || !digit(date[4]) || !digit(date[5]) || date.substr(6) != "  ")
    broken("a date that is not Mon YY: " + std::string(date));
}

void check_record(const ReadLine& read, std::string_view line) {
  const FileRecord& r = read.record;
  const std::string_view description = trim_right(view(r.description));
  if (line.find(description) == std::string_view::npos)
    broken("a description that is not text of its line");
  if (read.role == LineRole::continuation) {
    if (!trim(view(r.filename)).empty() || !trim(view(r.size_text)).empty() ||
        !trim(view(r.date)).empty() || r.dl_factor != 0)
      broken("a continuation record with more than a description");
    return;
  }
  if (trim(view(r.filename)).empty()) broken("an entry without a name");
  check_date(view(r.date));
  if (r.size_text[4] != ' ') broken("a size field without its closing blank");
  if (!trim(view(r.size_text)).empty()) {
    const long total = size_kilobytes(view(r.size_text), r.dl_factor);
    const long factor = static_cast<std::uint16_t>(r.dl_factor);
    if (factor < 32767 && size_unit(view(r.size_text), r.dl_factor) == 0 && total != factor)
      broken("a plain size whose text and factor differ");
    if (total < factor) broken("a size text smaller than its factor");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = lines_of(bytes);
  fields::PatternLearner learner;
  for (std::string_view line : lines) learner.add(line);
  const fields::AreaPattern area = learner.finish();
  for (std::string_view line : lines) learner.add(line);
  const fields::AreaPattern again = learner.finish();
  if (area.report() != again.report()) broken("the same lines learnt two patterns");
  FieldReader first(area);
  FieldReader second(again);
  for (std::string_view line : lines) {
    ReadLine a, b;
    first.read(line, a);
    second.read(line, b);
    if (a.role != b.role || a.reason != b.reason || a.doubts.name_cut != b.doubts.name_cut ||
        a.bytes != b.bytes || a.full_name != b.full_name ||
        std::string_view(reinterpret_cast<const char*>(&a.record), 78) !=
            std::string_view(reinterpret_cast<const char*>(&b.record), 78) ||
        a.record.dl_factor != b.record.dl_factor)
      broken("the same line read two ways");
    if (a.role != LineRole::passed_over) check_record(a, line);
  }
  return 0;
}
