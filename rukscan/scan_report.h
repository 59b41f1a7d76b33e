// What a scan did: per directory, the files listed and where each
// description came from; for the listing, the entries new and gone; the
// warnings, at most kShown of a kind told with their file.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ruk::scan {

enum class ScanWarning {
  unreadable_archive,  // corrupt, truncated, encrypted, too large
  empty_description,   // a FILE_ID.DIZ with nothing printable
  same_short_form,     // a second file listed under a name already taken
  unprintable_name,    // a name with a control code
  unreadable_file,     // a description file or a subdirectory that cannot be read
};
inline constexpr std::size_t kScanWarningKinds = 5;

/// "unreadable archive" and so on.
std::string_view scan_warning_text(ScanWarning kind);

/// Where the description of a listed file came from.
// Where an entry's description came from; `given` is the text a caller
// typed at the door for an upload (ScanOptions::given).
enum class Source { diz, descript_ion, files_bbs, listing, given, blank };
inline constexpr std::size_t kSourceKinds = 6;

struct DirectoryCounts {
  std::string path;
  long listed = 0;
  long added = 0;  // with --update: files the old listing did not hold
  long passed_over = 0;
  std::vector<std::string> passed_over_names;  // "NAME (why)", told with --verbose
  long archives_opened = 0;
  std::array<long, kSourceKinds> sources{};
};

class ScanReport {
 public:
  static constexpr std::size_t kShown = 10;

  void warn(ScanWarning kind, std::string_view what);
  long warnings() const;
  long warnings(ScanWarning kind) const { return kinds_[static_cast<std::size_t>(kind)].count; }

  /// The warnings as lines, kind after kind: "<what>: <file and reason>" for
  /// each one kept (its control codes written \xHH), then "... and 38
  /// more: <what>".
  std::vector<std::string> warning_lines() const;

  /// The report for standard output or error: a line per directory ("games:
  /// 120 files listed, 3 new; descriptions: 100 FILE_ID.DIZ, 10 DESCRIPT.ION,
  /// 5 FILES.BBS, 3 kept, 2 blank; 4 passed over"), with `verbose` each name
  /// passed over under it ("  passed over: README.LNK (a symbolic link)"),
  /// the entries gone (at
  /// most kShown named), and the listing's line ("GAMES.TXT: 121 entries, 30
  /// continuation lines, 2 gone").
  std::string summary() const;

  std::vector<DirectoryCounts> directories;
  bool updating = false;          // with --update: "new" and "gone" are told
  bool verbose = false;           // the names passed over told under their directory
  std::vector<std::string> gone;  // names of the old listing's entries dropped
  std::string listing_name;       // "GAMES.TXT", or "listing" on standard output
  long entries = 0;
  long continuation_lines = 0;

 private:
  struct Kind {
    long count = 0;
    std::vector<std::string> kept;
  };
  std::array<Kind, kScanWarningKinds> kinds_{};
};

}  // namespace ruk::scan
