#include "presenter.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "cp437.h"
#include "screen.h"

namespace ruk {
namespace {

// ANSI palette order to PC order, and back: the same swap of 1/4 and 3/6.
constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A cell as a viewer sees it. What cannot be seen is folded away: the
// foreground of a blank, a character drawn in its own background colour, and
// a steady full block, which is its colour all over.
struct Seen {
  char32_t ch;
  int fg;  // -1 for a blank
  int bg;
  bool blink;
  bool operator==(const Seen&) const = default;
};

Seen seen(char32_t ch, int fg, int bg, bool blink) {
  if (ch == 0 || ch == U' ' || ch == U'\u00A0' || fg == bg) return {U' ', -1, bg, false};
  if (ch == U'\u2588' && !blink && fg < 8) return {U' ', -1, fg, false};
  return {ch, fg, bg, blink};
}

Seen seen(const Cell& c) {
  return seen(cp437_to_unicode(c.ch), c.fg & 15, c.bg & 7, (c.fg & 16) != 0);
}

std::string describe(const Seen& s) {
  std::string out = "'";
  append_utf8(out, s.ch);
  return out + "' fg " + std::to_string(s.fg) + " bg " + std::to_string(s.bg) +
         (s.blink ? " blinking" : "");
}

// A terminal emulator that the presenter's bytes are played into. Its
// default colours count as light grey on black.
class Terminal {
 public:
  Terminal(int rows, int cols) : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.sb_pushline = [](int, const VTermScreenCell*, void* user) {
      ++static_cast<Terminal*>(user)->scrolled_lines_;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void write(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  // Bold makes colours 0-7 the bright 8-15, as on a BBS terminal.
  void bold_is_bright() { vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1); }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Lines that went up into the scrollback.
  int scrolled_lines() const { return scrolled_lines_; }

  Seen cell(int row, int col) const {
    VTermScreenCell c;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return seen(c.chars[0], colour(c.fg, 7), colour(c.bg, 0), c.attrs.blink);
  }

  bool default_colours(int row, int col) const {
    VTermScreenCell c;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
    return VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  }

  // 1-based (row, column).
  std::pair<int, int> cursor() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return {p.row + 1, p.col + 1};
  }

  // Where the terminal differs from the screen (at most a few cells); cells
  // beyond the screen's 80 x 25 must be blank.
  std::string differences(const Screen& screen) const {
    std::string out;
    int count = 0;
    for (int row = 1; row <= rows_; ++row) {
      for (int col = 1; col <= cols_; ++col) {
        const bool on_screen = row <= Screen::kRows && col <= Screen::kCols;
        const Seen want = on_screen ? seen(screen.cell(row, col)) : Seen{U' ', -1, 0, false};
        const Seen got = cell(row, col);
        if (got == want) continue;
        if (++count <= 5) {
          out += "(" + std::to_string(row) + "," + std::to_string(col) + ") shows " +
                 describe(got) + ", wanted " + describe(want) + "\n";
        }
      }
    }
    if (count > 5) out += std::to_string(count) + " cells differ\n";
    return out;
  }

