#include "dropfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "file_names.h"

namespace ruk::viewer {

namespace {

// A dropfile is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxSize = 64 * 1024;

// The views point into `text`. A line break at the very end adds no empty line: "a\r\nb\n" gives
// "a" and "b", and empty text gives no lines. Blank lines in between are kept, since the parsers
// find fields by line number.
std::vector<std::string_view> split_lines(std::string_view text) {
  if (const std::size_t eof = text.find('\x1a'); eof != std::string_view::npos) {
    text = text.substr(0, eof);
  }
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    // With no LF left, `lf` is npos and substr() takes the whole rest, so a last line without a
    // break still counts.
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view last_component(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool starts_with_ignoring_case(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && same_name_ignoring_case(s.substr(0, prefix.size()), prefix);
}

// The number a baud line starts with ("38400", "2400 BAUD,N,8,1"); 0 for
// none or one past any line speed.
long leading_number(std::string_view line) {
  line = trimmed(line);
  long n = 0;
  for (const char c : line) {
    if (c < '0' || c > '9') break;
    // Testing after each digit keeps `n` from overflowing: it is at most 1000000009 when the test
    // sends it back as 0. "2400 BAUD,N,8,1" stops at the blank with 2400.
    n = n * 10 + (c - '0');
    if (n > 100000000) return 0;
  }
  return n;
}

// The lines of one dropfile, with messages that name it.
// Past any daily limit or count a BBS keeps (K, files).
constexpr long kMaxCount = 2'000'000'000;

class Lines {
 public:
  Lines(std::string_view name, std::string_view text) : name_(name), lines_(split_lines(text)) {}

  std::size_t count() const { return lines_.size(); }

  // Line n (1-based), which must be there.
  std::string_view text(int n, std::string_view what) const {
    if (static_cast<std::size_t>(n) > lines_.size()) {
      fail(n, what, "missing (the file has " + std::to_string(lines_.size()) + " lines)");
    }
    return lines_[static_cast<std::size_t>(n - 1)];
  }

  // Line n, or "" when the file is shorter.
  std::string_view optional(int n) const {
    // For fields the door can do without: a missing baud line reads as "", which leading_number()
    // turns into 0.
    return static_cast<std::size_t>(n) <= lines_.size() ? lines_[static_cast<std::size_t>(n - 1)]
                                                        : std::string_view();
  }

  // Line n as a whole number from `low` to `high`.
  long number(int n, std::string_view what, long low, long high) const {
    const std::string_view s = trimmed(text(n, what));
    long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) {
      std::string message = "\"";
      message.append(s).append("\" is not a whole number");
      fail(n, what, message);
    }
    if (value < low || value > high) {
      fail(n, what,
           std::to_string(value) + " is out of range (" + std::to_string(low) + " to " +
               std::to_string(high) + ")");
    }
    return value;
  }

  // Line n as a count from 0 when it is there and not blank; a text that
  // is no count is an error, so that a limit is never lost unseen.
  std::optional<long> optional_count(int n, std::string_view what) const {
    if (trimmed(optional(n)).empty()) return std::nullopt;
    return number(n, what, 0, kMaxCount);
  }

  // Line n as a date where it is there and gives one.
  std::optional<CalendarDate> optional_date(int n) const {
    return parse_calendar_date(optional(n));
  }

  [[noreturn]] void fail(int n, std::string_view what, const std::string& why) const {
    throw DropfileError(std::string(name_) + ": line " + std::to_string(n) + " (" +
                        std::string(what) + "): " + why);
  }

 private:
  std::string_view name_;
  std::vector<std::string_view> lines_;
};

constexpr long kMaxMinutes = 24 * 60 * 366;  // a year is plenty

Dropfile parse_door32(const Lines& lines) {
  Dropfile d;
  d.kind = DropfileKind::kDoor32;
  const int comm_type = lines.number(1, "comm type", 0, 2);
  const int handle = lines.number(2, "comm or socket handle", 0, 1 << 20);
  d.socket = comm_type == 2;
  d.handle = d.socket ? handle : -1;
  d.baud = leading_number(lines.optional(3));
  d.user_record = leading_number(lines.text(5, "user record"));
  d.user_name = std::string(trimmed(lines.text(6, "real name")));
  d.minutes_left = lines.number(9, "minutes left", 0, kMaxMinutes);
  d.ansi = lines.number(10, "emulation", 0, 4) != 0;
  return d;
}

Dropfile parse_door_sys(const Lines& lines) {
  Dropfile d;
  d.kind = DropfileKind::kDoorSys;
  const std::string_view port = trimmed(lines.text(1, "COM port"));
  if (!starts_with_ignoring_case(port, "COM")) {
    lines.fail(1, "COM port", "\"" + std::string(port) + "\" is not a COM port such as COM0:");
  }
  d.baud = leading_number(lines.optional(2));
  d.user_name = std::string(trimmed(lines.text(10, "user name")));
  d.minutes_left = lines.number(19, "minutes left", 0, kMaxMinutes);
  const std::string_view mode = trimmed(lines.text(20, "graphics mode"));
  if (same_name_ignoring_case(mode, "GR") || same_name_ignoring_case(mode, "RIP")) {
    d.ansi = true;
  } else if (same_name_ignoring_case(mode, "NG") || same_name_ignoring_case(mode, "7E")) {
    d.ansi = false;
  } else {
    lines.fail(20, "graphics mode", "\"" + std::string(mode) + "\" is none of GR, RIP, NG, 7E");
  }
  d.user_record = leading_number(lines.optional(26));
  d.last_call_date = lines.optional_date(17);
  d.last_scan_date = lines.optional_date(43);
  d.day_kilobytes_used = lines.optional_count(30, "K downloaded today");
  d.day_kilobytes_limit = lines.optional_count(31, "daily download K limit");
  d.day_files_limit = lines.optional_count(46, "daily file limit");
  d.day_files_used = lines.optional_count(47, "files downloaded today");
  return d;
}

Dropfile parse_dorinfo(const Lines& lines) {
  Dropfile d;
  d.kind = DropfileKind::kDorinfo;
  const std::string_view port = trimmed(lines.text(4, "COM port"));
  if (!starts_with_ignoring_case(port, "COM")) {
    lines.fail(4, "COM port", "\"" + std::string(port) + "\" is not a COM port such as COM0");
  }
  d.baud = leading_number(lines.optional(5));
  const std::string first(trimmed(lines.text(7, "user's first name")));
  const std::string last(trimmed(lines.text(8, "user's last name")));
  d.user_name = last.empty() ? first : first + " " + last;
  d.ansi = lines.number(10, "graphics", 0, 3) != 0;
  lines.text(11, "security level");
  d.minutes_left = lines.number(12, "minutes left", 0, kMaxMinutes);
  return d;
}

// A known name settles the layout even if the content looks like another; the parser then reports
// what does not fit. The size test asks for at least one character between "DORINFO" (7) and
// ".DEF" (4), so DORINFO.DEF, with 11, is left to kind_by_content().
std::optional<DropfileKind> kind_by_name(std::string_view name) {
  if (same_name_ignoring_case(name, "DOOR32.SYS")) return DropfileKind::kDoor32;
  if (same_name_ignoring_case(name, "DOOR.SYS")) return DropfileKind::kDoorSys;
  // DORINFO1.DEF, and DORINFOn.DEF as multi-node boards name it per node.
  if (starts_with_ignoring_case(name, "DORINFO") && name.size() > 11 &&
      same_name_ignoring_case(name.substr(name.size() - 4), ".DEF")) {
    return DropfileKind::kDorinfo;
  }
  return std::nullopt;
}

// For a dropfile under another name: DOOR.SYS starts with its COM port,
// DORINFO1.DEF has its COM port in line 4 and a baud line after it, and
// DOOR32.SYS starts with a comm type digit.
std::optional<DropfileKind> kind_by_content(const Lines& lines) {
  // The counts are tested before text() is called, so an unrecognised file gives nullopt here and
  // not a "missing line" error.
  if (lines.count() == 0) return std::nullopt;
  if (starts_with_ignoring_case(trimmed(lines.text(1, "")), "COM")) return DropfileKind::kDoorSys;
  if (lines.count() >= 5 && starts_with_ignoring_case(trimmed(lines.text(4, "")), "COM")) {
    const std::string_view baud = lines.text(5, "");
    // Written as i + 4 <= size because size() - 4 would wrap round to a huge number for a line
    // shorter than 4.
    for (std::size_t i = 0; i + 4 <= baud.size(); ++i) {
      if (same_name_ignoring_case(baud.substr(i, 4), "BAUD")) return DropfileKind::kDorinfo;
    }
  }
  const std::string_view first = trimmed(lines.text(1, ""));
  if (first.size() == 1 && first[0] >= '0' && first[0] <= '2') return DropfileKind::kDoor32;
  return std::nullopt;
}

}  // namespace

Dropfile parse_dropfile(std::string_view name, std::string_view text) {
  const Lines lines(name, text);
  std::optional<DropfileKind> kind = kind_by_name(last_component(name));
  if (!kind) kind = kind_by_content(lines);
  if (!kind) {
    throw DropfileError(std::string(name) +
                        ": line 1: not a DOOR32.SYS, DOOR.SYS or DORINFO1.DEF dropfile");
  }
  switch (*kind) {
    case DropfileKind::kDoor32:
      return parse_door32(lines);
    case DropfileKind::kDoorSys:
      return parse_door_sys(lines);
    case DropfileKind::kDorinfo:
      return parse_dorinfo(lines);
  }
  // Reached only if `kind` holds a value outside the enum; each kind returns above.
  return {};
}

Dropfile read_dropfile(const std::string& path) {
  // Non-blocking open: a FIFO or device named by mistake must not hang the
  // node; only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw DropfileError(path + ": cannot open: " + std::strerror(errno));
  std::string text;
  struct stat st {};
  int err = 0;
  // Checked on the open descriptor, not the path, so the file tested is the file read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw DropfileError(path + ": not a regular file");
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        // Stops once the cap is passed, so at most one buffer beyond 64 KiB is held. Exactly 65536
        // bytes are still accepted; the size test after the loop tells a file that is too large
        // from one that ended.
        if (text.size() > kMaxSize) break;
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        // Kept in `err` because close() may change errno before the message is built.
        err = errno;
        break;
      }
    }
  }
  ::close(fd);
  if (err != 0) throw DropfileError(path + ": cannot read: " + std::strerror(err));
  if (text.size() > kMaxSize) throw DropfileError(path + ": too large for a dropfile");
  return parse_dropfile(path, text);
}

}  // namespace ruk::viewer
