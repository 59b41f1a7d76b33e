#include "presenter.h"

#include <algorithm>

// How the terminal is driven:
// - The terminal is cleared after the colours are set to light grey on
//   black (SGR 0;37;40, or the two as 24-bit VGA values). A terminal with background colour erase
//   then shows black blanks; one without shows its default background, which is taken to be black.
//   Either way the front buffer starts as blanks on black.
// - Every cell goes out in explicit colours, so the terminal's default
//   colours never matter after the clear, and SGR 0 is needed only once.
//   Blinking is turned off by SGR 25, never by a reset.
// - Auto-wrap is never relied on: after a cell in the terminal's last column
//   the cursor position counts as unknown and the next cell is reached by an
//   absolute move. Writing the bottom-right cell therefore leaves the cursor
//   in the pending-wrap state that every VT100-style terminal has, without
//   scrolling.
// - Line feeds are sent only right after a carriage return and never on the
//   last row, so they move down without scrolling whether or not the tty
//   adds a carriage return of its own.
// - Rows move by SU or SD inside a scroll region (DECSTBM), which is reset
//   straight after; the terminal's own scrolling never moves anything. The
//   row a scroll brings in counts as unknown, because terminals blank it in
//   the current background or in their default one, and goes out in full.
namespace ruk {
namespace {

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
constexpr std::uint8_t kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, int n) {
  out += std::to_string(n);
}

// "38;2;R;G;B" (or 48 for the background) of a colour 0-15.
void append_rgb(std::string& params, int selector, int colour) {
  const std::uint32_t rgb = colour::kVgaRgb[colour & 15];
  append_number(params, selector);
  params += ";2";
  for (const int shift : {16, 8, 0}) {
    params += ';';
    append_number(params, static_cast<int>((rgb >> shift) & 0xFF));
  }
}

// CSI n letter, with n left out where it is 1 (the default).
void append_csi(std::string& out, int n, char letter) {
  out += "\x1b[";
  if (n != 1) append_number(out, n);
  out += letter;
}

bool is_blank_code(std::uint8_t ch) {
  return ch == ' ' || ch == 0x00 || ch == 0xFF;
}

}  // namespace

void Presenter::set_terminal_size(int rows, int cols) {
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  // A terminal that changed size may have moved or lost what it showed.
  if (rows != term_rows_ || cols != term_cols_) valid_ = false;
  term_rows_ = rows;
  term_cols_ = cols;
}

std::string Presenter::enter_sequence() {
  std::string out = "\x1b[?25l";
  append_clear(out);
  return out;
}

void Presenter::invalidate() {
  valid_ = false;
}

Presenter::Look Presenter::look_of(const Cell& cell) {
  const std::uint8_t bg = cell.bg & 7;  // backgrounds 8-15 show as 0-7
  const std::uint8_t fg = cell.fg & 15;
  const bool blink = (cell.fg & 16) != 0;
  Look look;
  look.bg = bg;
  // Without visible pixels of its own colour a cell is a blank: a blank code,
  // or any character drawn in its background colour (blinking or not).
  if (is_blank_code(cell.ch) || fg == bg) return look;
  // A steady full block is its foreground colour all over: a blank in that
  // colour, where the colour can be a background.
  if (cell.ch == 0xDB && !blink && fg < 8) {
    look.bg = fg;
    return look;
  }
  look.ch = cell.ch;
  look.fg = cell.fg & 31;
  return look;
}

void Presenter::append_sgr(Pen& pen, const Look& look, std::string& out) const {
  std::string params;
  auto add = [&params](int n) {
    if (!params.empty()) params += ';';
    append_number(params, n);
  };
  if (look.fg != kAnyFg) {
    const bool blink = (look.fg & 16) != 0;
    const std::uint8_t fg = look.fg & 15;
    if (blink != pen.blink) add(blink ? 5 : 25);
    if (bbs_) {
      // The colour goes with every change of brightness: some terminals
      // make a colour bright when it is set in bold, not when bold is set.
      const bool bright_changes = (fg >= 8) != (pen.fg >= 8);
      if (bright_changes) add(fg >= 8 ? 1 : 22);
      if (bright_changes || (fg & 7) != (pen.fg & 7)) add(30 + kAnsi[fg & 7]);
    } else if (fg != pen.fg && true_colour_) {
      if (!params.empty()) params += ';';
      append_rgb(params, 38, fg);
    } else if (fg != pen.fg) {
      add(fg < 8 ? 30 + kAnsi[fg] : 90 + kAnsi[fg - 8]);
    }
    pen.blink = blink;
    pen.fg = fg;
  }
  if (look.bg != pen.bg && true_colour_) {
    if (!params.empty()) params += ';';
    append_rgb(params, 48, look.bg);
  } else if (look.bg != pen.bg) {
    add(40 + kAnsi[look.bg]);
  }
  pen.bg = look.bg;
  if (params.empty()) return;
  out += "\x1b[";
  out += params;
  out += 'm';
}

void Presenter::append_glyph(const Look& look, std::string& out) const {
  glyphs_.append(look.ch, out);
}