 private:
  static int colour(const VTermColor& c, int by_default) {
    if (c.type & VTERM_COLOR_DEFAULT_MASK) return by_default;
    if (!VTERM_COLOR_IS_INDEXED(&c)) return -100;
    const int i = c.indexed.idx;
    return i < 8 ? kPc[i] : i < 16 ? 8 + kPc[i - 8] : -100;
  }

  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  int scrolled_lines_ = 0;
};

void put(Screen& s, int row, int col, int ch, int fg, int bg) {
  s.color(fg, bg);
  s.locate(row, col);
  s.print(std::string(1, static_cast<char>(ch)));
}

void fill(Screen& s, int top, int left, int bottom, int right, int ch, int fg, int bg) {
  for (int row = top; row <= bottom; ++row) {
    s.color(fg, bg);
    s.locate(row, left);
    s.print(std::string(static_cast<std::size_t>(right - left + 1), static_cast<char>(ch)));
  }
}

void text(Screen& s, int row, int col, std::string_view t, int fg, int bg) {
  s.color(fg, bg);
  s.locate(row, col);
  s.print(t);
}

// A picker-like screen: blue full blocks all over, a panel of box lines in
// its own colour with a framed window on it, a shadow of half blocks.
void picker_layout(Screen& s) {
  fill(s, 1, 1, 25, 80, 0xDB, 1, 1);
  fill(s, 3, 10, 22, 70, 0xB1, 3, 3);  // solid panel
  fill(s, 4, 12, 20, 66, ' ', 15, 1);
  text(s, 4, 12, "\xC9" + std::string(53, '\xCD') + "\xBB", 15, 1);
  for (int row = 5; row <= 19; ++row) {
    text(s, row, 12, "\xBA", 15, 1);
    text(s, row, 66, "\xBA", 15, 1);
    text(s, row, 14, " Area " + std::to_string(row - 4) + ": Utilities and more   ", 14, 1);
  }
  text(s, 20, 12, "\xC8" + std::string(53, '\xCD') + "\xBC", 15, 1);
  text(s, 8, 13, std::string(52, ' '), 0, 7);  // highlight bar
  text(s, 23, 11, std::string(60, '\xDF'), 0, 1);
  for (int row = 4; row <= 22; ++row) put(s, row, 71, 0xDB, 0, 1);
}

// A browser-like screen: a title bar, a table of seven entries with column
// lines, a status line, on a black ground.
void browser_layout(Screen& s) {
  fill(s, 1, 1, 1, 80, ' ', 15, 4);
  text(s, 1, 3, "File Area 12: Utilities", 14, 4);
  text(s, 3, 1, "\xDA" + std::string(78, '\xC4') + "\xBF", 11, 0);
  for (int e = 0; e < 7; ++e) {
    const int row = 4 + 2 * e;
    const int bg = e == 2 ? 3 : 0;
    text(s, row, 1, "\xB3", 11, 0);
    text(s, row, 2, "PKZ204G.EXE ", 15, bg);
    text(s, row, 14, "  202K ", 10, bg);
    text(s, row, 21, "03-15-93 ", 13, bg);
    text(s, row, 30, "The file compressor everybody uses, version 2.04g ", 7, bg);
    text(s, row, 80, "\xB3", 11, 0);
    text(s, row + 1, 1, "\xB3", 11, 0);
    text(s, row + 1, 80, "\xB3", 11, 0);
  }
  text(s, 18, 1, "\xC0" + std::string(78, '\xC4') + "\xD9", 11, 0);
  fill(s, 25, 1, 25, 80, ' ', 0, 7);
  text(s, 25, 2, "F1 Search  F3 Info  F5 Print  F7 Dates  Esc Areas", 0, 7);
}

// A file table drawn as the viewer draws its own: seven lines (rows 15 to 21)
// showing records `first` on, every row across the whole width: the blue
// ground in column 1, a frame in columns 2 and 78 with column lines between
// the cells, a shadow in column 79, the ground in column 80. Line
// `highlighted` (1 to 7) is light grey on blue, the others blue on light
// grey.
void table_layout(Screen& s, int first, int highlighted) {
  static const char* const kNames[] = {"PKZ204G.EXE", "ARJ241.EXE",  "LIST90.ZIP", "QMODEM.ZIP",
                                       "TETRIS.ZIP",  "DOOM12.ZIP",  "4DOS50.ZIP", "TELIX322.ZIP",
                                       "WOLF3D.ZIP",  "SCAN102.ZIP", "BNU170.ZIP", "FDSETUP.EXE",
                                       "MAZE3D.ZIP",  "QEDIT3.ZIP",  "LHA213.EXE"};
  static const char* const kWords[] = {"The file compressor everybody uses",
                                       "Archiver",
                                       "Text file viewer with search",
                                       "Terminal program",
                                       "Falling blocks",
                                       "Shareware episode of the shooter",
                                       "Command line replacement",
                                       "Comm program, Zmodem built in",
                                       "Maze shooter",
                                       "Virus scanner"};
  fill(s, 1, 1, 25, 80, ' ', 15, 1);
  text(s, 5, 9, "File [" + std::to_string(first + highlighted - 1) + "]", 7, 4);
  text(s, 14, 2, "\xC9" + std::string(76, '\xCD') + "\xBB", 8, 7);
  text(s, 22, 2, "\xC8" + std::string(76, '\xCD') + "\xBC", 8, 7);
  for (int line = 1; line <= 7; ++line) {
    const int row = 14 + line;
    const int record = first + line - 1;
    const int fg = line == highlighted ? 7 : 1;
    const int bg = line == highlighted ? 1 : 7;
    for (int col : {2, 78}) put(s, row, col, 0xBA, 8, 7);
    for (int col : {17, 24, 33}) put(s, row, col, 0xB3, 8, 7);
    std::string name = std::string(" ") + kNames[record % 15];
    name.resize(14, ' ');
    text(s, row, 3, name, fg, bg);
    std::string size = std::to_string(1 + record * 37 % 900) + "K ";
    text(s, row, 18, std::string(6 - size.size(), ' ') + size, fg, bg);
    text(s, row, 25,
         " " + std::string(record % 2 ? "Mar" : "Dec") + " 9" + char('0' + record % 4) + " ", fg,
         bg);
    std::string description =
        std::string(" ") + kWords[record % 10] + ", no. " + std::to_string(record);
    description.resize(44, ' ');
    text(s, row, 34, description, fg, bg);
    put(s, row, 79, 0xDB, 15, 1);
  }
}

// The bytes of one frame of `screen` after the presenter showed `before`.
std::string frame_after(Presenter& p, const Screen& before, const Screen& screen) {
  std::string out;
  p.frame(before, out);
  out.clear();
  p.frame(screen, out);
  return out;
}

// Splits terminal output into the presenter's own control sequences and
// data. Every ESC must open a CSI sequence of the presenter's repertoire
// (cursor moves, colours, erase, cursor visibility, scroll region and
// scrolls), every other control
// byte must be CR or LF; the data bytes are returned.
std::string data_bytes(const std::string& out) {
  std::string data;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1B) {
      EXPECT_TRUE(i + 1 < out.size() && out[i + 1] == '[') << "ESC not opening CSI at " << i;
      std::size_t j = i + 2;
      while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';' || out[j] == '?'))
        ++j;
      EXPECT_TRUE(j < out.size() &&
                  std::string_view("HABCDmJhlrST").find(out[j]) != std::string::npos)
          << "unexpected sequence at " << i;
      i = j;
    } else if (c == '\r' || c == '\n') {
    } else {
      EXPECT_FALSE(c < 0x20 || c == 0x7F) << "control byte " << int(c) << " at " << i;
      data += static_cast<char>(c);
    }
  }
  return data;
}

