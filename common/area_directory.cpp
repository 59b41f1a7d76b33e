#include "area_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

#include "file_names.h"
#include "short_name.h"

namespace ruk {

bool is_safe_file_name(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::optional<AreaDirectory> AreaDirectory::open(const std::string& directory,
                                                 std::string& refusal) {
  char resolved[PATH_MAX];
  if (::realpath(directory.c_str(), resolved) == nullptr) {
    refusal = "the area's download directory is missing";
    return std::nullopt;
  }
  const int fd = ::open(resolved, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    refusal = "the area's download directory cannot be opened";
    return std::nullopt;
  }
  AreaDirectory area(resolved, fd);
  if (!area.read_names(refusal)) return std::nullopt;
  return area;
}

AreaDirectory::AreaDirectory(AreaDirectory&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      by_folded_(std::move(other.by_folded_)),
      exact_(std::move(other.exact_)) {}

AreaDirectory& AreaDirectory::operator=(AreaDirectory&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) ::close(fd_);  // read only: nothing to lose
  path_ = std::move(other.path_);
  fd_ = std::exchange(other.fd_, -1);
  by_folded_ = std::move(other.by_folded_);
  exact_ = std::move(other.exact_);
  return *this;
}

AreaDirectory::~AreaDirectory() {
  // A directory opened for reading: closing it loses nothing.
  if (fd_ >= 0) ::close(fd_);
}

bool AreaDirectory::read_names(std::string& refusal) {
  // The listing of the directory reads from a descriptor of its own, so
  // that fd_ stays open for the files when the listing is closed.
  const int listing_fd = ::dup(fd_);
  std::unique_ptr<DIR, int (*)(DIR*)> d(listing_fd < 0 ? nullptr : ::fdopendir(listing_fd),
                                        ::closedir);
  if (!d) {
    if (listing_fd >= 0) ::close(listing_fd);
    refusal = "the area's directory cannot be read";
    return false;
  }
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    exact_.emplace(name);
    // Each of the forms it answers to (answers_to_entry()), once.
    const std::string forms[] = {folded_name(name), folded_name(listed_name(name)),
                                 folded_name(earlier_listed_name(name))};
    for (std::size_t i = 0; i < std::size(forms); ++i)
      if (std::find(forms, forms + i, forms[i]) == forms + i)
        by_folded_[forms[i]].emplace_back(name);
  }
  return true;
}

FoundName AreaDirectory::find(std::string_view entry) const {
  if (!is_safe_file_name(entry)) return {"", "not a name a file can be sent by"};
  if (exact_.count(std::string(entry)) != 0) return {std::string(entry), ""};
  const auto it = by_folded_.find(folded_name(entry));
  if (it == by_folded_.end()) return {"", "not in the area's directory"};
  if (it->second.size() > 1) return {"", "more than one file in the directory answers to it"};
  const std::string& name = it->second.front();
  if (!is_safe_file_name(name)) return {"", "the file's name on disk is not one it can be sent by"};
  return {name, ""};
}

std::optional<struct stat> AreaDirectory::look_up(std::string_view entry,
                                                  std::string& found) const {
  const FoundName answer = find(entry);
  if (!answer.refusal.empty()) return std::nullopt;
  // Only the file's status is wanted, never its bytes: a look at the name
  // in the directory, not following a link, tells what an open with
  // O_NOFOLLOW and its fstat would, and opens nothing (no device, no pipe
  // of an upload directory) at a fifth of the cost for an area of
  // thousands of files.
  struct stat st;
  if (::fstatat(fd_, answer.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  found = answer.name;
  return st;
}

}  // namespace ruk
