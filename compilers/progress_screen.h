// The progress screen that both compilers show while they run.
//
// Two boxes on the 80 x 25 screen: the upper box (rows 1-8) names the area,
// the listing and the compiled listing; the lower box (rows 10-18) shows the
// record just compiled, the percent of the listing read, and the Time Left
// estimate. Rows 22-25 hold the closing message. Frame bright white on light
// grey, labels blue on light grey, upper-box values red on light grey,
// lower-box values black on light grey.
//
// Each lower-box value is written at column 16 of its row and ends there:
// trailing blanks of a value wipe the rest of a shorter earlier one, but
// characters of a longer earlier value further right stay until overwritten
// (a DL Factor of 1234 followed by 5 shows "5  4  ").
//
// The screen itself keeps what each value leaves of the ones before. A
// compiler writes every entry's Size and DL Factor into it as the entry is
// compiled, and draws the other values only as often as a terminal can show
// them: those fields are of fixed width (Filename, Percent, Date, Desc #1)
// and show the latest entry whole, or are worked out when drawn (Time Left).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "byte_masks.h"
#include "compiled_listing.h"
#include "decimal_word.h"
#include "screen.h"

namespace ruk {

// What the upper box shows for an area.
struct AreaHeader {
  long area = 0;
  std::string_view area_name;      // the area record's 42 bytes as stored
  std::string_view listing_shown;  // command-line word 1 in capitals
  std::uint64_t listing_length = 0;
};

class ProgressScreen {
 public:
  // `title` is the program's title and version, e.g.
  // "RUKMS Rukanda Data Maker (Wildcat!) v1.05"; it stands on row 2.
  ProgressScreen(Screen& screen, std::string title);

  // Clears the screen to black and draws rows 1-18; forgets every value.
  void draw();
  // Rows 4-7: area number right-aligned in 3, area name, listing name (cut
  // at column 79 so that the frame stays whole; a name longer than 12 runs
  // over the brackets and "DIR" + number is written over it at column 31),
  // and the listing length. Then the viewport is the whole screen.
  void fill_upper_box(const AreaHeader& header);
  // Rows 22-24 get 78 blanks from column 1, bright white on black, each
  // with a line end; row 25 78 blanks without one. Called at every line;
  // only the first call after draw() changes anything.
  void blank_message_rows() {
    if (!message_rows_blank_) draw_message_rows();
  }

  // The entry just compiled: write_numbers() and show_fields() of it.
  void set_entry(const FileRecord& record) {
    write_numbers(record);
    show_fields(record);
  }
  // Writes the entry's Size and DL Factor into their cells (see
  // NumberCells), which the screen gets when the values are drawn. Inline:
  // a compiler calls it for every entry.
  void write_numbers(const FileRecord& record) {
    write_size(record.size_text);
    write_factor(record.dl_factor);
  }
  // The entry the fixed-width fields show. A compiler calls it only before
  // drawing, with the last entry kept.
  void show_fields(const FileRecord& record) {
    has_entry_ = true;
    copy_record(record, entry_);
  }
  // Written into the screen at once (a compiler sets it only to draw).
  void set_time_left(long seconds);
  void set_percent(int percent) { percent_ = percent; }
  // Writes into the screen the number fields' cells and, once an entry has
  // been shown since draw(), the percent and the fixed-width fields.
  void draw_values();

  // Draws the values; a complete run then shows "100%" and "All done!",
  // any other "Aborted.", at row 22 column 1, bright white on black.
  void show_end(bool complete);
  // The run's summary in row 23 and, when not empty, `note` in row 24, each
  // from column 1 in bright white on black, cut to 79 characters (the
  // screen never scrolls).
  void show_summary(std::string_view summary, std::string_view note);

 private:
  static constexpr int kValueColumn = 16;
  static constexpr int kValueFg = colour::kBlack, kValueBg = colour::kLightGrey;

