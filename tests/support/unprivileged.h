// Programs run as a user without privileges, for what such a user meets: a
// file without read permission stops a caller's door, never root. As root
// (CI), the program is started through setpriv as the user and group
// "nobody" (65534); as any other user, as that user.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ruk::testing {

inline constexpr const char* kSetpriv = "/usr/bin/setpriv";

/// `argv` (argv[0] a full path) as it starts without privileges.
inline std::vector<std::string> unprivileged(std::vector<std::string> argv) {
  if (::geteuid() != 0) return argv;
  argv.insert(argv.begin(), {kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  return argv;
}

/// The test's directory opened to every user (mkdtemp makes it the
/// owner's only), for a program run unprivileged to work in it.
inline void open_to_everyone(const std::filesystem::path& dir) {
  std::filesystem::permissions(
      dir,
      std::filesystem::perms::others_read | std::filesystem::perms::others_exec |
          std::filesystem::perms::group_read | std::filesystem::perms::group_exec,
      std::filesystem::perm_options::add);
}

}  // namespace ruk::testing
