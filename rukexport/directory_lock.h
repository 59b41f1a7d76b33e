// The output directory held by one run at a time: two runs from cron that
// overlap would otherwise each write the state file from what they read at
// their start, and one would forget what the other wrote.
#pragma once

#include <string>

namespace ruk::exporter {

class DirectoryLock {
 public:
  /// Takes an exclusive flock(2) on `dir` (the directory itself, opened
  /// read-only), waiting up to kLockWaitSeconds for a run that holds it;
  /// past that, failure 75 naming the directory. Let go when destroyed.
  explicit DirectoryLock(const std::string& dir);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  /// An export of a whole board takes seconds; a holder past this is stuck.
  static constexpr long kLockWaitSeconds = 60;

 private:
  int fd_ = -1;
};

}  // namespace ruk::exporter
