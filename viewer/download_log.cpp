#include "download_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "failure.h"
#include "fd_write.h"

namespace ruk::viewer {

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text)
    out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"' || c == '\\') ? '?' : c;
  return out + "\"";
}

std::string utc_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

}  // namespace

DownloadLog::DownloadLog(const std::string& path) : path_(path) {
  if (path_.empty()) return;
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
               0640);
}

DownloadLog::~DownloadLog() {
  if (fd_ >= 0) ::close(fd_);
}

void DownloadLog::write(const std::string& caller, long area, const std::string& file,
                        long long bytes, const std::string& result) {
  if (fd_ < 0) return;
  const std::string line = utc_now() + " caller=" + quoted(caller) +
                           " area=" + std::to_string(area) + " file=" + quoted(file) +
                           " bytes=" + std::to_string(bytes) + " result=" + quoted(result) + "\n";
  if (!write_all(fd_, line)) fail_errno(errno, "write the download log " + path_, path_);
}

bool DownloadLog::note_database(const std::string& caller, const std::string& database,
                                const std::string& why) {
  if (fd_ < 0) return false;
  const std::string line = utc_now() + " caller=" + quoted(caller) +
                           " database=" + quoted(database) +
                           " result=" + quoted("not used: " + why) + "\n";
  return write_all(fd_, line);
}

}  // namespace ruk::viewer
