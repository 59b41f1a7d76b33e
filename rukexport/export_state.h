// What the last exports into an output directory wrote, kept there in
// ".rukexport.state", so that a run from cron rewrites only the areas whose
// compiled listing (or full data, or name) changed since.
//
// A text file, a line each:
//   rukexport-state 1
//   settings FORMAT HEX             what every file of FORMAT depends on
//   area FORMAT N FILES BYTES NEWEST STAMPS NAME-HEX
// NEWEST is an ISO date or "-", STAMPS the compiled listing's and the full
// data file's identity (file_identity.h), NAME-HEX the area's name in hexadecimal ("-" for
// none). A line that does not read so is dropped: a damaged state costs
// only a rewrite of the areas it forgot.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "entry.h"
#include "export_options.h"
#include "file_identity.h"

namespace ruk::exporter {

inline constexpr const char* kStateFileName = ".rukexport.state";

/// An area as it was last exported.
struct ExportedArea {
  AreaInfo area;
  AreaSummary summary;
  std::string stamps;  // see stamps_text()
};

/// The stamps of an area's files as the state keeps them.
std::string stamps_text(const FileIdentity& listing, const FileIdentity& details);

class ExportState {
 public:
  /// The state in `directory`; empty where there is none.
  static ExportState read(const std::string& directory);

  /// The area as last exported in `format`, if it was.
  const ExportedArea* find(Format format, long area) const;
  /// Forgets every area of `format` when `settings` differ from those
  /// noted (then notes them): each of its files is written again.
  void use_settings(Format format, const std::string& settings);
  void set(Format format, const ExportedArea& area);
  void remove(Format format, long area);
  /// The areas of `format`, in order of their numbers.
  std::vector<ExportedArea> areas(Format format) const;

  /// The state as its file holds it.
  std::string text() const;

 private:
  std::map<std::string, std::string> settings_;                 // by format name
  std::map<std::pair<std::string, long>, ExportedArea> areas_;  // by format name, area
};

}  // namespace ruk::exporter
