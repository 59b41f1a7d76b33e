#include "listing_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "failure.h"
#include "file_names.h"

namespace ruk {

ListingReader ListingReader::open_listing(const std::string& name, std::size_t buffer_bytes) {
  const auto found = find_ignoring_case(name);
  if (!found) fail(failure::kFileNotFound, "listing " + name + " not found");
  const int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail_errno(errno, "open " + *found);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    fail_errno(err, "stat " + *found);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    fail(failure::kPathFileAccessError, *found + " is a directory");
  }
  // A device or pipe has no length; it is read as an empty listing rather
  // than blocking on it.
  const std::uint64_t length = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  return ListingReader(fd, length, std::max<std::size_t>(1, buffer_bytes), *found);
}

ListingReader::ListingReader(int fd, std::uint64_t length, std::size_t buffer_bytes,
                             std::string path)
    : fd_(fd), path_(std::move(path)), length_(length), buffer_(buffer_bytes) {}

ListingReader::~ListingReader() {
  // Read-only: closing cannot lose data, so its result has nothing to tell.
  if (fd_ >= 0) ::close(fd_);
}

ListingReader::ListingReader(ListingReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      length_(other.length_),
      position_(other.position_),
      loaded_(other.loaded_),
      buffer_(std::move(other.buffer_)),
      cur_(std::exchange(other.cur_, nullptr)),
      end_(std::exchange(other.end_, nullptr)),
      next_cr_(std::exchange(other.next_cr_, nullptr)),
      next_lf_(std::exchange(other.next_lf_, nullptr)) {}

bool ListingReader::fill() {
  if (loaded_ >= length_) return false;
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), length_ - loaded_));
  ssize_t got;
  do {
    got = ::pread(fd_, buffer_.data(), want, static_cast<off_t>(loaded_));
  } while (got < 0 && errno == EINTR);
  if (got < 0) fail_errno(errno, "read " + path_);
  if (got == 0) {
    // The file became shorter than it was: the listing ends here.
    length_ = loaded_;
    return false;
  }
  loaded_ += static_cast<std::uint64_t>(got);
  cur_ = buffer_.data();
  end_ = cur_ + got;
  next_cr_ = next_lf_ = nullptr;
  return true;
}

bool ListingReader::at_end() {
  return cur_ == end_ && !fill();
}

const char* ListingReader::find_line_end() {
  // Each search runs once over a stretch of the buffer and is remembered
  // until the read position passes it, so a buffer is searched for CR and
  // for LF only once in all.
  const auto n = static_cast<std::size_t>(end_ - cur_);
  if (next_cr_ == nullptr || next_cr_ < cur_) {
    const void* p = std::memchr(cur_, '\r', n);
    next_cr_ = p ? static_cast<const char*>(p) : end_;
  }
  if (next_lf_ == nullptr || next_lf_ < cur_) {
    const void* p = std::memchr(cur_, '\n', n);
    next_lf_ = p ? static_cast<const char*>(p) : end_;
  }
  return std::min(next_cr_, next_lf_);
}

bool ListingReader::next_line(ListingLine& line) {
  line.text_ = {};
  if (at_end()) return false;
  // Most lines lie within one buffer and are handed out where they stand; a
  // line that runs on into the next buffer is collected in the line's copy.
  bool copied = false;
  std::size_t kept = 0;
  auto keep = [&](const char* from, std::size_t n) {
    const std::size_t k = std::min(n, ListingLine::kKeptBytes - kept);
    if (k > 0) std::memcpy(line.copy_.data() + kept, from, k);
    kept += k;
    copied = true;
  };
  for (;;) {
    if (cur_ == end_ && !fill()) break;  // the end of the file ends the line
    const char* stop = find_line_end();
    const auto n = static_cast<std::size_t>(stop - cur_);
    if (copied || stop == end_)
      keep(cur_, n);
    else
      line.text_ = std::string_view(cur_, std::min(n, ListingLine::kKeptBytes));
    cur_ = stop;
    position_ += n;
    if (stop == end_) continue;
    const char ended_by = *cur_++;
    ++position_;
    if (ended_by == '\r') {
      // Looking for the LF may refill the buffer under the line's text.
      if (cur_ == end_ && !copied) keep(line.text_.data(), line.text_.size());
      if (!at_end() && *cur_ == '\n') {
        ++cur_;
        ++position_;
      }
    }
    break;
  }
  if (copied) line.text_ = std::string_view(line.copy_.data(), kept);
  return true;
}

void ListingReader::skip_lines(long count) {
  ListingLine ignored;
  if (count < 0) {
    while (next_line(ignored)) {
    }
    return;
  }
  for (long i = 0; i < count && next_line(ignored); ++i) {
  }
}

}  // namespace ruk