TEST(Presenter, RandomFramesMatchTheTerminal) {
  const struct { int rows, cols; } sizes[] = {{25, 80}, {24, 80}, {30, 100}, {20, 60}};
  const int pen_colours[] = {0, 1, 3, 7, 14, 15, 17, 31};
  const int codes[] = {' ', 0x00, 0xFF, 0xDB, 0xB3, 0xCD, 'x', 0x16, 0x1B, 0x07};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.cols));
    std::mt19937 rng(20240 + size.rows);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Terminal term(size.rows, size.cols);
    term.write("\x1b[31;44mleft over\r\nfrom before\x1b[5m!");
    Presenter p(true);
    p.set_terminal_size(size.rows, size.cols);
    term.write(p.enter_sequence());
    Screen s;
    for (int round = 0; round < 60; ++round) {
      for (int op = pick(12); op >= 0; --op) {
        const int fg = pen_colours[pick(8)], bg = pick(16);
        switch (pick(4)) {
          case 0:  // any code in any colours
            put(s, 1 + pick(25), 1 + pick(80), pick(256), pick(32), bg);
            break;
          case 1:  // runs with short gaps and repeated colours
          case 2: {
            const int row = 1 + pick(25), left = 1 + pick(80);
            fill(s, row, left, std::min(25, row + pick(3)), std::min(80, left + pick(20)),
                 codes[pick(10)], fg, bg);
            break;
          }
          default:  // the corners, where wrapping and scrolling lurk
            put(s, pick(2) ? 25 : 1, pick(2) ? 80 : 1, 'A' + pick(26), fg, bg);
            break;
        }
      }
      std::string out;
      p.frame(s, out);
      term.write(out);
      ASSERT_EQ(term.differences(s), "") << "round " << round;
    }
    EXPECT_EQ(term.scrolled_lines(), 0);
  }
}

