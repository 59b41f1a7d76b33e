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
// check) comes from outside. The destructor removes it whole. The door
// holds a lock (flock) on the directory while it lives; one that no door
// holds and that is over a minute old was left by a door that was killed,
// and making a new one removes it.
#pragma once

#include <string>
#include <vector>

#include "unique_fd.h"

namespace ruk::viewer {

/// Removes the directories of killed doors (see above) from the door's
/// temporary directory; what cannot be removed stays.
void remove_leftover_send_names();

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
  UniqueFd lock_;  // the directory, locked while it lives
  std::vector<std::string> paths_;
};

}  // namespace ruk::viewer
