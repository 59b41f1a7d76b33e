#include "board_config.h"

#include <fcntl.h>
#include <ini.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <vector>

#include "failure.h"
#include "file_names.h"
#include "regular_file.h"

namespace ruk {

namespace {

// inih reads lines of at most this many characters (its INI_MAX_LINE,
// the line end included).
constexpr std::size_t kMaxLine = 199;

// The result is a view into `s`, empty when `s` is all blanks. "\r" counts as a blank, so lines
// ending in CR LF compare like those ending in LF.
std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// The area number of a section named "area N" (any case, blanks between),
// 0 for any other section.
long area_of_section(std::string_view section) {
  // "area 12" leaves " 12" after the word, which trims from 3 characters to 2, so a blank was
  // there; "area12" loses nothing and is refused. The number must fill the rest ("area 5x" gives
  // 0) and lie in 1 to 32767, which keeps 0 free to mean no area.
  section = trimmed(section);
  if (section.size() < 5 || !same_name_ignoring_case(section.substr(0, 4), "area")) return 0;
  const std::string_view digits = trimmed(section.substr(4));
  if (digits.size() == section.size() - 4) return 0;  // "area1": no blank
  long n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 32767) return 0;
  return n;
}

struct Reading {
  BoardConfig config;
  std::string error;  // why the line inih stopped at is refused
};

// Past any K or file count a day a board would set.
constexpr long kMaxDailyLimit = 2'000'000'000;

bool take_limit(Reading& r, std::string_view key, std::string_view value, long& limit) {
  value = trimmed(value);
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), limit);
  if (value.empty() || ec != std::errc() || end != value.data() + value.size() || limit < 0 ||
      limit > kMaxDailyLimit) {
    if (r.error.empty())
      r.error = std::string(key) + " = " + std::string(value) + ": not a whole number from 0 to " +
                std::to_string(kMaxDailyLimit);
    return false;
  }
  return true;
}

bool take_door_setting(Reading& r, std::string_view k, const char* value) {
  if (same_name_ignoring_case(k, "log")) r.config.log_file = value;
  if (same_name_ignoring_case(k, "database")) r.config.database_file = value;
  if (same_name_ignoring_case(k, "daily_kilobytes"))
    return take_limit(r, "daily_kilobytes", value, r.config.daily_kilobytes);
  if (same_name_ignoring_case(k, "daily_files"))
    return take_limit(r, "daily_files", value, r.config.daily_files);
  return true;
}

void refused(Reading& r, const std::string& error) {
  if (r.error.empty()) r.error = error;
}

int take_setting(void* user, const char* section, const char* key, const char* value) {
  auto& r = *static_cast<Reading*>(user);
  const std::string_view k(key);
  if (const long area = area_of_section(section); area != 0) {
    if (same_name_ignoring_case(k, "files")) r.config.file_directories[area] = value;
  } else if (same_name_ignoring_case(section, "door")) {
    return take_door_setting(r, k, value) ? 1 : 0;
  } else if (same_name_ignoring_case(section, "uploads")) {
    if (!r.config.uploads) r.config.uploads.emplace();
    std::string error;
    if (!take_upload_setting(*r.config.uploads, k, trimmed(value), error)) {
      refused(r, error);
      return 0;
    }
  }
  return 1;  // keys of other sections and names are the sysop's own
}

// The section a line heads ("" when it heads none) and whether it does.
bool section_heading(std::string_view line, std::string_view& name) {
  // `name` becomes a view into `line`, so it is good only as long as the line is, and it is left
  // alone when the result is false. "[area 3] ; games" gives "area 3".
  line = trimmed(line);
  if (line.empty() || line.front() != '[') return false;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = line.substr(1, close - 1);
  return true;
}

bool has_section(std::string_view text, std::string_view wanted) {
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view name;
    if (section_heading(text.substr(at, next - at), name) &&
        same_name_ignoring_case(trimmed(name), wanted))
      return true;
    at = next;
  }
  return false;
}

// Both "=" and ":" separate a key from its value, as in inih. A commented-out `files` line does
// not count and so is kept by an edit.
bool is_files_line(std::string_view line) {
  line = trimmed(line);
  if (line.empty() || line.front() == ';' || line.front() == '#') return false;
  const auto sep = line.find_first_of("=:");
  return sep != std::string_view::npos &&
         same_name_ignoring_case(trimmed(line.substr(0, sep)), "files");
}

// `text` as inih is given it. inih cuts a line longer than its buffer into
// pieces and reads the rest as a line of its own, which would be refused
// under the next line's number: a comment that long is harmless and goes
// blank (the lines keep their numbers), any other line is refused here,
// with its own number.
std::string text_for_inih(std::string_view name, const std::string& text) {
  std::string out;
  out.reserve(text.size());
  long number = 1;
  for (std::size_t at = 0; at < text.size(); ++number) {
    const auto end = text.find('\n', at);
    const std::string_view line =
        std::string_view(text).substr(at, end == std::string::npos ? std::string::npos : end - at);
    // The line and its line end must fit inih's buffer.
    if (line.size() + 1 <= kMaxLine) {
      out += line;
    } else if (const std::string_view t = trimmed(line);
               !t.empty() && t.front() != ';' && t.front() != '#') {
      throw BoardConfigError(std::string(name) + ": line " + std::to_string(number) +
                             ": longer than " + std::to_string(kMaxLine - 1) +
                             " characters, more than a setting's line can hold");
    }
    if (end == std::string::npos) break;
    out += '\n';
    at = end + 1;
  }
  return out;
}

}  // namespace