  // The cells of a number field (Size, DL Factor) from column 16, as
  // writing every value into the screen leaves them: a value overwrites as
  // many cells as it is wide and leaves the rest. The screen gets them when
  // the values are drawn (put()); until then the first eight cells are kept
  // here in one word, byte i the character of column 16 + i, so that a
  // value costs a masked store instead of a loop over cells (a compiler
  // writes two per entry).
  struct NumberCells {
    std::uint64_t text = 0;
    // The bytes of `text` that values reached since the last put(), all
    // bits set: the widest value's mask (every value's mask is the bytes
    // from 0 on).
    std::uint64_t reach = 0;
    // The 8 characters from `p` as such a word (a fixed count, which the
    // compiler makes one load).
    static std::uint64_t word_of(const char* p) {
      std::uint64_t word = 0;
      for (std::size_t i = 0; i < 8; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
      return word;
    }
    // A value of `n` characters (1 to 8), character i in byte i.
    void write(std::uint64_t value, unsigned n) {
      const std::uint64_t mask = ~std::uint64_t{0} >> (64 - 8 * n);
      text ^= (text ^ value) & mask;
      reach |= mask;
    }
    // How many cells values reached since the last put(): 0 to 8.
    unsigned width() const { return static_cast<unsigned>(std::popcount(reach)) / 8; }
  };
  // The field's cells on `row` into the screen; none kept after.
  void put(NumberCells& cells, int row);
  // A value longer than a word: the kept cells into the screen, then the
  // value itself.
  void put_long(NumberCells& cells, int row, std::string_view text);

  // The size text's number (see number_text()) and "K  ". The usual text,
  // blanks and then digits up to a blank or the end, is shown from masks of
  // its characters without a branch on its width; any other is read in full
  // (write_odd_size()).
  void write_size(const char (&text)[5]) {
    const std::uint64_t w = byte_masks::load<5>(text);
    const std::uint64_t digit_bytes = byte_masks::digits(w);
    const unsigned blanks = byte_masks::bits(byte_masks::equal(w, ' '));
    const unsigned digits = byte_masks::bits(digit_bytes);
    const unsigned nonzero = byte_masks::bits(digit_bytes & ~byte_masks::equal(w, '0'));
    const auto first = static_cast<unsigned>(std::countr_one(blanks));
    const auto run = static_cast<unsigned>(std::countr_one(digits >> first));
    const unsigned end = first + run;
    if (end < 5 && text[end] != ' ') return write_odd_size(text);
    // Leading zeros are not shown; no digit, or only zeros, show "0".
    const auto zeros = static_cast<unsigned>(std::countr_zero((nonzero >> first) | 1u << run));
    const unsigned width = run > zeros ? run - zeros : 1;
    // The text's digits moved down to byte 0 (or a "0"), cut after `width`
    // bytes, then "K  ". The shifts stay below 64: the digits shown start at
    // byte 4 at the latest, and width is 5 at most.
    const std::uint64_t shown = run > zeros ? w >> (8 * (first + zeros)) : '0';
    const std::uint64_t digits_shown = shown & ~(~std::uint64_t{0} << (8 * width));
    size_cells_.write(digits_shown | std::uint64_t{0x20204B} << (8 * width), width + 3);
  }
  // write_size() of any other text.
  void write_odd_size(const char (&text)[5]);
  // The factor in decimal (a sign and at most five digits) and two blanks.
  // Neither this nor write_size() branches on the value's width: a
  // listing's sizes come in no order, so such a branch would go wrong at
  // random.
  void write_factor(std::int16_t factor) {
    if (factor < 0) return write_negative_factor(factor);
    const DecimalWord shown = decimal_word(static_cast<std::uint32_t>(factor));
    factor_cells_.write(shown.text | std::uint64_t{0x2020} << (8 * shown.count), shown.count + 2);
  }
  // write_factor() of a factor below 0, which only an odd size gives.
  void write_negative_factor(std::int16_t factor);

  void draw_message_rows();
  // `text` at column 16 of `row`, black on light grey, then a line break.
  void write_value(int row, std::string_view text);

  Screen& screen_;
  std::string title_;
  bool message_rows_blank_ = false;
  bool has_entry_ = false;
  FileRecord entry_{};
  int percent_ = 0;
  NumberCells size_cells_;    // row 14
  NumberCells factor_cells_;  // row 16
};

}  // namespace ruk
