// One scan: the directories read, each file's description found, and the
// listing made, in memory; nothing is written here.
#pragma once

#include <string>
#include <vector>

#include "description_files.h"
#include "directory_scan.h"
#include "listing_lines.h"
#include "scan_options.h"
#include "scan_report.h"

namespace ruk::scan {

struct ScanResult {
  std::string listing;  // the whole listing's bytes
  ScanReport report;
};

/// The listing of the directories of `options`. `old_listing` is the text
/// of the listing to update (with options.update), else unused; the files
/// of `skipped` are not listed. A directory that cannot be read is a
/// Failure; everything else that goes wrong is a warning in the report.
ScanResult run_scan(const ScanOptions& options, const std::string& old_listing,
                    const std::vector<FileIdentity>& skipped);

/// The description lines of `file` from its archive (opened from its open
/// directory `dir_fd`), then the DESCRIPT.ION and the FILES.BBS of its
/// directory (`descript_ion`, `files_bbs`), cleaned and not yet wrapped;
/// empty for none. `source` tells which one gave them.
std::vector<std::string> find_description(const FoundFile& file, int dir_fd,
                                          const DescriptionMap& descript_ion,
                                          const DescriptionMap& files_bbs, DirectoryCounts& counts,
                                          ScanReport& report, Source& source);

}  // namespace ruk::scan
