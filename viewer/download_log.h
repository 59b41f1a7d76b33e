// The download log named in rukanda.ini ([door] log = FILE): for each file
// a caller asks for, a line when its transfer starts and one with the
// result (or one line with the refusal), appended (O_APPEND, so that nodes
// writing at once never mix their lines):
//
//   2026-12-25T15:36:08Z caller="Ann Caller" area=1 file="DOOM.ZIP" bytes=2048 result="started"
//   2026-12-25T15:36:11Z caller="Ann Caller" area=1 file="DOOM.ZIP" bytes=2048 result="sent"
//
// and, where the session goes without the callers' database, one line
// saying why:
//
//   2026-12-25T15:36:08Z caller="Ann Caller" database="rukanda.db" result="not used: ..."
//
// Texts are quoted; a quote, a backslash or a control byte in them is
// written as "?", and a byte that is not part of well-formed UTF-8 as
// "\xHH" (a backslash never stands for itself). The only file the door
// writes but the callers' database.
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

  /// False once the log could not be opened or a line could not be written.
  bool ok() const { return problem_.empty(); }
  /// What went wrong, for the caller (the reason only) and for the sysop
  /// (with the log's path); empty while ok().
  const std::string& reason() const { return reason_; }
  const std::string& problem() const { return problem_; }

  /// One line, written whole in one write; false (and ok() false) when it
  /// could not be written. Without a log, true.
  bool write(const std::string& caller, long area, const std::string& file, long long bytes,
             const std::string& result);

  /// The line saying why the session goes without the database at
  /// `database`; false when it could not be written.
  bool note_database(const std::string& caller, const std::string& database,
                     const std::string& why);

 private:
  void note_problem(int err, const std::string& what);

  std::string path_;
  int fd_ = -1;
  std::string reason_;
  std::string problem_;
};

/// `text` quoted as the log writes it.
std::string log_quoted(const std::string& text);

}  // namespace ruk::viewer
