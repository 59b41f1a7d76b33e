/*
 * Gathers the warnings of a scan by kind and renders them, with the counts the scan filled in, as
 * text. warn() counts each warning but keeps the words of no more than kShown of a kind, which
 * warning_lines() later lists with the number left over. summary() reads the public fields, so it
 * is to be called once the scan has set them. Both return their text, and the caller decides where
 * it goes.
 */
#include "scan_report.h"

namespace ruk::scan {

namespace {

std::string counted(long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Three files, one of them new, two described by FILE_ID.DIZ and one blank, from two archives give
// "games: 3 files listed, 1 new; descriptions: 2 FILE_ID.DIZ, 1 blank; 2 archives opened". Sources
// with a count of zero are left out.
std::string directory_line(const DirectoryCounts& d, bool updating) {
  std::string line = d.path + ": " + counted(d.listed, "file listed", "files listed");
  if (updating) line += ", " + std::to_string(d.added) + " new";
  // The names stand in the order of the enumerators of Source, whose values index `sources`; a
  // source added or moved there must be added or moved here too.
  static constexpr std::string_view kSources[kSourceKinds] = {
      "FILE_ID.DIZ", "DESCRIPT.ION", "FILES.BBS", "kept", "given", "blank"};
  std::string sources;
  for (std::size_t i = 0; i < kSourceKinds; ++i) {
    if (d.sources[i] == 0) continue;
    sources += (sources.empty() ? "" : ", ") + std::to_string(d.sources[i]) + " " +
               std::string(kSources[i]);
  }
  if (!sources.empty()) line += "; descriptions: " + sources;
  line += "; " + counted(d.archives_opened, "archive opened", "archives opened");
  if (d.passed_over > 0) line += "; " + std::to_string(d.passed_over) + " passed over";
  return line + "\n";
}

// `text` with its control codes as \xHH: a file name may hold any byte,
// and an escape sequence in it must not reach the sysop's terminal.
std::string shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Where char is signed, a byte above 0x7F would be negative and pass for a control code. As
    // unsigned it is copied unchanged, while 0x1B becomes \x1B.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string_view scan_warning_text(ScanWarning kind) {
  switch (kind) {
    case ScanWarning::unreadable_archive:
      return "unreadable archive";
    case ScanWarning::empty_description:
      return "description with nothing printable";
    case ScanWarning::same_short_form:
      return "name already listed, file passed over";
    case ScanWarning::unprintable_name:
      return "name with a control code, file passed over";
    case ScanWarning::unreadable_file:
      return "cannot be read";
  }
  return "warning";
}

void ScanReport::warn(ScanWarning kind, std::string_view what) {
  // The enumerator's value is the index, so kScanWarningKinds must stay equal to the number of
  // kinds.
  Kind& k = kinds_[static_cast<std::size_t>(kind)];
  ++k.count;
  if (k.kept.size() < kShown) k.kept.push_back(shown(what));
}

long ScanReport::warnings() const {
  long n = 0;
  for (const Kind& k : kinds_) n += k.count;
  return n;
}

std::vector<std::string> ScanReport::warning_lines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kScanWarningKinds; ++i) {
    const std::string what(scan_warning_text(static_cast<ScanWarning>(i)));
    for (const std::string& kept : kinds_[i].kept) lines.push_back(what + ": " + kept);
    // Of 14 warnings of one kind 10 are kept, and the last line for it tells of 4 more.
    const long more = kinds_[i].count - static_cast<long>(kinds_[i].kept.size());
    if (more > 0) lines.push_back("... and " + std::to_string(more) + " more: " + what);
  }
  return lines;
}

std::string ScanReport::summary() const {
  std::string text;
  for (const DirectoryCounts& d : directories) {
    text += directory_line(d, updating);
    if (verbose)
      for (const std::string& name : d.passed_over_names)
        text += "  passed over: " + shown(name) + "\n";
  }
  // Just the names are cut off at kShown; the closing line still gives the full number gone.
  for (std::size_t i = 0; i < gone.size() && i < kShown; ++i)
    text += "gone: " + shown(gone[i]) + "\n";
  if (gone.size() > kShown)
    text += "... and " + std::to_string(gone.size() - kShown) + " more gone\n";
  text += listing_name + ": " + counted(entries, "entry", "entries") + ", " +
          counted(continuation_lines, "continuation line", "continuation lines");
  if (updating) text += ", " + std::to_string(gone.size()) + " gone";
  if (warnings() > 0) text += ", " + counted(warnings(), "warning", "warnings");
  return text + "\n";
}

}  // namespace ruk::scan
