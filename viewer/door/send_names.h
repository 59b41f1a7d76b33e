// The names sz is given for the files it sends.
//
// sz opens files by name only. The names it gets lie in a private
// directory the door makes for the batch (mode 0700, under the door's own
// temporary directory: TMPDIR when it is absolute, else /tmp; never in an
// area's directory): file i is "i/NAME", a symbolic link to
// /proc/self/fd/(kFirstFd + i). sz has the descriptor the door checked at
// kFirstFd + i, so the name leads it to that very open file, whatever has
// become of the area's directory since the check, and sz sends it under
// NAME, its last component. Nobody but the door's own user can change the
// directory, and nothing in it but NAME (a name on disk that passed the
// check) comes from outside. The destructor removes it whole.
#pragma once

#include <string>
#include <vector>

namespace ruk::viewer {

class SendNames {
 public:
  /// The descriptor number the first file has in sz.
  static constexpr int kFirstFd = 3;

  /// The directory for files named `names` (names on disk, each without
  /// "/"); a Failure when it cannot be made.
  explicit SendNames(const std::vector<std::string>& names);
  ~SendNames();
  SendNames(const SendNames&) = delete;
  SendNames& operator=(const SendNames&) = delete;

  /// The absolute path of each file's name, in the order given.
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  void remove() noexcept;

  std::string directory_;
  std::vector<std::string> paths_;
};

}  // namespace ruk::viewer
