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
#include "regular_file.h"

namespace ruk {

ListingReader ListingReader::open_listing(const std::string& name, std::size_t buffer_bytes) {
  const auto found = find_ignoring_case(name);
  if (!found) fail(failure::kFileNotFound, "listing " + name + " not found", name);
  // A pipe, device or socket is refused unopened: it would block the open
  // or the reads, or read as an endless or empty listing.
  struct stat st;
  const int fd = open_regular(*found, O_RDONLY, st);
  const auto length = static_cast<std::uint64_t>(st.st_size);
  return ListingReader(fd, length, std::max<std::size_t>(1, buffer_bytes), *found);
}

ListingReader::ListingReader(int fd, std::uint64_t length, std::size_t buffer_bytes,
                             std::string path)
    : file_(std::make_unique<OpenFile>()),
      path_(std::move(path)),
      length_(length),
      buffer_(buffer_bytes) {
  file_->fd = fd;
}

ListingReader::OpenFile::~OpenFile() {
  // Read-only: closing cannot lose data, so its result has nothing to tell.
  if (fd >= 0) ::close(fd);
}

bool ListingReader::fill() {
  if (loaded_ >= length_) return false;
  const auto want =
      static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), length_ - loaded_));
  ssize_t got;
  do {
    got = ::pread(file_->fd, buffer_.data(), want, static_cast<off_t>(loaded_));
  } while (got < 0 && errno == EINTR);
  if (got < 0) fail_errno(errno, "read " + path_, path_);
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

bool ListingReader::next_line_in_full(ListingLine& line) {
  line.text_ = std::string_view(line.copy_.data(), 0);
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
    if (stop == end_) continue;
    const char ended_by = *cur_++;
    if (ended_by == '\r') {
      // Looking for the LF may refill the buffer under the line's text.
      if (cur_ == end_ && !copied) keep(line.text_.data(), line.text_.size());
      if (!at_end() && *cur_ == '\n') ++cur_;
    }
    break;
  }
  if (copied) line.text_ = std::string_view(line.copy_.data(), kept);
  return true;
}

void ListingReader::rewind() {
  loaded_ = 0;
  cur_ = end_ = nullptr;
  next_cr_ = next_lf_ = nullptr;
}

}  // namespace ruk
