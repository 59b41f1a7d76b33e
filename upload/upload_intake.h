// What is done with each file a caller sent, once the receiver has ended
// well: the checks, in this order, each refusal told in words for the
// caller and the log:
//   1. its name (received_name.h);
//   2. its size, within [uploads] max_bytes, and the batch within
//      max_files;
//   3. the free space on the area's disk, at least min_free;
//   4. not a duplicate of a file in any area's directory (duplicate_check.h,
//      when the callers' database can be used);
//   5. the sysop's check program (upload_check.h), when one is set: a file
//      it refuses or holds goes into the quarantine.
// A file that passes them waits in the room until enter_area() moves it
// into the area's directory by a rename that never replaces a file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "caller_db.h"
#include "file_hash.h"
#include "received_name.h"
#include "upload_room.h"
#include "upload_settings.h"

namespace ruk::upload {

/// What a caller's batch is checked against.
struct Intake {
  const UploadSettings& settings;
  const std::map<long, std::string>& directories;  // every area's, the upload area's among them
  CallerDatabase* hashes = nullptr;                // null: no duplicate check
  std::string caller;
};

enum class Verdict {
  kRefused,      // removed from the room
  kQuarantined,  // moved into the quarantine
  kPassed,       // waits in the room for enter_area()
};

struct FileVerdict {
  Verdict verdict = Verdict::kRefused;
  std::string received;  // the name in the room
  NameVerdict name;      // the name it gets in the area, when it passed the name check
  std::int64_t bytes = 0;
  std::string reason;  // why refused or quarantined, for the caller and the log
  std::string detail;  // what more the log is told (the check's answer, a directory unread)
  std::optional<Sha256> hash;
};

/// The checks of the file `received` of the room, the `position`th of its
/// batch (from 1), against `area_names` (the area's files and entries; the
/// names of files passed before are added by the caller).
FileVerdict check_received(UploadRoom& room, const std::string& received, long position,
                           const std::vector<std::string>& area_names, const Intake& intake);

/// Moves the passed file into the upload area's directory under its name;
/// false (the file left in the room) when a file of that name came in
/// meanwhile, or the rename fails, `why` then telling.
bool enter_area(UploadRoom& room, const FileVerdict& file, const Intake& intake, std::string& why);

/// Stores the hash of a file enter_area() moved, so that the next check
/// reads it from the database (nothing when there is no database).
void remember_hash(const FileVerdict& file, const Intake& intake);

/// The names an area answers to: the files of `directory` and the entries
/// of its listing `listing` (an entry's name as listed); a listing not
/// there yet holds none. A Failure when the listing is there but cannot be
/// read, its subject the listing: no file is checked against half the names.
std::vector<std::string> area_names(const std::string& directory, const std::string& listing);

}  // namespace ruk::upload
