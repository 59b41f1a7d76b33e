#include "progress_screen.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "fixed_text.h"
#include "number_text.h"

namespace ruk {

namespace {

constexpr int kValueColumn = 16;
constexpr int kFrameFg = colour::kBrightWhite, kFrameBg = colour::kLightGrey;
constexpr int kLabelFg = colour::kBlue;

const std::string kTopLeft = "\xD5", kTopRight = "\xB8", kBottomLeft = "\xD4",
                  kBottomRight = "\xBE", kVertical = "\xB3", kDivLeft = "\xC6", kDivRight = "\xB5";
const std::string kDouble(78, '\xCD');

// True, with the number in `whole`, when v is a whole number of at most 15
// digits (tested without floor(), which is a library call on plain x86-64).
bool is_whole(double v, long long& whole) {
  if (!(v > -1e15 && v < 1e15)) return false;
  whole = static_cast<long long>(v);
  return static_cast<double>(whole) == v;
}

// A number as the screen shows it, followed by `tail`: decimal without a
// leading blank; a fraction (a size column holding "1.5") keeps its point.
std::string_view number_text(double v, std::string_view tail, std::array<char, 40>& buf) {
  char* end;
  long long whole;
  if (is_whole(v, whole))
    end = std::to_chars(buf.data(), buf.data() + 24, whole).ptr;
  else
    end = buf.data() + std::snprintf(buf.data(), 24, "%g", v);
  if (!tail.empty()) std::memcpy(end, tail.data(), tail.size());
  return std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data()) + tail.size());
}

// The length of number_text(n, "") for a whole number of at most 15 digits.
std::size_t whole_width(long long n) {
  // Counted four digits at a time.
  std::size_t width = n < 0 ? 2 : 1;
  unsigned long long u = static_cast<unsigned long long>(n < 0 ? -n : n);
  for (; u >= 10000; u /= 10000) width += 4;
  return width + (u >= 10) + (u >= 100) + (u >= 1000);
}

// The length of number_text(v, ""), cheaply for whole numbers.
std::size_t number_width(double v) {
  long long n;
  if (is_whole(v, n)) return whole_width(n);
  std::array<char, 40> buf;
  return number_text(v, "", buf).size();
}

}  // namespace

void ProgressScreen::Field::put(std::string_view value) {
  const std::size_t n = std::min(value.size(), text.size());
  if (n > 0) std::memcpy(text.data(), value.data(), n);
  extent = std::max(extent, n);
}

void ProgressScreen::NumberField::set(double value) {
  // A number's text is at most 23 characters (see number_text()).
  set(value, std::min(number_width(value), kWidths - 1));
}

void ProgressScreen::NumberField::settle() {
  // At most one value per width: a few, written oldest first.
  std::array<const Latest*, kWidths> order;
  std::size_t n = 0;
  for (std::size_t w = 0; w < kWidths; ++w)
    if (widths & (std::uint32_t{1} << w)) order[n++] = &latest[w];
  std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n),
            [](const Latest* a, const Latest* b) { return a->order < b->order; });
  for (std::size_t i = 0; i < n; ++i) {
    std::array<char, 40> buf;
    field.put(number_text(order[i]->value, tail, buf));
  }
  widths = 0;
}

ProgressScreen::ProgressScreen(Screen& screen, std::string title)
    : screen_(screen), title_(std::move(title)) {}

