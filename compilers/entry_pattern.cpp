#include "entry_pattern.h"

#include <algorithm>
#include <array>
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

// An entry-like line's shape: its field kinds in order, then whether a
// date ends the line and whether its fields were labelled. Of shapes borne
// out by as many lines, the first in the order of these symbols wins where
// they are as long (a counter before a date before a size before the two
// marks; a shape before a longer one it begins): the order the tie has
// always been broken in.
enum class ShapeSymbol : char { counter, date, size, date_last, labelled };

struct Shape {
  std::array<ShapeSymbol, FoundFields::kMaxFields + 2> symbols{};
  std::size_t size = 0;

  const ShapeSymbol* begin() const { return symbols.data(); }
  const ShapeSymbol* end() const { return symbols.data() + size; }
  void add(ShapeSymbol s) { symbols[size++] = s; }
  bool operator==(const Shape& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
  }
  bool operator<(const Shape& other) const {
    return std::lexicographical_compare(begin(), end(), other.begin(), other.end());
  }
};

// Where a shape is counted (PatternLearner::shapes_): the kinds as digits
// 1 to 3 in base 4 (a counter, a date, a size; no field is no digit), then
// the three marks, each twice the slots.
constexpr std::size_t kKindDigits = 4;
constexpr std::size_t kinds_digit(FieldKind kind) {
  return kind == FieldKind::counter ? 1 : kind == FieldKind::date ? 2 : 3;
}
constexpr ShapeSymbol symbol_of_digit(std::size_t digit) {
  return digit == 1 ? ShapeSymbol::counter : digit == 2 ? ShapeSymbol::date : ShapeSymbol::size;
}

std::size_t shape_slot(const FoundFields& f) {
  std::size_t sequence = 0;
  for (std::size_t i = 0; i < f.field_count; ++i)
    sequence = sequence * kKindDigits + kinds_digit(f.fields[i].kind);
  std::size_t slot = sequence * 2 + (f.date_last ? 1 : 0);
  slot = slot * 2 + (f.labelled ? 1 : 0);
  return slot * 2 + (f.name_form == NameForm::plain ? 1 : 0);
}

// The shape counted at `slot`, and whether its names have no dot.
Shape shape_of_slot(std::size_t slot, bool& plain) {
  plain = slot % 2 == 1;
  const bool labelled = slot / 2 % 2 == 1;
  const bool date_last = slot / 4 % 2 == 1;
  std::size_t sequence = slot / 8;
  std::array<ShapeSymbol, FoundFields::kMaxFields> kinds{};
  std::size_t count = 0;
  for (; sequence > 0; sequence /= kKindDigits)
    kinds[count++] = symbol_of_digit(sequence % kKindDigits);
  Shape shape;
  while (count > 0) shape.add(kinds[--count]);
  if (date_last) shape.add(ShapeSymbol::date_last);
  if (labelled) shape.add(ShapeSymbol::labelled);
  return shape;
}

EntryPattern pattern_of(const Shape& shape, bool plain, long lines, DateOrder order) {
  EntryPattern p;
  p.order = order;
  p.lines = lines;
  if (plain) p.name_form = NameForm::plain;
  for (const ShapeSymbol s : shape) {
    if (s == ShapeSymbol::date_last)
      p.date_last = true;
    else if (s == ShapeSymbol::labelled)
      p.labelled = true;
    else
      p.fields.push_back(s == ShapeSymbol::counter ? FieldKind::counter
                         : s == ShapeSymbol::date  ? FieldKind::date
                                                   : FieldKind::size);
  }
  return p;
}

// Whether `part` is `whole` with some of its symbols left out.
bool subsequence(const Shape& part, const Shape& whole) {
  std::size_t i = 0;
  for (const ShapeSymbol s : whole)
    if (i < part.size && part.symbols[i] == s) ++i;
  return i == part.size;
}

// The shapes counted, with their lines of dotted names and of names
// without a dot, in the order of Shape.
struct ShapeLines {
  Shape shape;
  long dotted = 0;
  long plain = 0;
};

