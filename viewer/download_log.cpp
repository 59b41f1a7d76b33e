/*
 * Appends one line of text per event to a log file kept open for the object's life. Both writers
 * build the line in full from the time, the quoted texts and any numbers, then hand it over in a
 * single write_all() call. A negative fd_ means either no log or a failed open, and path_ tells
 * the two apart.
 */
#include "download_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "fd_write.h"
#include "utf8.h"

namespace ruk::viewer {

namespace {

std::string utc_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  // The time takes 20 characters and a terminating null, so 32 bytes are enough for a four-digit
  // year.
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

// The high four bits pick the first digit and the low four the second: 0xE9 gives kHex[14] and
// kHex[9], written \xE9.
void append_escaped_byte(std::string& out, unsigned char b) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 0x0F];
}

}  // namespace

std::string log_quoted(const std::string& text) {
  std::string out = "\"";
  const std::string_view rest_of_all = text;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // Backslashes are replaced before the UTF-8 test, so a \x in a quoted text can only come from
    // append_escaped_byte().
    if (b < 0x20 || b == 0x7F || b == '"' || b == '\\') {
      out += '?';
      ++i;
      continue;
    }
    const std::size_t n = utf8_char_length(rest_of_all.substr(i));
    if (n == 0) {
      append_escaped_byte(out, b);
      ++i;
      continue;
    }
    out.append(text, i, n);
    i += n;
  }
  return out + "\"";
}

DownloadLog::DownloadLog(const std::string& path) : path_(path) {
  if (path_.empty()) return;
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
               0640);
  if (fd_ < 0) note_problem(errno, "open");
}

DownloadLog::~DownloadLog() {
  if (fd_ >= 0) ::close(fd_);
}

void DownloadLog::note_problem(int err, const std::string& what) {
  reason_ = std::strerror(err);
  problem_ = "the download log " + path_ + ": cannot " + what + " it: " + reason_;
}

bool DownloadLog::write(const std::string& caller, long area, const std::string& file,
                        long long bytes, const std::string& result) {
  // Tested before fd_, which is -1 here too: having no log counts as success, a log that failed to
  // open does not.
  if (path_.empty()) return true;
  if (fd_ < 0) return false;
  const std::string line = utc_now() + " caller=" + log_quoted(caller) +
                           " area=" + std::to_string(area) + " file=" + log_quoted(file) +
                           " bytes=" + std::to_string(bytes) + " result=" + log_quoted(result) +
                           "\n";
  if (write_all(fd_, line)) return true;
  note_problem(errno, "write");
  return false;
}

bool DownloadLog::note_database(const std::string& caller, const std::string& database,
                                const std::string& why) {
  // Unlike write(), this gives false without a log as well.
  if (fd_ < 0) return false;
  const std::string line = utc_now() + " caller=" + log_quoted(caller) +
                           " database=" + log_quoted(database) +
                           " result=" + log_quoted("not used: " + why) + "\n";
  return write_all(fd_, line);
}

}  // namespace ruk::viewer
