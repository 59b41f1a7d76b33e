#include "file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "atomic_file.h"

namespace ruk {

std::string compiled_listing_name(long area) {
  return "Dir" + std::to_string(area) + "a";
}

static char fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string folded_name(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = fold(c);
  return out;
}

static std::string folded(std::string_view name) {
  return folded_name(name);
}

// True for a name that folds to "DIR" + digits + "A" or to the area list's.
static bool is_data_file_name(std::string_view name) {
  if (same_name_ignoring_case(name, kAreaListName)) return true;
  // Five characters are the least that leave a digit, as in "Dir5a"; all_of alone would accept an
  // empty run.
  if (name.size() < 5 || !same_name_ignoring_case(name.substr(0, 3), "DIR") ||
      fold(name.back()) != 'A')
    return false;
  const std::string_view digits = name.substr(3, name.size() - 4);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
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
  // The slash stays on, so "/Dir5a" is looked up in "/" and "data/Dir5a" gives results that start
  // with "data/".
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string prefix = slash == std::string::npos ? "" : dir;
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return found;

  struct stat st;
  // lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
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
  // The spelling as typed wins, and needs no pass over the directory: a
  // reader of every area of a large board would otherwise read the whole
  // directory once per area.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return path;
  auto all = find_all_ignoring_case(path);
  if (all.empty()) return std::nullopt;
  return all.front();
}

}  // namespace ruk

namespace ruk {

DataFileNames::DataFileNames() {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir("."), ::closedir);
  // An unreadable directory has no other spellings to offer; creating the
  // files in it reports what is wrong with it.
  if (!d) return;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name(e->d_name);
    if (is_temporary_name(name)) {
      remove_if_stale(std::string(name));
      continue;
    }
    if (!is_data_file_name(name)) continue;
    const std::string key = folded(name);
    const bool as_compilers_spell =
        same_name_ignoring_case(name, kAreaListName)
            ? name == kAreaListName
            : name == "Dir" + std::string(name.substr(3, name.size() - 4)) + "a";
    // A name in the compilers' own spelling is left out because place_of looks for that one on
    // disk itself.
    if (!as_compilers_spell) others_[key].emplace_back(name);
  }
  // The directory's order is no order: the same files give the same choice.
  for (auto& [key, names] : others_) std::sort(names.begin(), names.end());
}

std::string DataFileNames::place_of(const std::string& name,
                                    std::vector<std::string>& others) const {
  others.clear();
  const auto it = others_.find(folded(name));
  if (it != others_.end()) others = it->second;
  struct stat st;
  // With only DIR5A and dir5a present, "Dir5a" yields "DIR5A", as capitals sort first, and leaves
  // "dir5a" in others. The index itself stays unchanged.
  if (::lstat(name.c_str(), &st) == 0 || others.empty()) return name;
  std::string first = others.front();
  others.erase(others.begin());
  return first;
}

void DataFileNames::replaced(const std::string& name, const std::string& kept) {
  const std::string key = folded(name);
  // The exact spelling needs no entry; a different kept spelling becomes the only one listed.
  if (kept == name)
    others_.erase(key);
  else
    others_[key] = {kept};
}

}  // namespace ruk
