#include "record_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "failure.h"

namespace ruk {

namespace {

// The write buffer: large enough that the file system takes it at a small
// cost per byte. The system's work per write call counts: a compile of a
// million lines spends a tenth less time with 1 MiB than with 256 KiB.
constexpr std::size_t kBufferBytes = 1024 * 1024;

}  // namespace

RecordWriter::RecordWriter(std::string path, std::size_t record_size)
    : path_(std::move(path)),
      record_size_(record_size),
      file_(std::make_unique<ReplacementFile>(path_)),
      capacity_(std::max<std::size_t>(1, kBufferBytes / record_size) * record_size) {
  buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
}

void RecordWriter::write_out() {
  if (!file_) fail(failure::kBadFileNameOrNumber, "write to closed " + path_, path_);
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t w = ::pwrite(file_->fd(), buffer_.get() + done, used_ - done,
                               static_cast<off_t>(written_ + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      // What reached the file stays; the rest of the buffer is dropped, so
      // that the failure is reported once.
      used_ = 0;
      fail_errno(errno, "write " + path_, path_);
    }
    done += static_cast<std::size_t>(w);
  }
  written_ += used_;
  used_ = 0;
}

void RecordWriter::close() {
  write_out();
  struct stat st;
  if (::fstat(file_->fd(), &st) != 0) fail_errno(errno, "stat " + file_->temporary(), path_);
  identity_ = identity_of(st);
  file_->commit();
  file_.reset();
  buffer_.reset();
  capacity_ = 0;  // a later append finds no room and fails in write_out()
  used_ = 0;
}

}  // namespace ruk
