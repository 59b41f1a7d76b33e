// A listing read line by line, through a buffer, by byte position.
//
// Line ends: a line ends at CR LF, at a lone LF or at a lone CR; after a CR
// the next byte is passed over only if it is LF. The end of the file ends the
// last line, so a last line without a line end is still a line, and a
// listing that ends with a line end has no extra empty line after it.
//
// Only the first kKeptBytes bytes of a line are kept (every column a parser
// uses lies within them); the rest of a longer line is passed over without
// being stored, so memory stays flat whatever the listing holds, even a file
// of 100 MB without a single line end.
//
// The listing is read up to the length it had when it was opened. A listing
// longer than one buffer is read ahead: while the lines of one buffer are
// handed out, the next buffer is read, and its line ends marked, on a
// background thread (background_task.h). Buffers under kReadAheadBytes (the
// tests' and the fuzzers' few bytes) are read in turn instead, as a
// hand-over per few bytes would cost more than the read.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "background_task.h"

namespace ruk {

// One line as read: its first bytes (at most kKeptBytes), without the line
// end. Valid until the next read.
struct ListingLine {
  static constexpr std::size_t kKeptBytes = 128;
  // However short the text, kReadableBytes bytes from text().data() may be
  // read: a parser may load whole blocks of columns and blank what lies past
  // the text's end (those bytes hold anything).
  static constexpr std::size_t kReadableBytes = 128;
  std::string_view text() const { return text_; }

 private:
  friend class ListingReader;
  std::array<char, kKeptBytes> copy_{};
  std::string_view text_{copy_.data(), 0};  // into the reader's buffer, or into `copy_`
};
static_assert(ListingLine::kReadableBytes <= ListingLine::kKeptBytes);

class ListingReader {
 public:
  // Small enough that a buffer read ahead is still in the cache when it is
  // parsed, large enough that neither the system calls nor the hand-overs
  // to the reading thread count.
  static constexpr std::size_t kDefaultBufferBytes = 256 * 1024;
  static constexpr std::size_t kReadAheadBytes = 4096;

  // The listing named on the command line: the file as typed or, when no
  // such file exists, the first file whose name matches without regard to
  // case. A listing that exists under neither is failure 53 (file not
  // found); nothing is created. One that is not a regular file (a named
  // pipe, a device) is failure 75, and the open never waits. Other errors
  // are raised by their number.
  static ListingReader open_listing(const std::string& name,
                                    std::size_t buffer_bytes = kDefaultBufferBytes);

  ~ListingReader();
  ListingReader(ListingReader&& other) noexcept;
  ListingReader& operator=(ListingReader&&) = delete;
  ListingReader(const ListingReader&) = delete;
  ListingReader& operator=(const ListingReader&) = delete;

  // The listing's length in bytes when it was opened.
  std::uint64_t length() const { return length_; }
  // How many bytes have been read or passed over so far (0 at the start). A
  // line's end counts as read once next_line() has returned it.
  std::uint64_t position() const { return loaded_ - static_cast<std::uint64_t>(end_ - cur_); }
  // True once every byte has been read.
  bool at_end();

  // Reads the next line into `line`; false (and `line` empty) when the
  // listing has no more bytes.
  bool next_line(ListingLine& line) {
    // Inline for the usual line: one that lies in the buffer together with
    // the byte after its line end (the LF of a CR LF, or not).
    if (cur_ != end_) {
      const char* const stop = find_line_end();
      if (end_ - stop >= 2) {
        const auto n = static_cast<std::size_t>(stop - cur_);
        line.text_ =
            std::string_view(cur_, n < ListingLine::kKeptBytes ? n : ListingLine::kKeptBytes);
        cur_ = stop + 1 + (stop[0] == '\r' && stop[1] == '\n');
        return true;
      }
    }
    return next_line_in_full(line);
  }

  // Passes over the header lines of an area: `count` lines, or all the rest
  // of the listing when `count` is negative (the header-line count never
  // equals it); 0 skips nothing. Stops early at the end of the listing.
  void skip_lines(long count);

 private:
  static constexpr std::size_t kBlockBytes = 64;
  // Past the buffer's bytes: room for a whole block and for a line's
  // readable bytes.
  static constexpr std::size_t kSlackBytes = ListingLine::kReadableBytes;
  static_assert(kSlackBytes >= kBlockBytes);

  struct FreeBuffer {
    void operator()(char* p) const;
  };
  using Buffer = std::unique_ptr<char, FreeBuffer>;
  // A buffer's bytes read at one offset, and its line ends (see ends_).
  struct Block {
    Buffer bytes;
    std::vector<std::uint64_t> ends;
    std::size_t words = 0;
    long long got = 0;  // bytes read, or -1
    int error = 0;      // the read's error number when got is -1
  };
  // The block read ahead, apart from the reader, which may move meanwhile.
  struct ReadAhead {
    Block block;
    bool busy = false;    // the task holds `block`
    BackgroundTask task;  // last: destroyed first, done with `block`
  };

  ListingReader(int fd, std::uint64_t length, std::size_t buffer_bytes, std::string path);
  // Reads `want` bytes at `offset` into `block` and marks their line ends.
  static void read_block(int fd, std::uint64_t offset, std::size_t want, Block& block);
  // Makes the next buffer current, read ahead or read now, and starts
  // reading the one after it; false at the end of the listing.
  bool fill();
  // The first CR or LF in [cur_, end_), or end_ (cur_ < end_).
  const char* find_line_end() const {
    const auto at = static_cast<std::size_t>(cur_ - buffer_.get());
    std::size_t word = at / kBlockBytes;
    std::uint64_t bits = ends_[word] >> (at % kBlockBytes);
    if (bits != 0) return cur_ + std::countr_zero(bits);
    for (;;) {
      if (++word >= words_) return end_;
      if ((bits = ends_[word]) != 0)
        return buffer_.get() + word * kBlockBytes + std::countr_zero(bits);
    }
  }
  // next_line() for every case: lines across buffers, the last line.
  bool next_line_in_full(ListingLine& line);

  int fd_ = -1;
  std::string path_;
  std::uint64_t length_ = 0;
  std::uint64_t loaded_ = 0;  // bytes read from the file into current buffers so far
  // The buffer's bytes, and kSlackBytes more; aligned to a cache line, as
  // the system copies into a misaligned buffer at a fraction of the speed.
  Buffer buffer_;
  std::size_t buffer_bytes_ = 0;
  const char* cur_ = nullptr;
  const char* end_ = nullptr;
  // The line ends of the buffer, marked once per fill: bit i of word w is
  // set when buffer byte 64 w + i is a CR or an LF; words_ words cover the
  // bytes read (bits past end_ clear). So finding the next line end costs a
  // shift and a bit count, whatever the line's length.
  std::vector<std::uint64_t> ends_;
  std::size_t words_ = 0;
  // Made once a second buffer is read; destroyed first, so that no read
  // outlives the descriptor.
  std::unique_ptr<ReadAhead> ahead_;
};

}  // namespace ruk
