#include "listing_reader.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "failure.h"
#include "file_names.h"

namespace ruk {

namespace {

// The bytes one word of line ends covers.
constexpr std::size_t kWordBytes = 64;

// Bit i set when p[i] is a CR or an LF, for i in 0..63.
std::uint64_t line_end_bits(const char* p) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  std::uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
    bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * i);
  }
  return bits;
#else
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 64; ++i)
    if (p[i] == '\r' || p[i] == '\n') bits |= std::uint64_t{1} << i;
  return bits;
#endif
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

// Reads up to `want` bytes at `offset` into `bytes` and marks their line
// ends in `ends`; the number of bytes read (0 at the end of the file), or -1
// with the error in `error`.
ssize_t read_and_mark(int fd, char* bytes, std::size_t want, std::uint64_t offset,
                      std::uint64_t* ends, int& error) {
  ssize_t got;
  do {
    got = ::pread(fd, bytes, want, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    error = errno;
    return -1;
  }
  // The last block reads on into the slack; its bits past the bytes read
  // are cleared.
  const auto n = static_cast<std::size_t>(got);
  const std::size_t words = (n + kWordBytes - 1) / kWordBytes;
  for (std::size_t w = 0; w < words; ++w) ends[w] = line_end_bits(bytes + w * kWordBytes);
  if (const std::size_t tail = n % kWordBytes; tail != 0)
    ends[words - 1] &= (std::uint64_t{1} << tail) - 1;
  return got;
}

}  // namespace

void ListingReader::FreeBytes::operator()(char* p) const {
  std::free(p);
}

// One read at a time, on a thread of its own: start() hands it a buffer,
// wait() waits until it is read and marked and tells the result. The buffer
// is the caller's, untouched by the caller in between.
class ListingReader::ReadAhead {
 public:
  ReadAhead() {
    // Every signal blocked on the thread: handlers run on the program's own
    // thread, and the reads here are never interrupted.
    sigset_t all, previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
      thread_ = std::thread([this] { run(); });
    } catch (...) {
      ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
      throw;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  ~ReadAhead() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  void start(int fd, char* bytes, std::size_t want, std::uint64_t offset, std::uint64_t* ends) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = {fd, bytes, want, offset, ends};
      busy_ = true;
    }
    changed_.notify_all();
  }

  // As read_and_mark().
  ssize_t wait(int& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    error = error_;
    return got_;
  }

 private:
  struct Job {
    int fd = -1;
    char* bytes = nullptr;
    std::size_t want = 0;
    std::uint64_t offset = 0;
    std::uint64_t* ends = nullptr;
  };

  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return busy_ || quit_; });
      if (!busy_) return;  // quit with nothing left to read
      const Job job = job_;
      lock.unlock();
      int error = 0;
      const ssize_t got = read_and_mark(job.fd, job.bytes, job.want, job.offset, job.ends, error);
      lock.lock();
      got_ = got;
      error_ = error;
      busy_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  Job job_;
  bool busy_ = false;
  bool quit_ = false;
  ssize_t got_ = 0;
  int error_ = 0;
  std::thread thread_;  // last: started once the rest is there
};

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
    : fd_(fd), path_(std::move(path)), length_(length), buffer_bytes_(buffer_bytes) {
  static_assert(kBlockBytes == kWordBytes);
  buffers_[0].bytes.reset(allocate_buffer(buffer_bytes + kSlackBytes));
  buffers_[0].ends.resize((buffer_bytes + kBlockBytes - 1) / kBlockBytes);
}

ListingReader::~ListingReader() {
  ahead_.reset();  // a read in flight ends before its file and buffer go
  // Read-only: closing cannot lose data, so its result has nothing to tell.
  if (fd_ >= 0) ::close(fd_);
}

ListingReader::ListingReader(ListingReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      length_(other.length_),
      loaded_(other.loaded_),
      buffer_bytes_(other.buffer_bytes_),
      buffers_{std::move(other.buffers_[0]), std::move(other.buffers_[1])},
      parsed_(other.parsed_),
      base_(std::exchange(other.base_, nullptr)),
      ends_(std::exchange(other.ends_, nullptr)),
      words_(std::exchange(other.words_, 0)),
      cur_(std::exchange(other.cur_, nullptr)),
      end_(std::exchange(other.end_, nullptr)),
      ahead_(std::move(other.ahead_)),
      reading_ahead_(std::exchange(other.reading_ahead_, false)),
      no_read_ahead_(other.no_read_ahead_) {}

bool ListingReader::fill() {
  if (loaded_ >= length_) return false;
  int error = 0;
  ssize_t got;
  if (reading_ahead_) {
    got = ahead_->wait(error);
    reading_ahead_ = false;
    parsed_ = 1 - parsed_;
  } else {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer_bytes_, length_ - loaded_));
    Buffer& b = buffers_[parsed_];
    got = read_and_mark(fd_, b.bytes.get(), want, loaded_, b.ends.data(), error);
  }
  if (got < 0) fail_errno(error, "read " + path_);
  if (got == 0) {
    // The file became shorter than it was: the listing ends here.
    length_ = loaded_;
    return false;
  }
  loaded_ += static_cast<std::uint64_t>(got);
  const Buffer& b = buffers_[parsed_];
  base_ = cur_ = b.bytes.get();
  end_ = cur_ + got;
  ends_ = b.ends.data();
  words_ = (static_cast<std::size_t>(got) + kBlockBytes - 1) / kBlockBytes;
  if (loaded_ < length_) read_ahead();
  return true;
}

void ListingReader::read_ahead() {
  if (!ahead_ && !no_read_ahead_) {
    try {
      ahead_ = std::make_unique<ReadAhead>();
    } catch (const std::system_error&) {
      no_read_ahead_ = true;
    }
  }
  if (!ahead_) return;
  Buffer& next = buffers_[1 - parsed_];
  if (!next.bytes) {
    next.bytes.reset(allocate_buffer(buffer_bytes_ + kSlackBytes));
    next.ends.resize(buffers_[parsed_].ends.size());
  }
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(buffer_bytes_, length_ - loaded_));
  ahead_->start(fd_, next.bytes.get(), want, loaded_, next.ends.data());
  reading_ahead_ = true;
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
