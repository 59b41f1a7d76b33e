#include "listing_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "failure.h"
#include "file_names.h"
#include "regular_file.h"

namespace ruk {

namespace {

// Bit i set when p[i] is a CR or an LF, for i in 0..63. The 64 bytes are
// eight rows of eight: each compare puts the bit of its row (1, 2, 4 ...
// 128) into its byte, a loop the compiler vectorises, and the rows ORed
// together give a word whose byte j holds bit k for byte 8 k + j, which a
// transposition of that 8 x 8 matrix of bits turns into bit 8 k + j. So a
// block costs vector compares, seven ORs and three exchange steps, not a
// multiplication per row.
std::uint64_t line_end_bits(const char* p) {
  static constexpr std::array<unsigned char, 64> kRows = [] {
    std::array<unsigned char, 64> rows{};
    for (std::size_t i = 0; i < 64; ++i) rows[i] = static_cast<unsigned char>(1u << (i / 8));
    return rows;
  }();
  unsigned char hit[64];
  for (std::size_t i = 0; i < 64; ++i) {
    const unsigned char end = (p[i] == '\r') | (p[i] == '\n');
    hit[i] = static_cast<unsigned char>(-end) & kRows[i];
  }
  std::uint64_t x = 0;
  for (std::size_t row = 0; row < 8; ++row) {
    std::uint64_t eight;
    std::memcpy(&eight, hit + 8 * row, 8);
    x |= eight;
  }
  // Byte j of the rows in bits 8 j to 8 j + 7, whatever the byte order.
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int j = 0; j < 8; ++j) swapped |= ((x >> (8 * j)) & 0xFF) << (56 - 8 * j);
    x = swapped;
  }
  // Bit 8 j + k to bit 8 k + j: swaps of bit pairs, of 2 x 2 and of 4 x 4
  // blocks across the diagonal.
  std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
  x ^= t ^ (t << 28);
  return x;
}

constexpr std::size_t kBufferAlignment = 64;

// `bytes` bytes aligned to kBufferAlignment, all zero (so that no byte a
// block scan reads is undefined).
char* allocate_buffer(std::size_t bytes) {
  const std::size_t rounded = (bytes + kBufferAlignment - 1) / kBufferAlignment * kBufferAlignment;
  void* p = std::aligned_alloc(kBufferAlignment, rounded);
  if (p == nullptr) throw std::bad_alloc();
  std::memset(p, 0, rounded);
  return static_cast<char*>(p);
}

}  // namespace

void ListingReader::FreeBuffer::operator()(char* p) const {
  std::free(p);
}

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
    : fd_(fd),
      path_(std::move(path)),
      length_(length),
      buffer_(allocate_buffer(buffer_bytes + kSlackBytes)),
      buffer_bytes_(buffer_bytes),
      ends_((buffer_bytes + kBlockBytes - 1) / kBlockBytes) {}

ListingReader::~ListingReader() {
  ahead_.reset();
  // Read-only: closing cannot lose data, so its result has nothing to tell.
  if (fd_ >= 0) ::close(fd_);
}

ListingReader::ListingReader(ListingReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      length_(other.length_),
      loaded_(other.loaded_),
      buffer_(std::move(other.buffer_)),
      buffer_bytes_(other.buffer_bytes_),
      cur_(std::exchange(other.cur_, nullptr)),
      end_(std::exchange(other.end_, nullptr)),
      ends_(std::move(other.ends_)),
      words_(std::exchange(other.words_, 0)),
      ahead_(std::move(other.ahead_)) {}

void ListingReader::read_block(int fd, std::uint64_t offset, std::size_t want, Block& block) {
  ssize_t got;
  do {
    got = ::pread(fd, block.bytes.get(), want, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  block.got = got;
  block.error = got < 0 ? errno : 0;
  if (got <= 0) return;
  // The last block reads on into the slack; its bits past the bytes read
  // are cleared.
  const auto bytes = static_cast<std::size_t>(got);
  block.words = (bytes + kBlockBytes - 1) / kBlockBytes;
  for (std::size_t w = 0; w < block.words; ++w)
    block.ends[w] = line_end_bits(block.bytes.get() + w * kBlockBytes);
  if (const std::size_t tail = bytes % kBlockBytes; tail != 0)
    block.ends[block.words - 1] &= (std::uint64_t{1} << tail) - 1;
}

bool ListingReader::fill() {
  if (loaded_ >= length_) return false;
  const auto want_at = [&](std::uint64_t offset) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(buffer_bytes_, length_ - offset));
  };
  Block block;
  block.bytes = std::move(buffer_);
  block.ends = std::move(ends_);
  if (ahead_ && ahead_->busy) {
    // The block read ahead becomes current; the old one is read into next.
    ahead_->task.finish();
    ahead_->busy = false;
    std::swap(block, ahead_->block);
  } else {
    read_block(fd_, loaded_, want_at(loaded_), block);
  }
  buffer_ = std::move(block.bytes);
  ends_ = std::move(block.ends);
  words_ = block.words;
  if (block.got < 0) fail_errno(block.error, "read " + path_, path_);
  if (block.got == 0) {
    // The file became shorter than it was: the listing ends here.
    length_ = loaded_;
    return false;
  }
  loaded_ += static_cast<std::uint64_t>(block.got);
  cur_ = buffer_.get();
  end_ = cur_ + block.got;
  if (loaded_ < length_ && buffer_bytes_ >= kReadAheadBytes) {
    if (!ahead_) {
      ahead_ = std::make_unique<ReadAhead>();
      ahead_->block.bytes.reset(allocate_buffer(buffer_bytes_ + kSlackBytes));
      ahead_->block.ends.resize(ends_.size());
    }
    ahead_->busy = true;
    ahead_->task.start([fd = fd_, offset = loaded_, want = want_at(loaded_), a = ahead_.get()] {
      read_block(fd, offset, want, a->block);
    });
  }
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
