/*
 * Reads lines by one fixed layout and fills a ReadLine from the fields found. seen_entry_ is never
 * cleared, so each area needs a reader of its own, and the lines must come in order.
 */
#include "layout_reader.h"

#include "fixed_text.h"

namespace ruk {

namespace {

// An entry whose record would be lost with its area.
bool with_size(const LayoutFields& fields) {
  return fields.kind == LineRole::entry && (!fields.has_size || !all_blanks(fields.size_text));
}

}  // namespace

void LayoutReader::read(std::string_view line, ReadLine& out) {
  LayoutFields fields;
  layout_.read(line, fields);
  // Here the name columns alone decide the kind, whatever the layout made of the line, so no line
  // is passed over.
  if (every_line_a_record_) {
    fields.kind = all_blanks_of_width<sizeof out.record.filename>(fields.name)
                      ? LineRole::continuation
                      : LineRole::entry;
  } else if (fields.kind == LineRole::entry) {
    seen_entry_ = true;
  }
  LineRole role = fields.kind;
  out.reason = PassReason::none;
  if (role == LineRole::continuation && !seen_entry_ && !every_line_a_record_) {
    role = LineRole::passed_over;
    out.reason = PassReason::continues_nothing;
  } else if (role == LineRole::passed_over) {
    out.reason = PassReason::not_an_entry;
  }
  out.role = role;
  out.entry_like = with_size(fields);
  out.doubts = entry_doubts(fields);
  out.full_name.reset();
  if (role != LineRole::entry) {
    out.bytes.reset();
    out.full_date.reset();
    // A line passed over leaves out.record as it was.
    if (role == LineRole::passed_over) return;
    layout_record(fields, dates_, out.record);
    return;
  }
  out.bytes = fields.bytes;
  layout_record_but_date(fields, out.record);
  // An entry's date gives its record's date field and its whole date in
  // one reading.
  if (fields.has_date) {
    dates_.convert_into(fields.date_text, out.record.date, out.full_date);
  } else {
    assign(out.record.date, "");
    out.full_date.reset();
  }
}

bool LayoutReader::entry_like(std::string_view line) const {
  LayoutFields fields;
  layout_.read(line, fields);
  // Goes by the layout's own kind even when every line is a record, and leaves seen_entry_ and the
  // date conversion untouched.
  return with_size(fields);
}

}  // namespace ruk