void ProgressScreen::draw() {
  Screen& s = screen_;
  s.view_print();
  s.color(colour::kLightGrey, colour::kBlack);
  s.cls();
  message_rows_blank_ = false;
  has_entry_ = false;
  recent_count_ = 0;
  for (Field* f : {&filename_, &percent_, &date_, &description_, &size_.field, &dl_factor_.field,
                   &time_left_.field})
    f->extent = 0;
  for (NumberField* f : {&size_, &dl_factor_, &time_left_}) f->widths = 0;

  auto rule = [&](int row, const std::string& left, const std::string& right) {
    s.locate(row, 1);
    s.color(kFrameFg, kFrameBg);
    s.print(left + kDouble + right);
  };
  auto labelled = [&](int row, std::string_view label) {
    s.locate(row, 1);
    s.color(kFrameFg, kFrameBg);
    s.print(kVertical + " ");
    s.color(kLabelFg, kFrameBg);
    s.print(label);
    s.color(kFrameFg, kFrameBg);
    s.print(std::string(77 - label.size(), ' ') + kVertical);
  };

  rule(1, kTopLeft, kTopRight);
  s.locate(2, 1);
  s.print(kVertical + std::string(19, ' '));
  s.color(colour::kBlack, kFrameBg);
  s.print(title_);
  s.color(kFrameFg, kFrameBg);
  // The title is 41 characters; a longer one would push the frame out.
  const std::size_t used = 20 + title_.size();
  s.print(std::string(used < 79 ? 79 - used : 0, ' ') + kVertical);
  rule(3, kDivLeft, kDivRight);
  labelled(4, "Area #    : [   ]");
  labelled(5, "Area Name : [" + std::string(42, ' ') + "]");
  labelled(6, "Filenames : [" + std::string(12, ' ') + "] [" + std::string(12, ' ') + "]");
  labelled(7, "Size      : [      ]");
  rule(8, kBottomLeft, kBottomRight);
  rule(10, kTopLeft, kTopRight);
  labelled(11, "Filename  : [" + std::string(12, ' ') + "]");
  labelled(12, "Percent   : [    ]");
  labelled(13, "Date      : [      ]");
  labelled(14, "Size      : [      ]");
  labelled(15, "Desc #1   : [" + std::string(53, ' ') + "]");
  labelled(16, "DL Factor : [      ]");
  labelled(17, "Time Left : [      ]");
  rule(18, kBottomLeft, kBottomRight);
}

void ProgressScreen::fill_upper_box(const AreaHeader& header) {
  Screen& s = screen_;
  s.color(colour::kRed, kFrameBg);
  auto value = [&](int row, int col, std::string_view text) {
    s.locate(row, col);
    s.print(text);
    s.line_break();
  };
  std::string area = std::to_string(header.area);
  if (area.size() < 3) area.insert(0, 3 - area.size(), ' ');
  value(4, kValueColumn, area);
  value(5, kValueColumn, header.area_name);
  value(6, kValueColumn, header.listing_shown.substr(0, 80 - kValueColumn));
  value(6, 31, "DIR" + std::to_string(header.area));
  value(7, kValueColumn, std::to_string(header.listing_length));
  s.view_print();
}

void ProgressScreen::draw_message_rows() {
  Screen& s = screen_;
  const std::string blanks(78, ' ');
  s.color(colour::kBrightWhite, colour::kBlack);
  for (int row = 22; row <= 24; ++row) {
    s.locate(row, 1);
    s.println(blanks);
  }
  s.locate(25, 1);
  s.print(blanks);
  message_rows_blank_ = true;
}

void ProgressScreen::set_time_left(long seconds) {
  time_left_.set(static_cast<double>(seconds));
}

void ProgressScreen::set_percent(int percent) {
  percent_value_ = percent;
}

namespace {

// At least the length of number_text(leading_number(size text)): the
// characters from the first to the last that is not a blank, and one more
// when the first is a point or a sign (".5" shows as "0.5", "-.5" as
// "-0.5"); 1 for a blank text (it shows "0"). A fraction shows no more
// digits than the text has, a whole number no more characters.
std::size_t size_width_bound(const FileRecord& r) {
  // Bit i set when character i is not a blank.
  unsigned shown = 0;
  for (unsigned i = 0; i < 5; ++i) shown |= unsigned{r.size_text[i] != ' '} << i;
  // Without a branch on what the text holds (blank size texts and others
  // alternate at random in a listing with continuation lines): a blank text
  // gives first 4 and last 0, and the bound 1 is chosen at the end.
  const auto first = static_cast<unsigned>(std::countr_zero(shown | 0x10u));
  const unsigned last = 31 - static_cast<unsigned>(std::countl_zero(shown | 1u));
  // '+' is 0x2B, '-' 0x2D and '.' 0x2E: 0, 2 and 3 above '+'.
  const unsigned above_plus = static_cast<unsigned char>(r.size_text[first]) - 0x2Bu;
  const unsigned extra = above_plus < 4 ? (0b1101u >> above_plus) & 1u : 0u;
  const unsigned bound = last + 1 - first + extra;
  return shown != 0 ? bound : 1;
}

// The length of the text of a factor: a sign and one to five digits.
std::size_t factor_width(int factor) {
  const unsigned magnitude = static_cast<unsigned>(factor < 0 ? -factor : factor);
  return std::size_t{1} + (factor < 0) + (magnitude >= 10) + (magnitude >= 100) +
         (magnitude >= 1000) + (magnitude >= 10000);
}

}  // namespace

