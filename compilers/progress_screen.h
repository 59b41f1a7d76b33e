// The progress screen that both compilers show while they run.
//
// Two boxes on the 80 x 25 screen: the upper box (rows 1-8) names the area,
// the listing and the compiled listing; the lower box (rows 10-18) shows the
// record just compiled, the percent of the listing read, and the Time Left
// estimate. Rows 22-25 hold the closing message. Frame dark grey on light
// grey, labels blue on light grey, upper-box values red on light grey,
// lower-box values black on light grey.
//
// Each lower-box value is written at column 16 of its row and ends there:
// trailing blanks of a value wipe the rest of a shorter earlier one, but
// characters of a longer earlier value further right stay until overwritten
// (a DL Factor of 1234 followed by 5 shows "5  4  ").
//
// The screen itself keeps what each value leaves of the ones before. A
// compiler draws the values only as often as a terminal can show them,
// those of the latest entry: Size and DL Factor over what the entries
// drawn before left, the fixed-width fields (Filename, Percent, Date,
// Desc #1) whole, and Time Left worked out when drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiled_listing.h"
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
  // Writes the entry's Size (the size text's number as leading_number()
  // reads it, and "K  ") and DL Factor (in decimal and two blanks) into the screen.
  // A compiler calls it for every entry.
  void write_numbers(const FileRecord& record);
  // The entry the fixed-width fields show. A compiler calls it only before
  // drawing, with the last entry kept.
  void show_fields(const FileRecord& record) {
    has_entry_ = true;
    entry_ = record;
  }
  // Written into the screen at once (a compiler sets it only to draw).
  void set_time_left(long seconds);
  void set_percent(int percent) { percent_ = percent; }
  // Writes into the screen, once an entry has been shown since draw(), the
  // percent and the fixed-width fields.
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

  void draw_message_rows();
  // `text` at column 16 of `row`, black on light grey, then a line break.
  void write_value(int row, std::string_view text);

  Screen& screen_;
  std::string title_;
  bool message_rows_blank_ = false;
  bool has_entry_ = false;
  FileRecord entry_{};
  int percent_ = 0;
};

}  // namespace ruk
