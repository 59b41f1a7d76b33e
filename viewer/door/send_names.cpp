#include "send_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "failure.h"

namespace ruk::viewer {

namespace {

// The door's temporary directory: TMPDIR when it names an absolute one (a
// relative one would be taken from the data directory), else /tmp.
std::string temporary_directory() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && tmp[0] == '/') return tmp;
  return "/tmp";
}

}  // namespace

SendNames::SendNames(const std::vector<std::string>& names) {
  std::string pattern = temporary_directory() + "/ruk-send-XXXXXX";
  // mkdtemp makes it with mode 0700, under a name nobody else has.
  if (::mkdtemp(pattern.data()) == nullptr)
    fail_errno(errno, "make a directory in " + temporary_directory(), temporary_directory());
  directory_ = pattern;
  try {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string folder = directory_ + "/" + std::to_string(i);
      if (::mkdir(folder.c_str(), 0700) != 0) fail_errno(errno, "make " + folder, folder);
      const std::string path = folder + "/" + names[i];
      const std::string target = "/proc/self/fd/" + std::to_string(kFirstFd + i);
      if (::symlink(target.c_str(), path.c_str()) != 0) fail_errno(errno, "make " + path, path);
      paths_.push_back(path);
    }
  } catch (...) {
    remove();
    throw;
  }
}

SendNames::~SendNames() {
  remove();
}

void SendNames::remove() noexcept {
  // Only what was made here: each link, its folder, the directory.
  for (std::size_t i = 0; i < paths_.size(); ++i) (void)::unlink(paths_[i].c_str());
  for (std::size_t i = 0;; ++i) {
    const std::string folder = directory_ + "/" + std::to_string(i);
    if (::rmdir(folder.c_str()) != 0) break;
  }
  if (!directory_.empty()) (void)::rmdir(directory_.c_str());
  paths_.clear();
  directory_.clear();
}

}  // namespace ruk::viewer
