/*
 * Decides what becomes of each received file and carries it out. check_received() stops at the
 * first check that fails: refused() then deletes the file from the room, while a file the check
 * program does not take is moved by quarantine(). The FileVerdict carries the new name and the
 * hash on to enter_area(), which renames the file into the area, and to remember_hash(), which
 * looks for it there and so has to come after the move.
 */
#include "upload_intake.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "duplicate_check.h"
#include "failure.h"
#include "listing_file.h"
#include "listing_lines.h"
#include "size_text.h"
#include "upload_check.h"

namespace ruk::upload {

namespace {

// Another file of a name already in the quarantine gets a number after it.
constexpr int kMostQuarantineNames = 1000;

// The settings' area must be a key of `directories`: at() throws std::out_of_range otherwise.
std::string upload_directory(const Intake& intake) {
  return intake.directories.at(intake.settings.area);
}

std::string size_words(std::int64_t bytes) {
  return std::to_string(bytes) + " bytes";
}

// Deletes the file first, so `v.received` must still name it in the room; the verdict keeps what
// the earlier checks filled in.
FileVerdict refused(FileVerdict v, UploadRoom& room, std::string reason) {
  room.remove(v.received);
  v.verdict = Verdict::kRefused;
  v.reason = std::move(reason);
  return v;
}

// Free bytes on the disk of `directory`; nullopt when it cannot be told.
std::optional<std::int64_t> free_bytes(const std::string& directory) {
  struct statvfs fs {};
  if (::statvfs(directory.c_str(), &fs) != 0) return std::nullopt;
  // f_bavail counts the blocks open to unprivileged processes, in units of f_frsize: 1000 blocks
  // of 4096 bytes give 4096000.
  return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
}

std::optional<Sha256> hash_in_room(UploadRoom& room, const std::string& name) {
  const int fd = ::openat(room.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<Sha256> hash;
  try {
    hash = sha256_of(fd, name);
  } catch (const Failure&) {
    hash.reset();  // unread: the file is refused as unreadable
  }
  ::close(fd);
  return hash;
}

// Moves the room's `name` into the quarantine under it, or under it and a
// number when the quarantine has one of that name; false when it cannot.
bool quarantine(UploadRoom& room, const std::string& name, const std::string& directory,
                std::string& where) {
  const int q = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (q < 0) return false;
  bool moved = false;
  // The names tried are "a.zip", "a.zip.1" and so on up to "a.zip.999".
  for (int n = 0; n < kMostQuarantineNames && !moved; ++n) {
    const std::string target = n == 0 ? name : name + "." + std::to_string(n);
    // RENAME_NOREPLACE tests for the name and moves the file in one step, so two sessions holding
    // files of the same name cannot overwrite each other's.
    if (::renameat2(room.fd(), name.c_str(), q, target.c_str(), RENAME_NOREPLACE) == 0) {
      moved = true;
      where = directory + "/" + target;
    } else if (errno != EEXIST) {
      // Any other error, such as EXDEV for a quarantine on another file system, would not go away
      // with another number.
      break;
    }
  }
  ::close(q);
  return moved;
}

FileVerdict after_check(FileVerdict v, UploadRoom& room, const Intake& intake) {
  const std::string path = room.path() + "/" + v.received;
  const CheckResult r = run_check(intake.settings.check,
                                  {path, v.name.name, v.bytes, intake.settings.area, intake.caller},
                                  static_cast<double>(intake.settings.check_seconds));
  v.detail = "check: " + r.detail;
  if (r.answer == CheckAnswer::kTaken) return v;
  std::string where;
  // `where` is set only by a successful move. Without one the file is deleted as refused, so it
  // never stays in the room as if it had passed.
  if (!quarantine(room, v.received, intake.settings.quarantine, where))
    return refused(std::move(v), room, "the check did not take it, and it could not be held");
  v.verdict = Verdict::kQuarantined;
  v.reason = r.answer == CheckAnswer::kRefused ? "refused by the board's check"
                                               : "held for the sysop by the board's check";
  v.detail += ", kept as " + where;
  return v;
}

}  // namespace

FileVerdict check_received(UploadRoom& room, const std::string& received, long position,
                           const std::vector<std::string>& area_names, const Intake& intake) {
  FileVerdict v;
  v.received = received;
  v.verdict = Verdict::kPassed;
  struct stat st {};
  if (::fstatat(room.fd(), received.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return refused(std::move(v), room, "not a file that arrived whole");
  v.bytes = st.st_size;
  v.name = check_received_name(received, area_names);
  if (!v.name.refusal.empty()) return refused(std::move(v), room, v.name.refusal);
  // The limit itself is allowed: with max_files 10, position 10 goes on and position 11 is
  // refused. The size limit below works the same way.
  if (position > intake.settings.max_files)
    return refused(
        std::move(v), room,
        "past the " + std::to_string(intake.settings.max_files) + " files a batch may hold");
  if (v.bytes > intake.settings.max_bytes)
    return refused(std::move(v), room,
                   size_words(v.bytes) + ", more than the " +
                       size_words(intake.settings.max_bytes) + " a file may have");
  const auto free = free_bytes(upload_directory(intake));
  // Free space that cannot be told does not refuse the file. The file already takes up its own
  // bytes in the room, so on a shared disk this compares what is left after it.
  if (free && *free < intake.settings.min_free)
    return refused(std::move(v), room, "the board's disk is full");
  // The hash is worked out even without a database, so an unreadable file is refused either way.
  v.hash = hash_in_room(room, received);
  if (!v.hash) return refused(std::move(v), room, "it could not be read");
  if (intake.hashes != nullptr) {
    const DuplicateSearch found =
        find_duplicate(*v.hash, v.bytes, intake.directories, *intake.hashes);
    if (found.found)
      return refused(std::move(v), room,
                     "the board has it already: area " + std::to_string(found.found->area) + ", " +
                         found.found->name);
  }
  // The check program comes last because it may run for up to check_seconds; files the cheaper
  // tests refuse never start it.
  if (!intake.settings.check.empty()) return after_check(std::move(v), room, intake);
  return v;
}

bool enter_area(UploadRoom& room, const FileVerdict& file, const Intake& intake, std::string& why) {
  const std::string directory = upload_directory(intake);
  const int area = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (area < 0) {
    why = directory + ": " + std::strerror(errno);
    return false;
  }
  // The name was compared with the area's names earlier, and another file may have taken it since;
  // RENAME_NOREPLACE closes that gap.
  const bool moved = ::renameat2(room.fd(), file.received.c_str(), area, file.name.name.c_str(),
                                 RENAME_NOREPLACE) == 0;
  // errno is read before close(), which could change it.
  if (!moved)
    why = errno == EEXIST ? "the area got a file of that name meanwhile" : std::strerror(errno);
  ::close(area);
  return moved;
}

void remember_hash(const FileVerdict& file, const Intake& intake) {
  if (intake.hashes == nullptr || !file.hash) return;
  const std::string directory = upload_directory(intake);
  struct stat st {};
  // Size and time are taken from the file at its place in the area, since the hash is stored under
  // that directory and name.
  if (::stat((directory + "/" + file.name.name).c_str(), &st) != 0) return;
  intake.hashes->store_file({directory, file.name.name, st.st_size, modified_ns(st), *file.hash});
}

std::vector<std::string> area_names(const std::string& directory, const std::string& listing) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    // Names that begin with a dot are left out, "." and ".." among them.
    while (const dirent* e = ::readdir(dir))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(dir);
  }
  struct stat st {};
  // Only a listing that does not exist ends here. lstat() finds a dangling link too, so that one
  // goes on to read_listing_file() and is not taken for a missing listing.
  if (::lstat(listing.c_str(), &st) != 0 && errno == ENOENT) return names;
  std::vector<scan::FileIdentity> skipped;
  for (const scan::OldEntry& e :
       scan::read_listing(scan::read_listing_file(listing, skipped)).entries)
    names.push_back(e.name);
  return names;
}

}  // namespace ruk::upload