std::optional<std::string> find_board_config() {
  return find_ignoring_case(std::string(kBoardConfigName));
}

BoardConfig parse_board_config(std::string_view name, const std::string& text) {
  Reading r;
  const std::string readable = text_for_inih(name, text);
  const int bad_line = ::ini_parse_string(readable.c_str(), &take_setting, &r);
  if (bad_line > 0 && !r.error.empty())
    throw BoardConfigError(std::string(name) + ": line " + std::to_string(bad_line) + ": " +
                           r.error);
  if (bad_line > 0)
    throw BoardConfigError(std::string(name) + ": line " + std::to_string(bad_line) +
                           ": not a [section] heading, a name = value line or a comment");
  if (bad_line < 0) throw BoardConfigError(std::string(name) + ": could not be read");
  // A heading with no keys under it reaches no handler: it is still a
  // section that names no area.
  if (!r.config.uploads && has_section(text, "uploads")) r.config.uploads.emplace();
  if (r.config.uploads)
    if (const std::string unfit = unfit_uploads(*r.config.uploads, r.config.file_directories);
        !unfit.empty())
      throw BoardConfigError(std::string(name) + ": " + unfit);
  return r.config;
}

BoardConfig read_board_config() {
  const auto path = find_board_config();
  if (!path) return {};
  struct stat st {};
  const int fd = open_regular(*path, O_RDONLY, st);
  if (static_cast<std::uint64_t>(st.st_size) > kLongestBoardConfig) {
    ::close(fd);  // read-only: nothing to lose
    throw BoardConfigError(*path + ": longer than " + std::to_string(kLongestBoardConfig) +
                           " bytes, more than the settings of every area");
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    // The loop runs until read() returns 0 rather than trusting the size seen at opening. A read
    // interrupted by a signal (EINTR) matches no branch and is tried again.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // Saved first, because close() may change errno.
      const int err = errno;
      ::close(fd);
      fail_errno(err, "read " + *path, *path);
    }
  }
  ::close(fd);
  return parse_board_config(*path, text);
}

std::string unfit_directory_value(std::string_view directory) {
  if (directory.empty()) return "the directory is empty";
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
  // letters would pass for control characters.
  for (const char c : directory)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return "the directory holds a control character";
  if (directory.front() == ' ' || directory.front() == '\t' || directory.back() == ' ' ||
      directory.back() == '\t')
    return "the directory begins or ends with a blank";
  if (directory.find(" ;") != std::string_view::npos ||
      directory.find("\t;") != std::string_view::npos)
    return "the directory holds \" ;\", which the configuration reads as a comment";
  // The 8 is the length of "files = ", which with_area_directory() writes before the value: 191
  // characters pass, 192 do not.
  if (directory.size() + 8 > kMaxLine)
    return "the directory is longer than " + std::to_string(kMaxLine - 8) + " characters";
  return "";
}

// `directory` is written unchecked, so it has to pass unfit_directory_value() beforehand. For area
// 2 and "/g", "[area 2]\nx = 1\n" becomes "[area 2]\nfiles = /g\nx = 1\n".
std::string with_area_directory(const std::string& text, long area, std::string_view directory) {
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string setting = "files = " + std::string(directory) + eol;
  // The text cut into lines, each with its line end (the last may have none).
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.emplace_back(text.substr(at, next - at));
    at = next;
  }
  // Otherwise a setting or heading added at the end would run on from the last line.
  if (!lines.empty() && lines.back().back() != '\n') lines.back() += eol;
  // inih takes the last of several values: the first `files` line of the
  // area's sections is replaced and any further one left out.
  std::vector<std::string> out;
  bool in_area = false, replaced = false;
  std::size_t heading = 0;  // where the area's first heading went, plus one
  for (const std::string& line : lines) {
    std::string_view name;
    if (section_heading(line, name)) {
      // Set anew at each heading, so an area whose section appears twice has both parts searched.
      in_area = area_of_section(name) == area;
      out.push_back(line);
      if (in_area && heading == 0) heading = out.size();
      continue;
    }
    if (in_area && is_files_line(line)) {
      if (!replaced) out.push_back(setting);
      replaced = true;
      continue;
    }
    out.push_back(line);
  }
  if (!replaced && heading != 0) {
    // `heading` is the index just below the first heading; it still holds here because lines were
    // only appended to `out` since.
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(heading), setting);
  } else if (!replaced) {
    // A blank line sets the new section apart, except in an empty text.
    if (!out.empty()) out.push_back(eol);
    out.push_back("[area " + std::to_string(area) + "]" + eol);
    out.push_back(setting);
  }
  std::string joined;
  for (const std::string& line : out) joined += line;
  return joined;
}

}  // namespace ruk