void ProgressScreen::take_recent() {
  if (recent_count_ == 0) return;
  has_entry_ = true;
  entry_ = recent_[recent_count_ - 1];
  // Newest first: an entry's number is seen only if it is wider than every
  // newer one (a narrower or equal one is wholly written over); the values
  // seen are then set oldest first.
  struct Seen {
    double value;
    std::size_t width;
  };
  std::array<Seen, NumberField::kWidths> sizes, factors;
  std::size_t size_count = 0, factor_count = 0;
  std::size_t size_cover = 0;
  // A factor is wider than the widest newer one (w characters) when it is
  // at least 10^w, or negative with a magnitude of at least 10^(w - 1).
  int factor_above = 0, factor_below = 0;
  for (std::size_t i = recent_count_; i-- > 0;) {
    const FileRecord& r = recent_[i];
    // The usual size text: four characters and a blank, the first no point
    // or sign, so at most 4 wide; most often a newer one covers that.
    const char first = r.size_text[0];
    const bool within_four = r.size_text[4] == ' ' && first != '.' && first != '+' && first != '-';
    if (!(within_four && size_cover >= 4) && size_width_bound(r) > size_cover) {
      const double value = leading_number(view(r.size_text));
      const std::size_t width = std::min(number_width(value), NumberField::kWidths - 1);
      if (width > size_cover) {
        sizes[size_count++] = {value, width};
        size_cover = width;
      }
    }
    if (r.dl_factor >= factor_above || r.dl_factor <= factor_below) {
      const std::size_t width = factor_width(r.dl_factor);
      factors[factor_count++] = {static_cast<double>(r.dl_factor), width};
      static constexpr int kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
      factor_above = kPowers[width];
      factor_below = -kPowers[width - 1];
    }
  }
  while (size_count > 0) {
    const Seen& seen = sizes[--size_count];
    size_.set(seen.value, seen.width);
  }
  while (factor_count > 0) {
    const Seen& seen = factors[--factor_count];
    dl_factor_.set(seen.value, seen.width);
  }
  recent_count_ = 0;
}

void ProgressScreen::draw_values() {
  take_recent();
  if (has_entry_) {
    filename_.put(view(entry_.filename));
    if (trim_right(view(entry_.filename)).empty()) filename_.put("VERBOSE");
    // Right-aligned in 3, then "%"; the percent is 0 to 100.
    char pct[4] = {' ', ' ', ' ', '%'};
    for (int i = 2, p = percent_value_; i >= 0 && (p > 0 || i == 2); --i, p /= 10)
      pct[i] = static_cast<char>('0' + p % 10);
    percent_.put(std::string_view(pct, 4));
    date_.put(view(entry_.date).substr(0, 6));
    description_.put(view(entry_.description));
  }
  for (NumberField* f : {&size_, &dl_factor_, &time_left_}) f->settle();
  Screen& s = screen_;
  s.color(colour::kBlack, kFrameBg);
  for (const Field* f : {&filename_, &percent_, &date_, &size_.field, &description_,
                         &dl_factor_.field, &time_left_.field}) {
    if (f->extent == 0) continue;
    s.locate(f->row, kValueColumn);
    s.print(std::string_view(f->text.data(), f->extent));
    s.line_break();
  }
}

void ProgressScreen::show_end(bool complete) {
  draw_values();
  Screen& s = screen_;
  if (complete) {
    percent_value_ = 100;
    percent_.put("100%");
    s.color(colour::kBlack, kFrameBg);
    s.locate(12, kValueColumn);
    s.print("100%");
    s.line_break();
  }
  s.color(colour::kBrightWhite, colour::kBlack);
  s.locate(22, 1);
  s.println(complete ? "All done!" : "Aborted.");
}

void ProgressScreen::show_summary(std::string_view summary, std::string_view note) {
  Screen& s = screen_;
  s.color(colour::kBrightWhite, colour::kBlack);
  s.locate(23, 1);
  s.println(summary.substr(0, 79));
  if (!note.empty()) {
    s.locate(24, 1);
    s.println(note.substr(0, 79));
  }
}

}  // namespace ruk
