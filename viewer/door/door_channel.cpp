#include "door_channel.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace ruk::viewer {

namespace {

// What one write after a poll can hand a pipe or terminal without making
// it wait: no more than a pipe takes whole.
constexpr std::size_t kPolledWriteMost = 512;

// True when `fd` is ready for `events` now.
bool ready(int fd, short events) {
  pollfd p{fd, events, 0};
  int r;
  do {
    r = ::poll(&p, 1, 0);
  } while (r < 0 && errno == EINTR);
  return r > 0;
}

}  // namespace

DoorChannel::DoorChannel(int fd, bool for_writing) : fd_(fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;  // the first call reports it
  if (S_ISSOCK(st.st_mode)) {
    kind_ = Kind::kSocket;
    return;
  }
  if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) return;
  pipe_ = S_ISFIFO(st.st_mode);
  // A pipe or a terminal opened again through the process's own link to
  // it: the same pipe or terminal, a new description whose flags are the
  // door's alone.
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const int flags = (for_writing ? O_WRONLY : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  do {
    own_fd_ = ::open(path.c_str(), flags);
  } while (own_fd_ < 0 && errno == EINTR);
  struct stat own {};
  if (own_fd_ >= 0 &&
      (::fstat(own_fd_, &own) != 0 || own.st_dev != st.st_dev || own.st_ino != st.st_ino)) {
    (void)::close(own_fd_);  // not the same object after all; nothing written
    own_fd_ = -1;
  }
  if (own_fd_ >= 0) kind_ = Kind::kOwnCopy;
}

DoorChannel::~DoorChannel() {
  if (own_fd_ >= 0) (void)::close(own_fd_);  // the inherited one stays open
}

ssize_t DoorChannel::read_some(char* buffer, std::size_t size) {
  switch (kind_) {
    case Kind::kSocket:
      return ::recv(fd_, buffer, size, MSG_DONTWAIT);
    case Kind::kOwnCopy:
      return ::read(own_fd_, buffer, size);
    case Kind::kPolled:
      break;
  }
  if (!ready(fd_, POLLIN)) {
    errno = EAGAIN;
    return -1;
  }
  return ::read(fd_, buffer, size);
}

ssize_t DoorChannel::write_some(const char* bytes, std::size_t size) {
  switch (kind_) {
    case Kind::kSocket:
      return ::send(fd_, bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    case Kind::kOwnCopy:
      return ::write(own_fd_, bytes, size);
    case Kind::kPolled:
      break;
  }
  if (!ready(fd_, POLLOUT)) {
    errno = EAGAIN;
    return -1;
  }
  return ::write(fd_, bytes, std::min(size, kPolledWriteMost));
}

}  // namespace ruk::viewer

namespace ruk::viewer {

long DoorChannel::queued() const {
  int n = 0;
  switch (kind_) {
    case Kind::kSocket:
      return ::ioctl(fd_, SIOCOUTQ, &n) == 0 ? n : -1;
    case Kind::kOwnCopy:
      // A pipe counts what waits in it from either end; a terminal its
      // output not yet sent.
      return ::ioctl(own_fd_, pipe_ ? FIONREAD : TIOCOUTQ, &n) == 0 ? n : -1;
    case Kind::kPolled:
      break;
  }
  return -1;
}

int DoorChannel::crash_write_fd() const {
  switch (kind_) {
    case Kind::kSocket:
      return fd_;
    case Kind::kOwnCopy:
      return own_fd_;
    case Kind::kPolled:
      break;
  }
  return -1;
}

}  // namespace ruk::viewer
