// The download log named in rukanda.ini ([door] log = FILE): one line per
// file a caller asked for, appended (O_APPEND, so that nodes writing at
// once never mix their lines):
//
//   2026-12-25T15:36:08Z caller="Ann Caller" area=1 file="DOOM.ZIP" bytes=2048 result=sent
//
// and, where the session goes without the callers' database, one line
// saying why:
//
//   2026-12-25T15:36:08Z caller="Ann Caller" database="rukanda.db" result="not used: ..."
//
// Texts are quoted; a quote, a backslash or a control byte in them is
// written as "?". The only file the door writes but the callers' database.
#pragma once

#include <string>

namespace ruk::viewer {

class DownloadLog {
 public:
  /// Opens `path` for appending, created (mode 0640) when missing; an
  /// empty path is no log. A log that cannot be opened leaves ok() false.
  explicit DownloadLog(const std::string& path);
  ~DownloadLog();
  DownloadLog(const DownloadLog&) = delete;
  DownloadLog& operator=(const DownloadLog&) = delete;

  bool ok() const { return path_.empty() || fd_ >= 0; }

  /// One line, written whole in one write; a failed write is a Failure.
  void write(const std::string& caller, long area, const std::string& file, long long bytes,
             const std::string& result);

  /// The line saying why the session goes without the database at
  /// `database`; false when it could not be written.
  bool note_database(const std::string& caller, const std::string& database,
                     const std::string& why);

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace ruk::viewer