// Busy screens in which a band of rows moves up or down by one row, a new
// row coming in where the band left room, while other cells change too: in
// the band, beside it, on the row the band moved over. Whatever the
// presenter scrolls, the terminal must show the screen, keep nothing in its
// scrollback and be left without a scroll region.
TEST(Presenter, ShiftedBandsMatchTheTerminal) {
  const struct { int rows, cols; } sizes[] = {{25, 80}, {24, 80}, {30, 100}, {20, 60}};
  const int codes[] = {' ', 0xDB, 0xB3, 0xCD, 'x', 'y', 0x1B, 0xFF};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.cols));
    std::mt19937 rng(7000 + size.rows);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // A row of runs of random characters in random colours.
    auto scribble = [&](Screen& s, int row) {
      for (int col = 1; col <= 80;) {
        const int right = std::min(80, col + pick(12));
        fill(s, row, col, row, right, pick(3) ? 'A' + pick(26) : codes[pick(8)], pick(32),
             pick(16));
        col = right + 1;
      }
    };
    auto copy_row = [](Screen& s, int to, int from) {
      for (int col = 1; col <= 80; ++col) {
        const Cell c = s.cell(from, col);
        put(s, to, col, c.ch, c.fg, c.bg);
      }
    };
    Terminal term(size.rows, size.cols);
    Presenter p(true);
    p.set_terminal_size(size.rows, size.cols);
    std::string out = p.enter_sequence();
    Screen s;
    for (int row = 1; row <= 25; ++row) scribble(s, row);
    p.frame(s, out);
    term.write(out);
    int scrolls = 0;
    for (int round = 0; round < 80; ++round) {
      const int top = pick(4) ? 1 + pick(23) : 1;
      const int bottom = std::min(25, top + 2 + pick(12));
      if (pick(2)) {
        for (int row = top; row < bottom; ++row) copy_row(s, row, row + 1);
        scribble(s, bottom);
      } else {
        for (int row = bottom; row > top; --row) copy_row(s, row, row - 1);
        scribble(s, top);
      }
      for (int op = pick(6); op > 0; --op) {
        const int row = pick(2) ? top + pick(bottom - top + 1) : 1 + pick(25);
        const int left = 1 + pick(80);
        fill(s, row, left, row, std::min(80, left + pick(8)), codes[pick(8)], pick(32), pick(16));
      }
      out.clear();
      p.frame(s, out);
      data_bytes(out);
      for (std::string_view scroll : {"\x1b[S", "\x1b[T"}) {
        for (auto at = out.find(scroll); at != std::string::npos; at = out.find(scroll, at + 1))
          ++scrolls;
      }
      term.write(out);
      ASSERT_EQ(term.differences(s), "") << "round " << round;
    }
    EXPECT_GE(scrolls, 20) << "the bands went out as cells";
    EXPECT_EQ(term.scrolled_lines(), 0);
    // A line feed on the last row scrolls the whole terminal again.
    term.write("\x1b[" + std::to_string(size.rows) + "H\n");
    EXPECT_EQ(term.scrolled_lines(), 1);
  }
}

// Plays code page 437 output into the terminal piece by piece, as a BBS
// terminal would take it, and finds what such a terminal would do wrong
// with it: it moves to the next row as soon as a row's last column is
// written (scrolling at the bottom-right cell), so no glyph may land in the
// bottom-right cell and after a glyph in the last column only an absolute
// move may place the cursor. Scroll regions and scrolls are not wanted.
std::string bbs_faults(Terminal& term, const std::string& out) {
  std::string faults;
  bool wrapped = false;  // a glyph went into the last column; no absolute move since
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1B) {
      std::size_t j = i + 2;
      while (j < out.size() && !(out[j] >= 0x40 && out[j] <= 0x7E)) ++j;
      const char final_byte = j < out.size() ? out[j] : '?';
      if (std::string_view("rST").find(final_byte) != std::string_view::npos)
        faults += "scroll sequence at " + std::to_string(i) + "\n";
      if (final_byte == 'm' && out.substr(i, j - i + 1).find(";9") != std::string::npos)
        faults += "SGR 90-97 at " + std::to_string(i) + "\n";
      if (final_byte == 'm' && out.compare(i, 3, "\x1b[9") == 0)
        faults += "SGR 90-97 at " + std::to_string(i) + "\n";
      if (final_byte == 'H') wrapped = false;
      if (wrapped && std::string_view("ABCD@").find(final_byte) != std::string_view::npos)
        faults += "relative move after the last column at " + std::to_string(i) + "\n";
      term.write(out.substr(i, j - i + 1));
      i = j;
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (wrapped) faults += "CR/LF after the last column at " + std::to_string(i) + "\n";
      term.write(out.substr(i, 1));
      continue;
    }
    const auto [row, col] = term.cursor();
    if (wrapped) faults += "glyph after the last column at " + std::to_string(i) + "\n";
    if (row == term.rows() && col == term.cols())
      faults += "glyph into the bottom-right cell at " + std::to_string(i) + "\n";
    std::string glyph;
    append_utf8(glyph, cp437_to_unicode(c));
    term.write(glyph);
    wrapped = col == term.cols();
  }
  return faults;
}

