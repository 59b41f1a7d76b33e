#include "layout_reader.h"

#include "fixed_text.h"

namespace ruk {

namespace {

// An entry whose record would be lost with its area.
bool with_size(const LayoutFields& fields) {
  return fields.kind == LineRole::entry && (!fields.has_size || !trim(fields.size_text).empty());
}

}  // namespace

void LayoutReader::read(std::string_view line, ReadLine& out) {
  LayoutFields fields;
  layout_.read(line, fields);
  if (every_line_a_record_) {
    const bool blank_name = fields.name.find_first_not_of(' ') == std::string_view::npos;
    fields.kind = blank_name ? LineRole::continuation : LineRole::entry;
  } else if (fields.kind == LineRole::entry) {
    seen_entry_ = true;
  }
  out.role = fields.kind;
  out.reason = PassReason::none;
  if (fields.kind == LineRole::continuation && !seen_entry_ && !every_line_a_record_) {
    out.role = LineRole::passed_over;
    out.reason = PassReason::continues_nothing;
  } else if (fields.kind == LineRole::passed_over) {
    out.reason = PassReason::not_an_entry;
  }
  out.entry_like = with_size(fields);
  out.doubts = entry_doubts(fields);
  out.full_name.reset();
  if (out.role != LineRole::entry) {
    out.bytes.reset();
    out.full_date.reset();
    if (out.role == LineRole::passed_over) return;
  } else {
    out.bytes = fields.bytes;
    if (fields.has_date)
      full_date_into(fields.date_text, out.full_date);
    else
      out.full_date.reset();
  }
  layout_record(fields, dates_, out.record);
}

bool LayoutReader::entry_like(std::string_view line) const {
  LayoutFields fields;
  layout_.read(line, fields);
  return with_size(fields);
}

}  // namespace ruk
