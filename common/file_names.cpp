#include "file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace ruk {

std::string compiled_listing_name(long area) {
  return "Dir" + std::to_string(area) + "a";
}

static char fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::vector<std::string> find_all_ignoring_case(const std::string& path) {
  std::vector<std::string> found;
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string prefix = slash == std::string::npos ? "" : dir;
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return found;

  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) found.push_back(path);

  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return found;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name(e->d_name);
    if (name == base || !same_name_ignoring_case(name, base)) continue;
    found.push_back(prefix + std::string(name));
  }
  return found;
}

std::optional<std::string> find_ignoring_case(const std::string& path) {
  auto all = find_all_ignoring_case(path);
  if (all.empty()) return std::nullopt;
  return all.front();
}

}  // namespace ruk