TEST(Presenter, BbsTerminalNeverWrapsPastTheBottomRightCell) {
  std::mt19937 rng(1993);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Terminal term(25, 80);
  term.bold_is_bright();
  Presenter p(false);
  p.set_bbs_terminal(true);
  const std::string enter = p.enter_sequence();
  EXPECT_NE(enter.find("\x1b[2J\x1b[H"), std::string::npos) << "clearing is ESC [ 2 J, ESC [ H";
  EXPECT_EQ(bbs_faults(term, enter), "");
  Screen s;
  for (int round = 0; round < 80; ++round) {
    for (int op = pick(6); op >= 0; --op) {
      const int fg = pick(16), bg = pick(8);
      switch (pick(3)) {
        case 0:  // the bottom row, right end
          fill(s, 25, 70 + pick(11), 25, 80, 'a' + pick(26), fg, bg);
          break;
        case 1:  // the last column of any row
          put(s, 1 + pick(25), 80, 'A' + pick(26), fg, bg);
          break;
        default:  // whole rows moving, which a terminal could scroll
          for (int row = 1 + pick(5); row <= 25; ++row)
            text(s, row, 1, std::string(80, static_cast<char>('0' + (row + round) % 10)), fg, bg);
          break;
      }
    }
    std::string out;
    p.frame(s, out);
    ASSERT_EQ(bbs_faults(term, out), "") << "round " << round;
    ASSERT_EQ(term.differences(s), "") << "round " << round;
  }
  EXPECT_EQ(term.scrolled_lines(), 0);
}

TEST(Presenter, DataNeverActsAsControls) {
  Screen s;
  text(s, 2, 5,
       "\x1b[2J\x07\x1b]0;title\x07\x1b"
       "c\x9b"
       "2J\r\n\x08\x7f",
       7, 0);
  for (int code = 0; code < 256; ++code) put(s, 5 + code / 64, 1 + code % 64, code, 7, 0);

  // With UTF-8: the terminal shows every code as its glyph.
  Presenter p(true);
  Terminal term(25, 80);
  std::string out = p.enter_sequence();
  p.frame(s, out);
  EXPECT_EQ(out.find('\x07'), std::string::npos);
  data_bytes(out);
  term.write(out);
  EXPECT_EQ(term.differences(s), "");

  // Without UTF-8: the codes go out as themselves, controls made safe.
  Presenter raw(false);
  std::string raw_out = raw.enter_sequence();
  raw.frame(s, raw_out);
  std::string expected;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& c = s.cell(row, col);
      if (seen(c).ch != U' ') expected += static_cast<char>(cp437_safe_byte(c.ch));
    }
  }
  std::string data = data_bytes(raw_out);
  std::erase(data, ' ');
  EXPECT_EQ(data, expected);
}

TEST(Presenter, OneChangedCellSendsAMoveAndTheCharacter) {
  Screen cleared, one;
  put(one, 20, 40, 'B', 7, 0);
  Presenter fresh(true);
  fresh.enter_sequence();
  std::string out;
  fresh.frame(one, out);
  EXPECT_EQ(out, "\x1b[20;40HB");

  // On a busy screen: a move, the colours the terminal was not left in, the
  // character.
  Screen before;
  browser_layout(before);
  Screen after = before;
  put(after, 20, 40, 'B', 7, 0);
  Presenter p(true);
  EXPECT_EQ(frame_after(p, before, before), "") << "an unchanged frame sends nothing";
  EXPECT_LE(frame_after(p, before, after).size(), std::string("\x1b[20;40H\x1b[37;40mB").size());
  Screen again = after;
  put(again, 20, 40, ' ', 7, 0);
  EXPECT_LE(frame_after(p, after, again).size(), std::string("\x1b[20;40H ").size());
  EXPECT_EQ(frame_after(p, again, again), "");
}

