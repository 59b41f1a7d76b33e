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
// Setting a value is cheap and draws nothing; draw_values() brings every
// value set since draw() onto the screen exactly as if each had been written
// the moment it was set. That lets a compiler keep the screen current per
// line while drawing it only as often as a terminal can show it. An entry
// set costs a copy of the record: entries are looked at in batches, newest
// first, and one whose numbers newer ones cover wholly is passed over after
// a glance at its size text.
#pragma once

#include <array>
#include <cstddef>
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

  void set_time_left(long seconds);
  void set_entry(const FileRecord& record) {
    copy_record(record, recent_[recent_count_]);
    if (++recent_count_ == kRecent) take_recent();
  }
  void set_percent(int percent);
  void draw_values();

  // Draws the values; a complete run then shows "100%" and "All done!",
  // any other "Aborted.", at row 22 column 1, bright white on black.
  void show_end(bool complete);
  // The run's summary in row 23 and, when not empty, `note` in row 24, each
  // from column 1 in bright white on black, cut to 79 characters (the
  // screen never scrolls).
  void show_summary(std::string_view summary, std::string_view note);

 private:
  // What has been written into one value field since draw(): the field's
  // characters from column 16 as the latest writes left them.
  struct Field {
    int row = 0;
    std::array<char, 64> text{};
    std::size_t extent = 0;
    void put(std::string_view value);
  };
  // A number field whose width varies (Size, DL Factor, Time Left): a
  // shorter value leaves the tail of a longer one before it. Setting a value
  // costs no formatting: the field keeps the latest value of each width set
  // since it was last written, and when it was set. Writing those in the
  // order they were set leaves the field exactly as writing every value
  // would have, since a value is wholly overwritten by any later one at
  // least as wide.
  struct NumberField {
    static constexpr std::size_t kWidths = 32;  // more than any number's text
    struct Latest {
      double value = 0;
      std::uint64_t order = 0;
    };
    Field field;
    std::string_view tail;
    std::array<Latest, kWidths> latest{};
    std::uint32_t widths = 0;  // bit w: latest[w] holds a value not yet written
    std::uint64_t count = 0;
    void set(double value);
    // The same for a value whose text is `width` characters long.
    void set(double value, std::size_t width) {
      latest[width] = {value, ++count};
      widths |= std::uint32_t{1} << width;
    }
    void settle();
  };

  void draw_message_rows();
  // Takes the entries set since the last time into the fields, as setting
  // each in turn would have; the last one becomes the entry shown.
  void take_recent();

  // Entries set and not yet taken, oldest first.
  static constexpr std::size_t kRecent = 64;
  std::array<FileRecord, kRecent> recent_;
  std::size_t recent_count_ = 0;

  Screen& screen_;
  std::string title_;
  bool message_rows_blank_ = false;
  // The fields of fixed width show the latest record's fields whole.
  bool has_entry_ = false;
  FileRecord entry_{};
  int percent_value_ = 0;
  Field filename_{11}, percent_{12}, date_{13}, description_{15};
  NumberField size_{{14}, "K  "}, dl_factor_{{16}, "  "}, time_left_{{17}, " "};
};

}  // namespace ruk
