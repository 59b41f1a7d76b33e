// The private directory a caller's files arrive in: made beside the upload
// area's directory (so that a file enters the area by a rename on the same
// file system), named ".ruk-upload-" and six random characters, held under
// an exclusive flock by its session for as long as it exists. Nothing
// half-received is ever in an area.
//
// A session ends it whole (the destructor removes what is left in it). A
// room that no session holds is left over from a killed one: the next
// session's remove_stale_rooms() removes it with everything in it. Rooms
// are made, and stale ones looked for, under the area list's lock
// (area_list.h), in the data directory.
#pragma once

#include <string>
#include <vector>

namespace ruk::upload {

/// True for the name of a room (no directory part).
bool is_room_name(const std::string& name);

class UploadRoom {
 public:
  /// A new room beside `area_directory`. A Failure when it cannot be made.
  explicit UploadRoom(const std::string& area_directory);
  /// Removes everything left in the room, and the room.
  ~UploadRoom();
  UploadRoom(const UploadRoom&) = delete;
  UploadRoom& operator=(const UploadRoom&) = delete;

  const std::string& path() const { return path_; }
  /// The room, open (for openat and for the receiver's directory).
  int fd() const { return fd_; }

  /// The names of the regular files directly in the room, in name order;
  /// anything else in it (a directory, a link, a pipe) is removed first.
  std::vector<std::string> files();
  /// Removes `name` from the room.
  void remove(const std::string& name);
  /// Removes everything in the room, the room staying.
  void empty();
  /// Lets the room go empty but not removed, as a killed session leaves
  /// it: the next session's recovery then lists and compiles the area
  /// (area_listing.h). For files moved into the area that could not be
  /// listed. Nothing else may be asked of the room after this.
  void leave_for_recovery();

 private:
  std::string path_;
  int fd_ = -1;
};

/// Empties the rooms beside `area_directory` that no session holds, and
/// keeps them (their names returned) until remove_rooms(): a session killed
/// in between leaves them for the next one.
std::vector<std::string> empty_stale_rooms(const std::string& area_directory);

/// Removes the rooms `names` beside `area_directory` that are still empty
/// and held by no session.
void remove_rooms(const std::string& area_directory, const std::vector<std::string>& names);

/// Removes the rooms beside `area_directory` that no session holds, with
/// what they hold; the number of such rooms found.
int remove_stale_rooms(const std::string& area_directory);

}  // namespace ruk::upload