void Presenter::append_move(int row, int col, std::string& out) {
  if (cursor_known_ && cursor_row_ == row && cursor_col_ == col) return;

  std::string best = "\x1b[";
  if (row != 1 || col != 1) {
    append_number(best, row);
    if (col != 1) {
      best += ';';
      append_number(best, col);
    }
  }
  best += 'H';

  if (cursor_known_) {
    auto consider = [&best](std::string candidate) {
      if (candidate.size() < best.size()) best = std::move(candidate);
    };
    // From column `from` of the target row to the target column.
    auto horizontal = [col](int from) {
      std::string s;
      if (col > from) {
        append_csi(s, col - from, 'C');
      } else if (col < from) {
        append_csi(s, from - col, 'D');
      }
      return s;
    };
    auto from_column_one = [col]() {
      std::string s = "\r";
      if (col > 1) append_csi(s, col - 1, 'C');
      return s;
    };
    if (row == cursor_row_) {
      consider(horizontal(cursor_col_));
      consider(from_column_one());
    } else if (row > cursor_row_) {
      const int down = row - cursor_row_;
      std::string by_cud;
      append_csi(by_cud, down, 'B');
      consider(by_cud + horizontal(cursor_col_));
      // Appended, not "\r" + std::string(...): GCC 12 warns (-Wrestrict)
      // about that concatenation in optimised builds.
      std::string by_lf = "\r";
      by_lf.append(static_cast<std::size_t>(down), '\n');
      if (col > 1) append_csi(by_lf, col - 1, 'C');
      consider(by_lf);
    }
  }
  out += best;
  cursor_known_ = true;
  cursor_row_ = row;
  cursor_col_ = col;
}

void Presenter::append_clear(std::string& out) {
  if (true_colour_) {
    out += "\x1b[0;38;2;170;170;170;48;2;0;0;0m\x1b[H\x1b[2J";
  } else {
    out += bbs_ ? "\x1b[0;37;40m\x1b[2J\x1b[H" : "\x1b[0;37;40m\x1b[H\x1b[2J";
  }
  pen_ = Pen{};
  front_.fill(Look{});
  cursor_known_ = true;
  cursor_row_ = 1;
  cursor_col_ = 1;
  valid_ = true;
}

void Presenter::put(int row, int col, const Look& look, std::string& out) {
  if (bbs_ && row == term_rows_ && col == term_cols_ && col > 1) {
    put_corner(row, col, look, out);
    return;
  }
  append_move(row, col, out);
  append_sgr(pen_, look, out);
  append_glyph(look, out);
  front_[static_cast<std::size_t>((row - 1) * Screen::kCols + (col - 1))] = look;
  if (col >= term_cols_) {
    cursor_known_ = false;
  } else {
    cursor_col_ = col + 1;
  }
}

void Presenter::put_corner(int row, int col, const Look& look, std::string& out) {
  // The corner's look goes into the cell beside it, the cursor steps back
  // onto that cell, a blank inserted there pushes the look into the corner,
  // and the cell beside it is written again: the cursor ends in the corner
  // without the terminal ever wrapping past it.
  const std::size_t beside = static_cast<std::size_t>((row - 1) * Screen::kCols + (col - 2));
  const Look left = front_[beside];
  append_move(row, col - 1, out);
  append_sgr(pen_, look, out);
  append_glyph(look, out);
  out += "\x1b[D\x1b[@";
  append_sgr(pen_, left, out);
  append_glyph(left, out);
  front_[beside + 1] = look;
  cursor_known_ = true;
  cursor_row_ = row;
  cursor_col_ = col;
}

Presenter::Shift Presenter::find_shift(const Looks& want, int from, int rows, int cols) const {
  // Three rows at least: a shorter band hardly pays for the scroll's bytes.
  constexpr int kShortest = 3;
  auto same = [&](int want_row, int front_row) {
    const auto w = want.begin() + (want_row - 1) * Screen::kCols;
    return std::equal(w, w + cols, front_.begin() + (front_row - 1) * Screen::kCols);
  };
  // Lengths of the bands that end in the row before: rows that differ from
  // what the terminal shows in them and equal what it shows one row below
  // (moved up) or above (moved down). The region takes in the row beyond
  // the band, which the scroll moves out. Row 1 is never scrolled up: some
  // terminals would keep it in their scrollback.
  int up = 0;
  int down = 0;
  for (int row = from; row <= rows + 1; ++row) {
    const bool changed = row <= rows && !same(row, row);
    if (changed && row >= 2 && row < rows && same(row, row + 1)) {
      ++up;
    } else {
      if (up >= kShortest) return {row - up, row, true};
      up = 0;
    }
    if (changed && row > from && same(row, row - 1)) {
      ++down;
    } else {
      if (down >= kShortest) return {row - 1 - down, row - 1, false};
      down = 0;
    }
  }
  return {};
}

