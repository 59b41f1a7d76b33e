// Whether an upload's bytes are on the board already, under any name in
// any area's directory.
//
// Only a file of the upload's own size can hold its bytes, so hashes are
// compared for the files of that size alone. The callers' database keeps
// every file of the areas' directories by directory and name, with its
// size and modification time, and its hash once one was needed: each file
// is hashed once, and again only when its size or time changed. A
// directory is read again only when its own modification time changed (a
// file added, removed or renamed), so a board of 100,000 files is searched
// in a few directory times, one query and the files of the upload's size.
//
// What this leaves unseen: a file written over in place, under the same
// name and with a new size, while nothing else in its directory changes.
// It is seen at the directory's next change; until then an upload of its
// new bytes is not known as a duplicate.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "caller_db.h"
#include "file_hash.h"

namespace ruk::upload {

/// Where the bytes already are.
struct Duplicate {
  long area = 0;
  std::string name;  // the file's name in the area's directory
};

struct DuplicateSearch {
  std::optional<Duplicate> found;
  /// "DIR: reason" for a directory or file that could not be read, for the
  /// log; the search goes on without it.
  std::vector<std::string> unreadable;
  long hashed = 0;            // files hashed by this search (not found stored)
  long directories_read = 0;  // directories read again, their time changed
};

/// Looks for a regular file of `bytes` bytes whose SHA-256 is `hash` in
/// the directories of `directories` (area -> directory, as rukanda.ini
/// gives them), in area order; hidden files and anything that is not a
/// regular file are passed over, and no link is followed. What was found
/// changed is stored in `store`. CallerDatabaseError when the database
/// fails.
DuplicateSearch find_duplicate(const Sha256& hash, std::int64_t bytes,
                               const std::map<long, std::string>& directories,
                               CallerDatabase& store);

/// The modification time of `st` as the store keeps it.
std::int64_t modified_ns(const struct stat& st);

}  // namespace ruk::upload
