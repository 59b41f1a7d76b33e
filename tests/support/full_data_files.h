// The full data file beside a compiled listing (full_data.h) as tests see
// it: whether it names the listing beside it, for tests that list a
// directory's files with their contents. Its bytes hold the listing's inode
// and time, which no test can write out beforehand.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "file_identity.h"
#include "full_data.h"
#include "test_files.h"

namespace ruk::testing {

// What `full` (a full data file's path) stands for in a listing of files:
// "<full data of Dir1a>" when its header names the compiled listing
// `full` less ".full" as that file stands now, else "<full data of
// another listing>".
inline std::string full_data_tag(const std::string& full) {
  const std::string listing = full.substr(0, full.size() - (sizeof kFullDataSuffix - 1));
  const std::string bytes = read_file(full);
  struct stat st;
  if (bytes.size() < kFullDataHeaderSize || ::stat(listing.c_str(), &st) != 0)
    return "<full data of another listing>";
  const auto u64 = [&](std::size_t at) {
    std::uint64_t v = 0;
    for (std::size_t i = 8; i-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const FileIdentity id = identity_of(st);
  const bool names_it = bytes.compare(0, 8, kFullDataMagic, 8) == 0 && u64(16) == id.size / 80 &&
                        u64(24) == id.device && u64(32) == id.inode && u64(40) == id.size &&
                        u64(48) == static_cast<std::uint64_t>(id.mtime_seconds) &&
                        (u64(56) & 0xFFFFFFFF) == id.mtime_nanoseconds;
  return names_it ? "<full data of " + listing + ">" : "<full data of another listing>";
}

inline bool is_full_data_name(const std::string& name) {
  return name.size() > 5 && name.ends_with(kFullDataSuffix);
}

}  // namespace ruk::testing
