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
// The listing is read up to the length it had when it was opened.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruk {

// One line as read: its first bytes (at most kKeptBytes), without the line
// end. Valid until the next read.
struct ListingLine {
  static constexpr std::size_t kKeptBytes = 128;
  std::string_view text() const { return text_; }

 private:
  friend class ListingReader;
  std::string_view text_;  // into the reader's buffer, or into `copy_`
  std::array<char, kKeptBytes> copy_;
};

class ListingReader {
 public:
  // Small enough that a buffer read is still in the cache when it is parsed.
  static constexpr std::size_t kDefaultBufferBytes = 64 * 1024;

  // The listing named on the command line: the file as typed or, when no
  // such file exists, the first file whose name matches without regard to
  // case. A listing that exists under neither is failure 53 (file not
  // found); nothing is created. Other errors are raised by their number.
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
  std::uint64_t position() const { return position_; }
  // True once every byte has been read.
  bool at_end();

  // Reads the next line into `line`; false (and `line` empty) when the
  // listing has no more bytes.
  bool next_line(ListingLine& line);

  // Passes over the header lines of an area: `count` lines, or all the rest
  // of the listing when `count` is negative (the header-line count never
  // equals it); 0 skips nothing. Stops early at the end of the listing.
  void skip_lines(long count);

 private:
  ListingReader(int fd, std::uint64_t length, std::size_t buffer_bytes, std::string path);
  // Reads the next buffer; false at the end of the listing.
  bool fill();
  // The first CR or LF in [cur_, end_), or end_.
  const char* find_line_end();

  int fd_ = -1;
  std::string path_;
  std::uint64_t length_ = 0;
  std::uint64_t position_ = 0;
  std::uint64_t loaded_ = 0;  // bytes read from the file into buffers so far
  std::vector<char> buffer_;
  const char* cur_ = nullptr;
  const char* end_ = nullptr;
  // Where the next CR and LF in the buffer are, as far as searched; nullptr
  // when not yet searched for this buffer.
  const char* next_cr_ = nullptr;
  const char* next_lf_ = nullptr;
};

}  // namespace ruk
