/*
 * Paints a fixed form of two boxes once and afterwards overwrites only the cells inside it. draw()
 * has to come first, since the other methods print at fixed rows and columns and draw no frame.
 * Size, DL Factor and Time Left go into the screen at once, while the percent and the copied entry
 * wait in members until draw_values() or show_end() writes them. The current colour is shared
 * screen state, so each method that prints sets its own.
 */
#include "progress_screen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "fixed_text.h"
#include "number_text.h"
#include "size_text.h"

namespace ruk {

namespace {

constexpr int kFrameFg = colour::kDarkGrey, kFrameBg = colour::kLightGrey;
constexpr int kLabelFg = colour::kBlue;

const std::string kTopLeft = "\xD5", kTopRight = "\xB8", kBottomLeft = "\xD4",
                  kBottomRight = "\xBE", kVertical = "\xB3", kDivLeft = "\xC6", kDivRight = "\xB5";
// 78 and a corner or divider at either end make the 80 columns of a row.
const std::string kDouble(78, '\xCD');

// True, with the number in `whole`, when v is a whole number of at most 15
// digits (tested without floor(), which is a library call on plain x86-64).
bool is_whole(double v, long long& whole) {
  // Negated so that a NaN, for which both comparisons are false, is turned away too; the range
  // also keeps the cast below defined.
  if (!(v > -1e15 && v < 1e15)) return false;
  whole = static_cast<long long>(v);
  return static_cast<double>(whole) == v;
}

// `tail` put at `end` in `buf`; the text from the start of `buf` to its end.
std::string_view with_tail(std::array<char, 40>& buf, char* end, std::string_view tail) {
  // An empty view may hold a null pointer, which memcpy() must not get even for zero bytes.
  if (!tail.empty()) std::memcpy(end, tail.data(), tail.size());
  return std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data()) + tail.size());
}

// A number as the screen shows it, followed by `tail`: a whole number in
// decimal without a leading blank, a fraction (a size column holding "1.5")
// with its point.
std::string_view number_text(double v, std::string_view tail, std::array<char, 40>& buf) {
  // The number may take 24 of the 40 bytes, which leaves 16 for `tail`; the longest one used here
  // has 3.
  long long whole;
  if (is_whole(v, whole))
    return with_tail(buf, std::to_chars(buf.data(), buf.data() + 24, whole).ptr, tail);
  // %g keeps six significant digits, so 1.5 stays "1.5" and 1234.567 becomes "1234.57".
  return with_tail(buf, buf.data() + std::snprintf(buf.data(), 24, "%g", v), tail);
}

}  // namespace

// The screen is held by reference and must outlive this object; nothing is drawn yet.
ProgressScreen::ProgressScreen(Screen& screen, std::string title)
    : screen_(screen), title_(std::move(title)) {}

void ProgressScreen::draw() {
  Screen& s = screen_;
  s.view_print();
  s.color(colour::kLightGrey, colour::kBlack);
  s.cls();
  // After the clearing, the next blank_message_rows() has to paint again, and draw_values() does
  // nothing until show_fields() brings an entry.
  message_rows_blank_ = false;
  has_entry_ = false;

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
    // Border and blank take 2 columns, label and padding 77, the right border 1. A label over 77
    // characters would wrap the subtraction; the longest, Desc #1, has 67. Up to its bracket each
    // label has 13 characters, which puts the value at column 16.
    s.print(std::string(77 - label.size(), ' ') + kVertical);
  };

  rule(1, kTopLeft, kTopRight);
  // Prints in the frame colours that rule() has just left set.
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
  // 7 becomes "  7"; the test keeps the subtraction from wrapping for numbers over three digits.
  if (area.size() < 3) area.insert(0, 3 - area.size(), ' ');
  value(4, kValueColumn, area);
  value(5, kValueColumn, header.area_name);
  value(6, kValueColumn, header.listing_shown.substr(0, 80 - kValueColumn));
  // The second bracket stands in column 30: 2 + 13 columns up to the first one, 12 blanks, then "]
  // [". This must follow the listing name, which may run across it.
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
  // Only draw() clears this flag, so later blank_message_rows() calls leave closing messages in
  // these rows alone.
  message_rows_blank_ = true;
}

