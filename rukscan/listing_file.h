// The listing `rukscan --update` updates, read whole: by rukscan and by the
// door, which adds a caller's upload to its area's listing the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "directory_scan.h"

namespace ruk::scan {

/// Longer than the listing of any directory a board keeps (100,000 files
/// with ten description lines each, 80 characters a line, is 80 MB): a
/// longer one is refused unread rather than held in memory.
inline constexpr std::uint64_t kLongestListing = 128 * 1024 * 1024;

/// The bytes of the listing at `path`, which must be a regular file of at
/// most kLongestListing bytes (else a Failure); its identity joins
/// `skipped`, so that a listing kept in a directory scanned is not listed.
std::string read_listing_file(const std::string& path, std::vector<FileIdentity>& skipped);

}  // namespace ruk::scan