template <std::size_t N>
std::vector<ShapeLines> shape_lines(const std::array<long, N>& counts) {
  std::vector<ShapeLines> found;
  for (std::size_t slot = 0; slot < N; ++slot) {
    if (counts[slot] == 0) continue;
    bool plain = false;
    const Shape shape = shape_of_slot(slot, plain);
    auto it = std::find_if(found.begin(), found.end(),
                           [&](const ShapeLines& s) { return s.shape == shape; });
    if (it == found.end()) it = found.insert(found.end(), ShapeLines{shape});
    (plain ? it->plain : it->dotted) += counts[slot];
  }
  std::sort(found.begin(), found.end(),
            [](const ShapeLines& a, const ShapeLines& b) { return a.shape < b.shape; });
  return found;
}

// One more line at `column`.
void count_column(std::vector<long>& columns, std::size_t column) {
  if (column >= columns.size()) columns.resize(column + 1);
  ++columns[column];
}

// The column most lines stand at (the first of equal counts), or -1.
long most_lines(const std::vector<long>& columns) {
  const auto most = std::max_element(columns.begin(), columns.end());
  return most == columns.end() ? -1 : static_cast<long>(most - columns.begin());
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
  // A pattern taken from the whole listing carries that listing's line count, so the area's own
  // counts are shown here.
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
    count_column(name_columns_, f.name_at);
    after_entry_ = true;
    return;
  }
  if (f.entry_like()) {
    count_column(name_columns_, f.name_at);
    ++entry_like_;
    ++shapes_[shape_slot(f)];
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
    count_column(mark_columns_, indent);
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
  const std::vector<ShapeLines> merged = shape_lines(shapes_);
  const long filled = lines_ - blank_lines_;
  const ShapeLines* best = nullptr;
  long best_lines = 0;
  bool best_plain = false;
  for (const ShapeLines& counts : merged) {
    // A sequence shown by too few lines of its own is no pattern: at least
    // two of them, or the only entry-like line.
    const long own = counts.dotted + counts.plain;
    if (own < kFewestOwnLines && entry_like_ != 1) continue;
    // Every field is optional but the name: a sequence is borne out by the
    // lines of its own and by those that lack some of its fields (the
    // counter most lines have, a section without the date column).
    long dotted = 0;
    for (const ShapeLines& other : merged)
      if (subsequence(other.shape, counts.shape)) dotted += other.dotted;
    // A field that only some lines show is the start of their description
    // ("3 Bach Fugues", "800 bbs numbers"), not a field the others lack.
    if (own * kOwnShare < dotted + counts.plain) continue;
    // Names without a dot count where the sequence's own lines have them.
    const long plain = counts.plain;
    const bool plain_ok = plain > 0 && (dotted + plain) * kPlainNamesShareOfFilled >= filled &&
                          plain * kPlainNamesShareOfDotted >= dotted;
    const long lines = dotted + (plain_ok ? plain : 0);
    // Of sequences borne out by as many lines, the one of more fields.
    const std::size_t best_size = best != nullptr ? best->shape.size : 0;
    if (lines > best_lines || (lines == best_lines && counts.shape.size > best_size)) {
      best = &counts;
      best_lines = lines;
      best_plain = plain_ok;
    }
  }
  const DateOrder order = day_first_ > month_first_ ? DateOrder::day_first : DateOrder::month_first;
  if (named_only_ > best_lines && (named_only_ + entry_like_) * 2 >= filled) {
    // A name and a description, and no more (FILES.BBS): the lines with a
    // size or a date are few, and their "fields" the first words of
    // descriptions ("800 service ...").
    area.pattern = pattern_of(Shape{}, false, named_only_ + entry_like_, order);
  } else if (best_lines > 0 && best_lines * kPatternShareOfEntryLike >= entry_like_) {
    area.pattern = pattern_of(best->shape, best_plain, best_lines, order);
  }
  area.name_column = static_cast<std::size_t>(std::max(most_lines(name_columns_), 0L));
  area.mark_column = most_lines(mark_columns_);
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
