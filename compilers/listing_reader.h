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
// The listing is read up to the length it had when it was opened, a buffer
// at a time. A line's end is the nearer of the next CR and the next LF, each
// found with memchr() and kept until the reading passes it, so a listing
// with LF line ends only looks for a CR once per buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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
  std::array<char, kKeptBytes> copy_{};
  std::string_view text_{copy_.data(), 0};  // into the reader's buffer, or into `copy_`
};

class ListingReader {
 public:
  // Small enough to stay in the processor's cache while it is parsed,
  // large enough that the system calls do not count.
  static constexpr std::size_t kDefaultBufferBytes = 64 * 1024;

  // The listing named on the command line: the file as typed or, when no
  // such file exists, the first file whose name matches without regard to
  // case. A listing that exists under neither is failure 53 (file not
  // found); nothing is created. One that is not a regular file (a named
  // pipe, a device) is failure 75, and the open never waits. Other errors
  // are raised by their number.
  static ListingReader open_listing(const std::string& name,
                                    std::size_t buffer_bytes = kDefaultBufferBytes);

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

  /// Back to the start of the listing, for a further pass over the same
  /// open file (up to the same length).
  void rewind();

 private:
  // The open descriptor, closed with it.
  struct OpenFile {
    int fd = -1;
    ~OpenFile();
  };

  ListingReader(int fd, std::uint64_t length, std::size_t buffer_bytes, std::string path);
  // Makes the next buffer of the listing current; false at its end.
  bool fill();
  // The first CR or LF in [cur_, end_), or end_ (cur_ < end_).
  const char* find_line_end() {
    if (next_cr_ == nullptr || next_cr_ < cur_) next_cr_ = find(cur_, '\r');
    if (next_lf_ == nullptr || next_lf_ < cur_) next_lf_ = find(cur_, '\n');
    return next_cr_ < next_lf_ ? next_cr_ : next_lf_;
  }
  // The first `c` from `from` on in the buffer, or end_.
  const char* find(const char* from, char c) const {
    const void* const at = std::memchr(from, c, static_cast<std::size_t>(end_ - from));
    return at != nullptr ? static_cast<const char*>(at) : end_;
  }
  // next_line() for every case: lines across buffers, the last line.
  bool next_line_in_full(ListingLine& line);

  std::unique_ptr<OpenFile> file_;
  std::string path_;
  std::uint64_t length_ = 0;
  std::uint64_t loaded_ = 0;  // bytes read from the file into the buffer so far
  std::vector<char> buffer_;
  const char* cur_ = nullptr;
  const char* end_ = nullptr;
  // The next CR and LF at or after cur_ (end_ for none in the buffer); null
  // once the buffer is filled anew.
  const char* next_cr_ = nullptr;
  const char* next_lf_ = nullptr;
};

}  // namespace ruk