TEST(Presenter, ChangesCostFewBytes) {
  using Draw = std::function<void(Screen&)>;
  const auto blank = [](Screen&) {};
  const struct {
    const char* what;
    Draw before, after;
    std::size_t most;
  } cases[] = {
      // One byte a cell plus a colour and a move per row: the blocks and box
      // lines go out as blanks in their colour.
      {"blue full blocks", blank, [](Screen& s) { fill(s, 1, 1, 25, 80, 0xDB, 1, 1); },
       2000 + 25 * 5 + 10},
      {"box lines in their own background", blank,
       [](Screen& s) { fill(s, 1, 1, 25, 80, 0xB1, 3, 3); }, 2000 + 25 * 5 + 10},
      {"blanks in changing foregrounds", blank,
       [](Screen& s) {
         for (int col = 1; col <= 80; ++col) fill(s, 1, col, 25, col, ' ', col % 16, 4);
       },
       2000 + 25 * 5 + 10},
      // A long gap is skipped, a short one written over.
      {"two cells far apart", blank,
       [](Screen& s) {
         put(s, 20, 10, 'x', 7, 0);
         put(s, 20, 70, 'x', 7, 0);
       },
       16},
      {"every other cell", [](Screen& s) { fill(s, 5, 1, 5, 80, 'a', 7, 0); },
       [](Screen& s) {
         for (int col = 1; col <= 80; col += 2) put(s, 5, col, 'b', 7, 0);
       },
       80 + 4},
      // Colours only where they change.
      {"colour runs", blank,
       [](Screen& s) {
         for (int run = 0; run < 8; ++run)
           fill(s, 5, 1 + run * 10, 5, 10 + run * 10, 'x', 9 + run % 3, 0);
       },
       80 + 8 * 5 + 4},
      // The highlight bar of a table moving down one line.
      {"highlight bar down one line", browser_layout,
       [](Screen& s) {
         browser_layout(s);
         for (int row : {8, 10}) {
           for (int col = 2; col <= 79; ++col) {
             const Cell c = s.cell(row, col);
             put(s, row, col, c.ch, c.fg, row == 10 ? 3 : 0);
           }
         }
       },
       400},
      {"picker to browser", picker_layout, browser_layout, 8000},
      // The table's page moving by one record, the highlight staying on the
      // last (first) line: five lines move, two are drawn anew.
      {"table page down one record", [](Screen& s) { table_layout(s, 1, 7); },
       [](Screen& s) { table_layout(s, 2, 7); }, 300},
      {"table page up one record", [](Screen& s) { table_layout(s, 2, 1); },
       [](Screen& s) { table_layout(s, 1, 1); }, 300},
      {"table highlight down one line", [](Screen& s) { table_layout(s, 1, 1); },
       [](Screen& s) { table_layout(s, 1, 2); }, 400},
      {"table page of seven records", [](Screen& s) { table_layout(s, 1, 1); },
       [](Screen& s) { table_layout(s, 8, 1); }, 2000},
  };
  for (const auto& c : cases) {
    Screen before, after;
    c.before(before);
    c.after(after);
    Presenter p(true);
    Terminal term(25, 80);
    std::string out = p.enter_sequence();
    p.frame(before, out);
    term.write(out);
    out.clear();
    p.frame(after, out);
    term.write(out);
    EXPECT_LE(out.size(), c.most) << c.what;
    EXPECT_EQ(term.differences(after), "") << c.what;
  }
}

TEST(Presenter, CellsOutsideTheTerminalAreNeverSent) {
  Screen s;
  fill(s, 1, 1, 25, 80, 'x', 14, 2);
  Presenter p(true);
  p.set_terminal_size(20, 50);
  std::string out = p.enter_sequence();
  p.frame(s, out);
  EXPECT_EQ(std::count(out.begin(), out.end(), 'x'), 20 * 50);
}

