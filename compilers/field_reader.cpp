/*
 * Turns each line of an area into a ReadLine that is an entry, a continuation or passed over.
 * read() tries the learnt pattern through read_entry() first, then continues(), and otherwise
 * works out a reason for passing the line over. The lines depend on one another: entry() leaves
 * in_entry_, name_column_ and description_due_ for the lines below it, so they must be read in
 * listing order. found_ is scratch space that each attempt fills again.
 */
#include "field_reader.h"

#include <cstring>
#include <utility>

#include "fixed_text.h"
#include "size_text.h"

namespace ruk {

namespace {

constexpr std::size_t npos = std::string_view::npos;
using fields::continuation_mark;
using fields::indent_of;

constexpr long kMarkTolerance = 2;  // columns either side of the area's mark column

// The text of a continuation line: after its mark and one blank, or all of it.
std::string_view continuation_text(std::string_view line, std::size_t indent) {
  // `indent` must be the place of a character in the line, since front() needs text that is not
  // empty; read() has turned blank lines away before this. Only one blank goes with the mark, so
  // "|   more" gives "  more" and keeps its deeper indent.
  std::string_view text = line.substr(indent);
  if (continuation_mark(text.front())) {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

FileRecord continuation_record(std::string_view text) {
  FileRecord r = blank_file_record();
  assign(r.description, text);
  return r;
}

// Every member of `out` but the record, for a line that is no entry.
void no_entry(ReadLine& out, LineRole role, PassReason reason) {
  // The record stays as it was: a continuation line sets it afterwards, and for a line passed over
  // it means nothing.
  out.role = role;
  out.reason = reason;
  out.entry_like = false;
  out.doubts = {};
  out.bytes.reset();
  out.full_date.reset();
  out.full_name.reset();
  out.fills_description = false;
}

}  // namespace

void FieldReader::entry(std::string_view line, const fields::FoundFields& f, ReadLine& out) {
  out.role = LineRole::entry;
  out.reason = PassReason::none;
  out.entry_like = true;
  out.doubts = {};
  out.bytes.reset();
  out.full_date.reset();
  out.full_name.reset();
  out.fills_description = false;
  FileRecord& r = out.record;
  r = blank_file_record();
  assign(r.filename, f.name);
  // A name of exactly 12 characters fits and raises no doubt; one of 13 is cut in the record and
  // kept whole in full_name_, until the next cut name replaces it.
  if (f.name.size() > sizeof r.filename) {
    out.doubts.name_cut = true;
    full_name_ = f.name;
    out.full_name = full_name_;
  }
  if (const fields::Field* size = f.find(fields::FieldKind::size)) {
    const SizeField s = size_field_of_kilobytes(size->kilobytes);
    std::memcpy(r.size_text, s.text, sizeof s.text);
    r.dl_factor = s.dl_factor;
    // A negative count means the exact bytes are not known; out.bytes then stays empty while the
    // record still has its size in K.
    if (size->bytes >= 0) out.bytes = static_cast<std::uint64_t>(size->bytes);
  }
  if (const fields::Field* date = f.find(fields::FieldKind::date)) {
    assign(r.date, fields::record_date(date->date));
    out.full_date = calendar_date(date->date.full_year, date->date.month, date->date.day);
  }
  assign(r.description, line.substr(f.description_at, f.description_end - f.description_at));
  out.doubts.field_blank = f.broken;
  in_entry_ = true;
  name_column_ = f.name_at;
  description_due_ = f.description_at >= f.description_end;
}

bool FieldReader::continues(std::string_view line, std::size_t indent) const {
  if (!in_entry_ || indent == 0) return false;
  // A line that starts with a mark is judged by the mark's column alone. With marks learnt at
  // column 30, one at 28 to 32 continues the entry and one at 40 does not, though it is indented
  // past the name. A negative mark_column sets no limit.
  if (continuation_mark(line[indent])) {
    if (area_.mark_column < 0) return true;
    const long column = static_cast<long>(indent);
    return column >= area_.mark_column - kMarkTolerance &&
           column <= area_.mark_column + kMarkTolerance;
  }
  // Any indent past the entry's name: lists indent their continuation
  // lines short of the description's column as often as to it.
  return indent > name_column_;
}

// Three readings from strict to loose, the first that fits winning. `why` keeps what the first one
// missed, because read() makes its reason from that; the miss of the second goes to plain_why and
// is dropped.
bool FieldReader::read_entry(std::string_view line, std::size_t indent,
                             const fields::EntryPattern& p, ReadLine& out,
                             fields::PatternMiss& why) {
  fields::FoundFields& f = found_;
  if (fields::read_by_pattern(line, p.name_form, p.fields, p.date_last, p.order, f, why)) {
    entry(line, f, out);
    return true;
  }
  // A name without a dot in an area of dotted names, where the rest fits
  // the pattern (IRC_RFC, FDIR).
  fields::PatternMiss plain_why = fields::PatternMiss::name;
  // Left out for a pattern without fields, where nothing but the name would be left to test, and
  // for a pattern of plain names, where it would repeat the first reading.
  if (!p.fields.empty() && p.name_form != fields::NameForm::plain &&
      fields::read_by_pattern(line, fields::NameForm::plain, p.fields, p.date_last, p.order, f,
                              plain_why)) {
    entry(line, f, out);
    return true;
  }
  if (!at_name_column(indent) ||
      !fields::read_optional(line, p.name_form, p.fields, p.date_last, p.order, f))
    return false;
  entry(line, f, out);
  return true;
}

bool FieldReader::at_name_column(std::size_t indent) const {
  // The bound is on one side only: a line starting anywhere left of the name column passes too.
  return indent <= area_.name_column + fields::AreaPattern::kNameColumnSlack;
}

bool FieldReader::entry_like(std::string_view line) const {
  // Uses neither the learnt pattern nor the reader's state, so a call between two read() calls
  // changes nothing.
  return fields::read_freely(line, fields::DateOrder::month_first).entry_like();
}

void FieldReader::read(std::string_view line, ReadLine& out) {
  // The flag lasts for one line: whatever this line turns out to be, the next one finds it cleared
  // unless entry() sets it again. A second continuation line therefore never fills the
  // description.
  const bool description_due = std::exchange(description_due_, false);
  const std::size_t indent = indent_of(line);
  if (indent == npos || fields::banner_line(line) ||
      (!area_.page_lines.empty() && area_.page_lines.contains(fields::page_line_view(line)))) {
    in_entry_ = false;
    no_entry(out, LineRole::passed_over,
             indent == npos              ? PassReason::blank
             : fields::banner_line(line) ? PassReason::banner
                                         : PassReason::page_line);
    return;
  }
  const fields::EntryPattern* p = area_.pattern ? &*area_.pattern : nullptr;
  if (p != nullptr) {
    fields::PatternMiss why = fields::PatternMiss::name;
    // Tried before continues(), so an indented line that fits the pattern starts a new entry
    // instead of being joined to the one above.
    if (read_entry(line, indent, *p, out, why)) return;
    if (continues(line, indent)) {
      no_entry(out, LineRole::continuation, PassReason::none);
      out.record = continuation_record(continuation_text(line, indent));
      // The first line under an entry that left no description is its own.
      out.fills_description = description_due;
      return;
    }
    in_entry_ = false;
    fields::FoundFields& free = found_;
    fields::read_freely(line, p->order, free);
    // Where the area's names have dots, a line whose free reading finds only a plain name counts
    // as ordinary text, not as an entry that was missed.
    const bool same_names =
        p->name_form == fields::NameForm::plain || free.name_form != fields::NameForm::plain;
    PassReason reason = PassReason::not_an_entry;
    if (free.entry_like() && same_names) {
      reason = why == fields::PatternMiss::date   ? PassReason::date_not_read
               : why == fields::PatternMiss::size ? PassReason::size_not_read
                                                  : PassReason::fits_no_pattern;
    }
    no_entry(out, LineRole::passed_over, reason);
    return;
  }
  // Without a pattern no line can become an entry, so nothing can be continued; the free reading
  // only chooses the reason.
  in_entry_ = false;
  fields::FoundFields& free = found_;
  fields::read_freely(line, fields::DateOrder::month_first, free);
  no_entry(out, LineRole::passed_over,
           free.entry_like() && free.name_form != fields::NameForm::plain
               ? PassReason::fits_no_pattern
               : PassReason::not_an_entry);
}

}  // namespace ruk
