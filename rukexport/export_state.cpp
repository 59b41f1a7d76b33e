/*
 * Turns the state file into two maps and back: settings by format name, and exported areas by
 * format name and number. read() parses line by line and keeps what it can; find() and
 * use_settings() then tell a run what is still current, set() and remove() record what it did, and
 * text() gives the new contents. Changes stay in memory until the caller writes that text out.
 */
#include "export_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <sstream>

#include "failure.h"
#include "record_text.h"
#include "regular_file.h"

namespace ruk::exporter {

namespace {

constexpr std::string_view kHeader = "rukexport-state 1";
// Larger than the state of every area of six formats; a longer file is no
// state of ours and is read as none.
constexpr std::size_t kLongestState = 64 * 1024 * 1024;

// Hexadecimal keeps blanks and line ends in a name from splitting a line into wrong words: "A b"
// becomes "412062". Empty text becomes "-", since an empty word would vanish when the line is read
// back.
std::string hex_of(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  if (bytes.empty()) return "-";
  std::string out;
  for (char c : bytes) {
    // A plain char may be signed, and a byte such as 0xB0 would then give a negative index.
    const auto u = static_cast<unsigned char>(c);
    out += kHex[u / 16];
    out += kHex[u % 16];
  }
  return out;
}

// Takes lower case only, which is what hex_of writes.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> bytes_of(std::string_view hex) {
  if (hex == "-") return std::string();
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

// from_chars stops at the first character that does not fit, so the end is checked too: "12x" is
// refused, as are an empty word and a number too large for T.
template <typename T>
bool number_of(const std::string& text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Takes "1993-03" (7 characters, day left 0) or "1993-03-15" (10). `ok` tells the two empty cases
// apart: "-" is a valid "no date", while a false `ok` means the result must not be used.
std::optional<FileDate> date_of(const std::string& text, bool& ok) {
  ok = true;
  if (text == "-") return std::nullopt;
  FileDate d;
  ok = text.size() >= 7 && number_of(text.substr(0, 4), d.year) &&
       number_of(text.substr(5, 2), d.month) &&
       (text.size() == 7 || (text.size() == 10 && number_of(text.substr(8, 2), d.day)));
  return d;
}

std::string file_text(const std::string& path) {
  struct stat st {};
  const int fd = open_regular_if_exists(path, O_RDONLY, st);
  if (fd < 0 || static_cast<std::uint64_t>(st.st_size) > kLongestState) {
    if (fd >= 0) ::close(fd);  // read-only: nothing to lose
    return {};
  }
  // A read may return less than asked, so it goes on until the size is reached. If the file ends
  // early, the resize below cuts off the unread zero bytes.
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

// Holds no blanks, so both stamps joined by "/" still read back as one word; inode 0 stands for a
// file that is not there.
std::string stamp_text(const FileIdentity& id) {
  if (id.inode == 0) return "none";
  return std::to_string(id.device) + "." + std::to_string(id.inode) + "." +
         std::to_string(id.size) + "." + std::to_string(id.mtime_seconds) + "." +
         std::to_string(id.mtime_nanoseconds);
}

}  // namespace

std::string stamps_text(const FileIdentity& listing, const FileIdentity& details) {
  return stamp_text(listing) + "/" + stamp_text(details);
}

ExportState ExportState::read(const std::string& directory) {
  ExportState state;
  std::istringstream in(file_text(directory + "/" + kStateFileName));
  std::string line;
  // Another header means another layout, so nothing is taken from the file and the areas are
  // exported afresh.
  if (!std::getline(in, line) || line != kHeader) return state;
  // The format is kept as text and not checked, so lines of a format this program does not know
  // are carried through to text().
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, format;
    words >> kind >> format;
    if (kind == "settings") {
      std::string hex;
      words >> hex;
      if (const auto settings = bytes_of(hex)) state.settings_[format] = *settings;
      continue;
    }
    std::string number, files, bytes, newest, stamps, name;
    if (kind != "area" || !(words >> number >> files >> bytes >> newest >> stamps >> name))
      continue;
    ExportedArea a;
    bool date_ok = false;
    a.summary.newest = date_of(newest, date_ok);
    const auto name_bytes = bytes_of(name);
    if (!number_of(number, a.area.number) || !number_of(files, a.summary.files) ||
        !number_of(bytes, a.summary.bytes) || !date_ok || !name_bytes)
      continue;
    a.area.name = *name_bytes;
    a.stamps = stamps;
    state.areas_[{format, a.area.number}] = a;
  }
  return state;
}

// The pointer leads into the map and holds only until that area is removed or its format's
// settings change.
const ExportedArea* ExportState::find(Format format, long area) const {
  const auto it = areas_.find({std::string(format_name(format)), area});
  return it == areas_.end() ? nullptr : &it->second;
}

// A format with no settings noted counts as changed, so losing its settings line also causes its
// areas to be rewritten.
void ExportState::use_settings(Format format, const std::string& settings) {
  const std::string name(format_name(format));
  const auto it = settings_.find(name);
  if (it != settings_.end() && it->second == settings) return;
  settings_[name] = settings;
  std::erase_if(areas_, [&](const auto& entry) { return entry.first.first == name; });
}

void ExportState::set(Format format, const ExportedArea& area) {
  areas_[{std::string(format_name(format)), area.area.number}] = area;
}

void ExportState::remove(Format format, long area) {
  areas_.erase({std::string(format_name(format)), area});
}

// The map's key order gives the order promised: the number is compared as a number, so area 2
// comes before area 10.
std::vector<ExportedArea> ExportState::areas(Format format) const {
  std::vector<ExportedArea> out;
  for (const auto& [key, area] : areas_)
    if (key.first == format_name(format)) out.push_back(area);
  return out;
}

std::string ExportState::text() const {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& [format, settings] : settings_)
    out += "settings " + format + " " + hex_of(settings) + "\n";
  for (const auto& [key, a] : areas_) {
    out += "area " + key.first + " " + std::to_string(a.area.number) + " " +
           std::to_string(a.summary.files) + " " + std::to_string(a.summary.bytes) + " " +
           (a.summary.newest ? iso_date(*a.summary.newest) : "-") + " " + a.stamps + " " +
           hex_of(a.area.name) + "\n";
  }
  return out;
}

}  // namespace ruk::exporter