TEST(Presenter, InvalidateRepaintsADisturbedTerminal) {
  Screen s;
  picker_layout(s);
  Presenter p(true);
  Terminal term(25, 80);
  std::string out = p.enter_sequence();
  p.frame(s, out);
  term.write(out);
  term.write("\x1b[0m\x1b[5;5Hsomething else wrote here\x1b[44m\x1b[10;1H\x1b[K");
  ASSERT_NE(term.differences(s), "");
  p.invalidate();
  out.clear();
  p.frame(s, out);
  term.write(out);
  EXPECT_EQ(term.differences(s), "");

  // A new terminal size repaints too.
  p.set_terminal_size(25, 80);
  out.clear();
  p.frame(s, out);
  EXPECT_EQ(out, "") << "same size: nothing to do";
  p.set_terminal_size(24, 80);
  out.clear();
  p.frame(s, out);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
}

TEST(Presenter, LeavingPutsTheCursorBelowTheLastRowInUse) {
  using Draw = std::function<void(Screen&)>;
  const struct {
    const char* what;
    Draw draw;
    int term_rows;
    int cursor_row;
    int scrolled;
  } cases[] = {
      {"cleared screen", [](Screen&) {}, 25, 1, 0},
      {"text on row 3", [](Screen& s) { text(s, 3, 70, "done", 7, 0); }, 25, 4, 0},
      {"coloured blanks on row 10", [](Screen& s) { fill(s, 10, 1, 10, 5, ' ', 7, 1); }, 25, 11, 0},
      {"invisible foreground below",
       [](Screen& s) {
         text(s, 3, 1, "done", 7, 0);
         fill(s, 12, 1, 12, 80, ' ', 14, 0);
         fill(s, 14, 1, 14, 80, 0xDB, 0, 0);
       },
       25, 4, 0},
      {"last row in use", [](Screen& s) { text(s, 25, 1, "bottom", 7, 0); }, 25, 25, 1},
      {"row 24 of a 24-row terminal", [](Screen& s) { text(s, 24, 1, "bottom", 7, 0); }, 24, 24, 1},
  };
  for (const auto& c : cases) {
    Screen s;
    c.draw(s);
    Presenter p(true);
    p.set_terminal_size(c.term_rows, 80);
    Terminal term(c.term_rows, 80);
    std::string out = p.enter_sequence();
    p.frame(s, out);
    term.write(out);
    const std::string leave = p.leave_sequence(s);
    EXPECT_NE(leave.find("\x1b[?25h"), std::string::npos) << c.what << ": cursor shown";
    term.write(leave);
    EXPECT_EQ(term.cursor(), std::make_pair(c.cursor_row, 1)) << c.what;
    EXPECT_EQ(term.scrolled_lines(), c.scrolled) << c.what;
    // What comes next is in the terminal's default colours.
    term.write("$");
    const auto [row, col] = term.cursor();
    EXPECT_EQ(term.cell(row, col - 1).ch, U'$') << c.what;
    EXPECT_TRUE(term.default_colours(row, col - 1)) << c.what;
  }
}

// A program that cleared its screen to black before it ended leaves the
// terminal cleared in the terminal's own colours, not painted black: one
// clear, without a frame of blanks before it, on a BBS terminal too.
TEST(Presenter, AClearedScreenLeavesTheTerminalInItsOwnColours) {
  for (const bool bbs : {false, true}) {
    SCOPED_TRACE(bbs);
    Screen s;
    fill(s, 1, 1, 24, 80, ' ', 7, 1);
    text(s, 12, 30, "Games", 15, 1);
    Presenter p(true);
    p.set_bbs_terminal(bbs);
    Terminal term(25, 80);
    std::string out = p.enter_sequence();
    p.frame(s, out);
    term.write(out);
    s.color(15, 0);
    s.cls();
    ASSERT_TRUE(Presenter::shows_nothing(s));
    const std::string leave = p.leave_sequence(s);
    EXPECT_LT(leave.size(), 20U) << leave;
    term.write(leave);
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(term.cell(row, col).ch, U' ') << row << "," << col;
        ASSERT_TRUE(term.default_colours(row, col)) << row << "," << col;
      }
    }
    EXPECT_EQ(term.cursor(), std::make_pair(1, 1));
  }
}

}  // namespace
}  // namespace ruk
