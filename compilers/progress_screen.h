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
// The screen itself keeps what each value leaves of the ones before: every
// value is written into it, at the latest when the values are drawn. A
// compiler sets values per line and draws only as often as a terminal can
// show it, so between two drawings a number field of varying width (Size,
// DL Factor) keeps only the numbers set since that no later one covers
// wholly (one at least as wide): writing those, oldest first, leaves the
// screen as writing every number would have. The fields of fixed width
// (Filename, Percent, Date, Desc #1) show the latest entry whole.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "byte_masks.h"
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
  static constexpr std::size_t kMaxWidth = 32;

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

  // The entry just compiled: keep_numbers() and show_fields() of it.
  void set_entry(const FileRecord& record) {
    keep_numbers(record);
    show_fields(record);
  }
  // The entry's size and factor among the recent ones, whose widths are
  // looked at when the values are written (take_recent()). Inline and
  // without a branch on what the record holds: a compiler calls it for
  // every line.
  void keep_numbers(const FileRecord& record) {
    recent_sizes_[recent_count_] = byte_masks::load<5>(record.size_text);
    recent_factors_[recent_count_] = record.dl_factor;
    if (++recent_count_ == kRecentEntries) take_recent();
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
  // Writes into the screen every value set since the last time; the percent
  // and the fixed-width fields only once an entry has been set since draw().
  void draw_values();

  // Draws the values; a complete run then shows "100%" and "All done!",
  // any other "Aborted.", at row 22 column 1, bright white on black.
  void show_end(bool complete);
  // The run's summary in row 23 and, when not empty, `note` in row 24, each
  // from column 1 in bright white on black, cut to 79 characters (the
  // screen never scrolls).
  void show_summary(std::string_view summary, std::string_view note);

 private:
  using SizeText = std::array<char, 5>;

  // The numbers of one field set since it was last written that no later
  // one covers wholly. Their widths fall from the oldest to the newest, so
  // one number per width is enough and the widths give the order: bit w of
  // `widths_` is set while slot w holds a number w characters wide.
  template <typename Number>
  class PendingNumbers {
   public:
    // The numbers set since the last batch are added newest first: each is
    // kept only when it is wider than every newer one (`cover`, 0 before the
    // newest), as adding them oldest first, each dropping those it covers,
    // would leave them. end_batch() then drops the older numbers the batch
    // covers. (A slot a batch number takes held a number of no greater
    // width, which the batch covers.)
    void add_older(const Number& number, std::size_t width, std::size_t& cover) {
      if (width <= cover) return;
      batch_ |= std::uint64_t{1} << width;
      slots_[width] = number;
      cover = width;
    }
    void end_batch(std::size_t cover) {
      widths_ = (widths_ & ~((std::uint64_t{2} << cover) - 1)) | batch_;
      batch_ = 0;
    }
    // Each number, oldest (widest) first, then none.
    template <typename Write>
    void take(Write write) {
      while (widths_ != 0) {
        const int width = 63 - std::countl_zero(widths_);
        write(slots_[static_cast<std::size_t>(width)]);
        widths_ &= ~(std::uint64_t{1} << width);
      }
    }

   private:
    std::array<Number, kMaxWidth> slots_{};
    std::uint64_t widths_ = 0;
    std::uint64_t batch_ = 0;  // the widths the batch being added keeps
  };

  // The entries set since the values were last written, at most this many
  // (a run that sets more between two drawings has the older ones taken
  // first), looked at in groups of kGroup.
  static constexpr std::size_t kRecentEntries = 1024;
  static constexpr std::size_t kGroup = 64;

  // How many characters a size text's number shows in (see number_text()).
  static std::size_t size_width(const SizeText& text) {
    // The usual text, blanks and then digits up to a blank or the end,
    // told from masks of its characters without a branch.
    const std::uint64_t w = byte_masks::load<5>(text.data());
    const std::uint64_t digit_bytes = byte_masks::digits(w);
    const unsigned blanks = byte_masks::bits(byte_masks::equal(w, ' '));
    const unsigned digits = byte_masks::bits(digit_bytes);
    const unsigned nonzero = byte_masks::bits(digit_bytes & ~byte_masks::equal(w, '0'));
    const auto first = static_cast<unsigned>(std::countr_one(blanks));
    const auto run = static_cast<unsigned>(std::countr_one(digits >> first));
    const unsigned end = first + run;
    if (end < 5 && text[end] != ' ') return odd_size_width(text);
    // Leading zeros are not shown; no digit, or only zeros, show "0".
    const auto zeros = static_cast<unsigned>(std::countr_zero((nonzero >> first) | 1u << run));
    return run > zeros ? run - zeros : 1;
  }
  // size_width() of any other text, read in full.
  static std::size_t odd_size_width(const SizeText& text);
  // A sign and one to five digits.
  static std::size_t factor_width(std::int16_t factor) {
    const int magnitude = factor < 0 ? -factor : factor;
    return std::size_t{1} + (factor < 0) + (magnitude >= 10) + (magnitude >= 100) +
           (magnitude >= 1000) + (magnitude >= 10000);
  }

  // The recent entries' sizes and factors into the pending numbers, newest
  // first (see PendingNumbers), then none recent. Most entries are covered
  // by a newer number at least as wide: a group whose widest possible
  // number a newer one covers is passed over whole, told by word tests of
  // all its entries (a loop the compiler can do several entries at a time),
  // and only the others have each entry's width worked out.
  void take_recent();
  // At least the widest number the sizes of recent entries [begin, end) show.
  std::size_t widest_size(std::size_t begin, std::size_t end) const;
  // The widest number the factors of recent entries [begin, end) show.
  std::size_t widest_factor(std::size_t begin, std::size_t end) const;
  // A recent size back as its text.
  SizeText recent_size(std::size_t i) const {
    SizeText text;
    for (std::size_t k = 0; k < text.size(); ++k)
      text[k] = static_cast<char>(recent_sizes_[i] >> (8 * k));
    return text;
  }

  void draw_message_rows();
  // `text` at column 16 of `row`, black on light grey, then a line break.
  void write_value(int row, std::string_view text);

  Screen& screen_;
  std::string title_;
  bool message_rows_blank_ = false;
  bool has_entry_ = false;
  FileRecord entry_{};
  int percent_ = 0;
  PendingNumbers<SizeText> sizes_;
  PendingNumbers<std::int16_t> factors_;
  std::array<std::uint64_t, kRecentEntries> recent_sizes_;  // byte_masks::load() words
  std::array<std::int16_t, kRecentEntries> recent_factors_;
  std::size_t recent_count_ = 0;
};

}  // namespace ruk