void Presenter::append_scroll(const Shift& shift, std::string& out) {
  // The row brought in shows the current background on many terminals,
  // also beyond the screen's columns, where the terminal must stay black.
  if (term_cols_ > Screen::kCols) append_sgr(pen_, Look{}, out);
  out += "\x1b[";
  append_number(out, shift.top);
  out += ';';
  append_number(out, shift.bottom);
  out += 'r';
  out += shift.up ? "\x1b[S" : "\x1b[T";
  out += "\x1b[r";
  // Setting and resetting the region home the cursor; the next cell is
  // reached by an absolute move all the same.
  cursor_known_ = false;

  const auto row_at = [this](int row) { return front_.begin() + (row - 1) * Screen::kCols; };
  if (shift.up) {
    std::copy(row_at(shift.top + 1), row_at(shift.bottom + 1), row_at(shift.top));
    std::fill(row_at(shift.bottom), row_at(shift.bottom + 1), kUnknown);
  } else {
    std::copy_backward(row_at(shift.top), row_at(shift.bottom), row_at(shift.bottom + 1));
    std::fill(row_at(shift.top), row_at(shift.top + 1), kUnknown);
  }
}

void Presenter::append_diff(const Looks& want_all, int rows, int cols, std::string& out) {
  for (int row = 1; row <= rows; ++row) {
    // 1-based columns of this row.
    auto want = [&](int col) -> const Look& {
      return want_all[static_cast<std::size_t>((row - 1) * Screen::kCols + col - 1)];
    };
    auto front = [&](int col) -> Look {
      return front_[static_cast<std::size_t>((row - 1) * Screen::kCols + col - 1)];
    };
    int last = 0;  // last column sent on this row
    for (int col = 1; col <= cols; ++col) {
      if (want(col) == front(col)) continue;
      const bool gap = last > 0 && col > last + 1 && cursor_known_ && cursor_row_ == row &&
                       cursor_col_ == last + 1;
      if (gap) {
        // Skip the unchanged cells or write them again, whichever is
        // shorter, counting the colour change the next cell then needs.
        std::string rewrite;
        Pen pen = pen_;
        for (int g = last + 1; g < col; ++g) {
          append_sgr(pen, front(g), rewrite);
          append_glyph(front(g), rewrite);
        }
        append_sgr(pen, want(col), rewrite);
        std::string skip;
        append_csi(skip, col - last - 1, 'C');
        pen = pen_;
        append_sgr(pen, want(col), skip);
        if (rewrite.size() < skip.size()) {
          for (int g = last + 1; g < col; ++g) put(row, g, front(g), out);
        }
      }
      put(row, col, want(col), out);
      last = col;
    }
  }
}

void Presenter::frame(const Screen& screen, std::string& out) {
  if (!valid_) append_clear(out);
  const int rows = std::min(term_rows_, Screen::kRows);
  const int cols = std::min(term_cols_, Screen::kCols);
  Looks want;
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      want[static_cast<std::size_t>((row - 1) * Screen::kCols + col - 1)] =
          look_of(screen.cell(row, col));
    }
  }

  Shift shift = bbs_ ? Shift{} : find_shift(want, 1, rows, cols);
  if (shift.top == 0) {
    append_diff(want, rows, cols, out);
    return;
  }
  // Each band is scrolled if the scroll and the diff after it come out
  // shorter than the diff without it. `settled` is this presenter after the
  // scrolls taken so far and the diff `rest`.
  Presenter settled = *this;
  std::string rest;
  settled.append_diff(want, rows, cols, rest);
  for (; shift.top != 0; shift = find_shift(want, shift.bottom + 1, rows, cols)) {
    Presenter scrolled = *this;
    std::string scroll;
    scrolled.append_scroll(shift, scroll);
    Presenter trial = scrolled;
    std::string trial_rest;
    trial.append_diff(want, rows, cols, trial_rest);
    if (scroll.size() + trial_rest.size() < rest.size()) {
      *this = scrolled;
      out += scroll;
      settled = trial;
      rest = std::move(trial_rest);
    }
  }
  out += rest;
  *this = settled;
}

bool Presenter::shows_nothing(const Screen& screen) {
  for (int row = 1; row <= Screen::kRows; ++row)
    for (int col = 1; col <= Screen::kCols; ++col)
      if (!(look_of(screen.cell(row, col)) == Look{})) return false;
  return true;
}

std::string Presenter::leave_sequence(const Screen& screen) {
  std::string out = "\x1b[0m\x1b[?25h";
  if (shows_nothing(screen)) {
    // One clear in the terminal's own colours, not rows of black blanks.
    out += bbs_ ? "\x1b[2J\x1b[H" : "\x1b[H\x1b[2J";
    valid_ = false;
    return out;
  }
  const int cols = std::min(term_cols_, Screen::kCols);
  int last_used = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      if (!(look_of(screen.cell(row, col)) == Look{})) {
        last_used = row;
        break;
      }
    }
  }
  if (last_used == 0) {
    out += "\x1b[H";
  } else if (last_used < term_rows_) {
    append_csi(out, last_used + 1, 'H');
  } else {
    // The row below is off the terminal: scroll it into view.
    append_csi(out, term_rows_, 'H');
    out += "\r\n";
  }
  // What the terminal shows now is the shell's business.
  valid_ = false;
  return out;
}

}  // namespace ruk
