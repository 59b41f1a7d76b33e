#include "entry_pattern.h"

#include <algorithm>
#include <vector>

#include "listing_characters.h"

namespace ruk::fields {

namespace {

// Names without a dot count where those lines make at least half (1 in 2)
// of the area's lines that are not blank, and a third (1 in 3) as many as
// the dotted ones: else a menu of areas or a table of numbers would read
// as entries.
constexpr long kPlainNamesShareOfFilled = 2;
constexpr long kPlainNamesShareOfDotted = 3;
// A pattern is the shape of at least a quarter (1 in 4) of the area's
// entry-like lines: fewer, and the area holds no one layout.
constexpr long kPatternShareOfEntryLike = 4;
// A page header or footer repeats on every page: three times makes one,
// twice may be chance.
constexpr long kPageLineRepeats = 3;
// A text shorter than this ("--", "1") tells no page line.
constexpr std::size_t kShortestPageLine = 3;

// An entry-like line's shape is counted by a signature: a text of its
// FieldKind values in order and these marks, a compact key whose order
// decides ties between shapes. The pattern made of it is typed
// (EntryPattern).
constexpr char kPlainName = 'p';
constexpr char kDateLast = 'e';
constexpr char kLabelled = 'l';

std::string signature_of(const FoundFields& f) {
  std::string s;
  if (f.name_form == NameForm::plain) s += kPlainName;
  for (std::size_t i = 0; i < f.field_count; ++i) s += static_cast<char>(f.fields[i].kind);
  if (f.date_last) s += kDateLast;
  if (f.labelled) s += kLabelled;
  return s;
}

EntryPattern pattern_of(const std::string& signature, long lines, DateOrder order) {
  EntryPattern p;
  p.order = order;
  p.lines = lines;
  for (char c : signature) {
    if (c == kPlainName)
      p.name_form = NameForm::plain;
    else if (c == kDateLast)
      p.date_last = true;
    else if (c == kLabelled)
      p.labelled = true;
    else
      p.fields.push_back(static_cast<FieldKind>(c));
  }
  return p;
}

// Whether `part` is `whole` with some of its fields left out.
bool subsequence(std::string_view part, std::string_view whole) {
  std::size_t i = 0;
  for (const char c : whole)
    if (i < part.size() && part[i] == c) ++i;
  return i == part.size();
}

}  // namespace

std::string_view page_line_view(std::string_view line) {
  constexpr std::size_t kLength = 80;
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t");
  return line.substr(first, last - first + 1).substr(0, kLength);
}

std::string page_line_text(std::string_view line) {
  return std::string(page_line_view(line));
}

bool banner_line(std::string_view line) {
  long marks = 0;
  for (char c : line) {
    if (c == ' ' || c == '\t') continue;
    if (!is_banner_character(c)) return false;
    ++marks;
  }
  return marks >= 3;
}

std::string EntryPattern::description() const {
  std::string text = name_form == NameForm::plain ? "name (with or without a dot)" : "name";
  for (const FieldKind k : fields) {
    text += ", ";
    text += k == FieldKind::size ? "size" : k == FieldKind::date ? "date" : "download counter";
  }
  if (date_last)
    text += ", description, date";
  else
    text += ", description";
  if (labelled) text += " (labelled fields; the next line continues the entry)";
  if (order == DateOrder::day_first) text += " (dates day first)";
  return text;
}

std::string AreaPattern::report() const {
  if (!pattern)
    return "no layout fits: " + std::to_string(entry_like) + " of " + std::to_string(lines) +
           " lines look like entries";
  std::string text = "fields " + pattern->description() + ", ";
  if (listing_pattern)
    text += "the listing's pattern (" + std::to_string(entry_like) + " of " +
            std::to_string(lines) + " lines look like entries, too few alike)";
  else
    text += std::to_string(pattern->lines) + " of " + std::to_string(lines) + " lines";
  if (mark_column >= 0) text += "; continuation marks at column " + std::to_string(mark_column + 1);
  return text;
}

bool PatternLearner::Repeat::page_line() const {
  if (count < kPageLineRepeats) return false;
  if (page_place) return true;
  return shortest_gap >= kShortestPage && longest_gap - shortest_gap <= kPageGapSlack;
}

void PatternLearner::add_repeat(std::string_view line, std::size_t indent) {
  std::string text = page_line_text(line);
  if (text.size() < kShortestPageLine || banner_line(text)) return;
  auto it = repeats_.find(text);
  if (it == repeats_.end()) {
    if (repeats_.size() >= kMaxRepeatTexts) return;
    const auto lead = static_cast<unsigned char>(line[indent]);
    Repeat r;
    r.page_place = indent == 0 || (lead >= 0xB0 && lead <= 0xDF);
    it = repeats_.emplace(std::move(text), r).first;
  }
  Repeat& r = it->second;
  if (r.count > 0) {
    const long gap = lines_ - r.last;
    r.shortest_gap = r.count == 1 ? gap : std::min(r.shortest_gap, gap);
    r.longest_gap = std::max(r.longest_gap, gap);
  }
  ++r.count;
  r.last = lines_;
}

void PatternLearner::add(std::string_view line) {
  add(line, read_freely(line, DateOrder::month_first));
}

void PatternLearner::add(std::string_view line, const FoundFields& f) {
  ++lines_;
  if (f.has_name && !f.entry_like() && f.name_form != NameForm::plain && f.field_count == 0 &&
      indent_of(line) == 0) {
    ++named_only_;
    ++name_columns_[f.name_at];
    after_entry_ = true;
    return;
  }
  if (f.entry_like()) {
    ++name_columns_[f.name_at];
    ++entry_like_;
    ++signatures_[signature_of(f)];
    for (std::size_t i = 0; i < f.field_count; ++i) {
      if (f.fields[i].kind != FieldKind::date) continue;
      if (f.fields[i].day_first)
        ++day_first_;
      else if (!f.fields[i].ambiguous)
        ++month_first_;
    }
    after_entry_ = true;
    return;
  }
  const std::size_t indent = indent_of(line);
  if (indent == std::string_view::npos) {
    ++blank_lines_;
    after_entry_ = false;
    return;
  }
  if (after_entry_ && continuation_mark(line[indent])) {
    ++mark_columns_[static_cast<long>(indent)];
    return;
  }
  if (indent == 0 || banner_line(line)) after_entry_ = false;
  add_repeat(line, indent);
}

AreaPattern PatternLearner::finish() {
  AreaPattern area;
  area.lines = lines_;
  area.entry_like = entry_like_;
  // Each field sequence counted with dotted names, and with names without
  // a dot where those make at least half of the area's lines that are not
  // blank (and a fair share of the sequence's): a menu of areas or a table
  // of numbers reads as such names too. A pattern of names without a dot
  // takes dotted names as well (Mac lists hold both).
  std::map<std::string, std::pair<long, long>> merged;  // sequence -> dotted, plain
  for (const auto& [signature, count] : signatures_) {
    if (signature.front() == kPlainName)
      merged[signature.substr(1)].second += count;
    else
      merged[signature].first += count;
  }
  const long filled = lines_ - blank_lines_;
  std::string best;
  long best_lines = 0;
  bool best_plain = false;
  for (const auto& [sequence, counts] : merged) {
    // A sequence shown by too few lines of its own is no pattern: at least
    // two of them, or the only entry-like line.
    const long own = counts.first + counts.second;
    if (own < kFewestOwnLines && entry_like_ != 1) continue;
    // Every field is optional but the name: a sequence is borne out by the
    // lines of its own and by those that lack some of its fields (the
    // counter most lines have, a section without the date column).
    long dotted = 0;
    for (const auto& [other, other_counts] : merged)
      if (subsequence(other, sequence)) dotted += other_counts.first;
    // A field that only some lines show is the start of their description
    // ("3 Bach Fugues", "800 bbs numbers"), not a field the others lack.
    if (own * kOwnShare < dotted + counts.second) continue;
    // Names without a dot count where the sequence's own lines have them.
    const long plain = counts.second;
    const bool plain_ok = plain > 0 && (dotted + plain) * kPlainNamesShareOfFilled >= filled &&
                          plain * kPlainNamesShareOfDotted >= dotted;
    const long lines = dotted + (plain_ok ? plain : 0);
    // Of sequences borne out by as many lines, the one of more fields.
    if (lines > best_lines || (lines == best_lines && sequence.size() > best.size())) {
      best = sequence;
      best_lines = lines;
      best_plain = plain_ok;
    }
  }
  const DateOrder order = day_first_ > month_first_ ? DateOrder::day_first : DateOrder::month_first;
  if (named_only_ > best_lines && (named_only_ + entry_like_) * 2 >= filled) {
    // A name and a description, and no more (FILES.BBS): the lines with a
    // size or a date are few, and their "fields" the first words of
    // descriptions ("800 service ...").
    area.pattern = pattern_of("", named_only_ + entry_like_, order);
  } else if (best_lines > 0 && best_lines * kPatternShareOfEntryLike >= entry_like_) {
    area.pattern =
        pattern_of((best_plain ? std::string(1, kPlainName) : "") + best, best_lines, order);
  }
  const auto name =
      std::max_element(name_columns_.begin(), name_columns_.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  if (name != name_columns_.end()) area.name_column = name->first;
  const auto mark =
      std::max_element(mark_columns_.begin(), mark_columns_.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  if (mark != mark_columns_.end()) area.mark_column = mark->first;
  std::vector<std::pair<long, const std::string*>> repeated;
  for (const auto& [text, repeat] : repeats_)
    if (repeat.page_line()) repeated.emplace_back(repeat.count, &text);
  // The most repeated first; of equal counts, the first in text order.
  std::stable_sort(repeated.begin(), repeated.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (repeated.size() > AreaPattern::kMaxPageLines) repeated.resize(AreaPattern::kMaxPageLines);
  for (const auto& kept : repeated) area.page_lines.insert(*kept.second);
  *this = PatternLearner();
  return area;
}

std::size_t indent_of(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i < line.size() ? i : std::string_view::npos;
}

bool continuation_mark(char c) {
  return c == '|' || c == '+' || c == ':';
}

}  // namespace ruk::fields
