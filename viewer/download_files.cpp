#include "download_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiled_listing.h"
#include "file_names.h"
#include "fixed_text.h"
#include "short_name.h"

namespace ruk::viewer {

namespace {

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The entry's record as its listing holds it now; an area that can no
// longer be read lists nothing.
bool still_listed(const TaggedFile& tag) {
  std::string refusal;
  std::optional<CompiledListing> listing = CompiledListing::open_if_readable(tag.area, refusal);
  if (!listing || tag.record > listing->count()) return false;
  const FileRecord r = listing->read(tag.record);
  return !is_filler(r) && !is_continuation(r) && trim_right(view(r.filename)) == tag.name;
}

struct Found {
  std::string name;     // the name on disk that answers, or
  std::string refusal;  // why none does
};

Found find_in_directory(int dir_fd, const std::string& entry) {
  const int listing_fd = ::dup(dir_fd);
  if (listing_fd < 0) return {"", "the area's directory cannot be read"};
  std::unique_ptr<DIR, int (*)(DIR*)> d(::fdopendir(listing_fd), ::closedir);
  if (!d) {
    ::close(listing_fd);
    return {"", "the area's directory cannot be read"};
  }
  std::vector<std::string> answers;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    if (name == entry) return {std::string(name), ""};
    if (answers_to_entry(name, entry)) answers.emplace_back(name);
  }
  if (answers.empty()) return {"", "not in the area's directory"};
  if (answers.size() > 1) return {"", "more than one file in the directory answers to it"};
  return {answers.front(), ""};
}

}  // namespace

bool is_safe_file_name(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::variant<FileToSend, std::string> check_download(const BoardConfig& config,
                                                     const TaggedFile& tag) {
  const std::string who = tag.name + ": ";
  if (!is_safe_file_name(tag.name)) return who + "not a name a file can be sent by";
  const auto dir = config.file_directories.find(tag.area);
  if (dir == config.file_directories.end()) return who + "its area has no download directory";
  if (!still_listed(tag)) return who + "no longer listed in its area";
  char resolved[PATH_MAX];
  if (::realpath(dir->second.c_str(), resolved) == nullptr)
    return who + "the area's download directory is missing";
  Fd directory{::open(resolved, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (directory.fd < 0) return who + "the area's download directory cannot be opened";

  const Found found = find_in_directory(directory.fd, tag.name);
  if (!found.refusal.empty()) return who + found.refusal;
  const std::string& name = found.name;
  if (!is_safe_file_name(name)) return who + "the file's name on disk is not one it can be sent by";
  Fd file{::openat(directory.fd, name.c_str(),
                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0)
    return who + (errno == ELOOP ? "a link, which is never followed" : "cannot be opened");
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return who + "not a regular file";
  return FileToSend{tag, std::string(resolved) + "/" + name, static_cast<long long>(st.st_size)};
}

}  // namespace ruk::viewer
