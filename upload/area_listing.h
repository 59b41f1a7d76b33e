// A caller's upload joins its area: the area's listing brought up to date
// with the area's directory as `rukscan --update LISTING DIRECTORY` brings
// it, and the area compiled anew from it by rukdor's own code, both inside
// the door (no program started, no shell).
//
// The update is rukscan's: every file listed keeps its description lines
// (the sysop's hand edits win) with its size and date taken anew, the new
// files join at the end in name order with the description their archive
// carries, or else the one a caller typed, and entries whose file is gone
// are dropped. The listing is replaced by a temporary and a rename, and
// the compiled listing by the compiler's own rename. Both are made under
// the area list's lock (area_list.h), so that two nodes' uploads, or an
// upload and a `rukarea` change, follow one another and keep each other's
// changes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "upload_settings.h"

namespace ruk::upload {

/// What came of one update and compile, for the log.
struct AreaUpdate {
  long entries = 0;               // the listing's entries after it
  std::vector<std::string> gone;  // entries dropped, their files gone
  int compile_status = 0;         // the compiler's exit status (0: all done)
  std::string compile_lines;      // its plain lines and warnings
};

/// Updates the listing `settings.listing` with the directory `directory`
/// (the upload area's) and compiles area `settings.area` from it, in the
/// data directory (the current one). `given` holds the descriptions callers
/// typed, by the files' names on disk (cleaned lines, not yet wrapped). A
/// Failure when the listing cannot be read or replaced, or the compile
/// fails; the lock is let go on every way out.
AreaUpdate list_and_compile(const UploadSettings& settings, const std::string& directory,
                            const std::map<std::string, std::vector<std::string>>& given);

/// What the next upload does after a session killed mid-upload (or one
/// whose listing failed): the rooms no session holds are emptied
/// (upload_room.h), and
/// when there was one, the area is listed and compiled, so that a file the
/// killed session had moved into the area but not yet listed is listed
/// now; then the rooms are removed. Nullopt when no room was left over.
/// A Failure as list_and_compile's, the rooms then kept (empty) for the
/// next session to try again.
std::optional<AreaUpdate> recover_killed_uploads(const UploadSettings& settings,
                                                 const std::string& directory);

}  // namespace ruk::upload