void ProgressScreen::write_value(int row, std::string_view text) {
  Screen& s = screen_;
  s.color(kValueFg, kValueBg);
  s.locate(row, kValueColumn);
  s.print(text);
  s.line_break();
}

void ProgressScreen::set_time_left(long seconds) {
  std::array<char, 40> buf;
  // The blank wipes the digit left over when the count loses one, as from 100 to 99.
  write_value(17, number_text(static_cast<double>(seconds), " ", buf));
}

void ProgressScreen::write_numbers(const FileRecord& record) {
  // `shown` may point into this buffer, which therefore has to last until put_text() has run.
  std::array<char, 40> buf;
  const std::string_view size = view(record.size_text);
  // A size in the unit form ("700M") is shown with its own unit, not as K.
  const char unit = size_unit(size, record.dl_factor);
  // As long as "K  ", so either tail wipes the same number of columns; unused when the unit is 0.
  const char unit_tail[] = {unit, ' ', ' '};
  const std::string_view tail = unit != 0 ? std::string_view(unit_tail, 3) : "K  ";
  long long whole;
  // A size of 325 takes the integer path, 1.5 the floating-point one; they show "325K  " and "1.5K
  // ".
  const std::string_view shown =
      leading_integer(size, whole)
          ? with_tail(buf, std::to_chars(buf.data(), buf.data() + 24, whole).ptr, tail)
          : number_text(leading_number(size), tail, buf);
  screen_.put_text(14, kValueColumn, shown, kValueFg, kValueBg);
  char factor[8];
  // A 16-bit factor needs at most 6 characters ("-32768"), so the two blanks just fill the 8
  // bytes.
  char* const end = std::to_chars(factor, factor + 6, record.dl_factor).ptr;
  end[0] = ' ';
  end[1] = ' ';
  screen_.put_text(16, kValueColumn,
                   std::string_view(factor, static_cast<std::size_t>(end - factor) + 2), kValueFg,
                   kValueBg);
}

void ProgressScreen::draw_values() {
  if (!has_entry_) return;
  const std::string_view name = view(entry_.filename);
  // The literal is padded to the field's 12 characters, so it too covers an earlier name
  // completely.
  write_value(11, trim_right(name).empty() ? std::string_view("VERBOSE     ") : name);
  // Right-aligned in 3, then "%"; the percent is 0 to 100.
  char pct[4] = {' ', ' ', ' ', '%'};
  // Fills from the right: 7 gives "  7%" and 100 gives "100%". The test for i == 2 makes 0 show as
  // "  0%" instead of no digit.
  for (int i = 2, p = percent_; i >= 0 && (p > 0 || i == 2); --i, p /= 10)
    pct[i] = static_cast<char>('0' + p % 10);
  write_value(12, std::string_view(pct, 4));
  // The date cell is six columns wide, the field eight bytes.
  write_value(13, view(entry_.date).substr(0, 6));
  write_value(15, view(entry_.description));
}

void ProgressScreen::show_end(bool complete) {
  draw_values();
  Screen& s = screen_;
  // Must follow draw_values(), which would put the last stored percent back; it is written even
  // when no entry was shown.
  if (complete) write_value(12, "100%");
  s.color(colour::kBrightWhite, colour::kBlack);
  s.locate(22, 1);
  s.println(complete ? "All done!" : "Aborted.");
}

void ProgressScreen::show_summary(std::string_view summary, std::string_view note) {
  Screen& s = screen_;
  s.color(colour::kBrightWhite, colour::kBlack);
  s.locate(23, 1);
  s.println(summary.substr(0, 79));
  // With an empty note, row 24 keeps what it held.
  if (!note.empty()) {
    s.locate(24, 1);
    s.println(note.substr(0, 79));
  }
}

}  // namespace ruk
