// The area list "Arealist.Dat": 44-byte area records, record n is area n.
//
// Written by the Wildcat! compiler with /A and by rukarea; read by both
// compilers (name and header-line count of the area compiled), by rukarea and
// by the viewer (all names).
//
// Every change is a read-modify-write under one lock: the writer takes an
// exclusive flock(2) on the directory that holds the list (the directory
// itself, opened read-only: no lock file to leave behind or to be linked
// elsewhere), reads the list as it stands, changes it, writes the new list
// under a temporary name, renames it over the list and lets the lock go
// (update_area_list()). Readers take no lock: the rename gives them the old
// list or the new one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "record_reader.h"

namespace ruk {

struct AreaRecord {
  char area_name[42];
  std::int16_t skip_lines;  // on disk: signed 16-bit little-endian at offset 42
};
static_assert(sizeof(AreaRecord) == 44, "an area record is 44 bytes");

inline constexpr std::size_t kAreaRecordSize = 44;

// Area numbers run from 1 to this: the largest a 16-bit signed record number
// holds. A larger one is failure 6 (overflow), 0 or less failure 63.
inline constexpr long kMaxAreaNumber = 32767;

// The bytes of areas 1 to kMaxAreaNumber: all of an area list a program
// reads. Bytes past them are no area; they are copied unread when the list
// is replaced.
inline constexpr std::uint64_t kAreaListBytesRead =
    static_cast<std::uint64_t>(kMaxAreaNumber) * kAreaRecordSize;

void encode(const AreaRecord& r, std::uint8_t out[kAreaRecordSize]);
AreaRecord decode_area_record(const std::uint8_t in[kAreaRecordSize]);

/// The area list of the current directory as read: its name (found whatever
/// its case; kAreaListName when there is none), whether it exists, its whole
/// length and its first bytes, at most kAreaListBytesRead of them.
struct AreaListBytes {
  std::string path;
  bool exists = false;
  std::uint64_t length = 0;
  std::string bytes;
  // For a change: false drops the bytes past kAreaListBytesRead from the new
  // list (a list replaced whole); true copies them unchanged, which needs
  // `bytes` to stay kAreaListBytesRead long when the file was longer.
  bool keep_rest = true;
};

/// Reads the area list without the lock (what the last rename left). A name
/// that is no regular file is refused (failure 75); a missing list reads as
/// empty. Memory stays within kAreaListBytesRead whatever the file's length.
AreaListBytes read_area_list_bytes();

/// The area list's lock: the current directory, opened but not yet locked.
class AreaListLock {
 public:
  AreaListLock();
  ~AreaListLock();
  AreaListLock(const AreaListLock&) = delete;
  AreaListLock& operator=(const AreaListLock&) = delete;

  /// Waits for the exclusive lock, up to 30 seconds (a holder that keeps it
  /// longer is failure 75); a termination signal ends the wait
  /// (Interrupted).
  void lock();
  /// Lets the lock go; the destructor does so too.
  void unlock();

 private:
  int fd_ = -1;
  bool locked_ = false;
};

/// The one way the area list is changed. Under `lock` (taken and let go
/// here): reads the list as it stands, calls `change`, which edits the
/// bytes and returns whether anything is to be written, writes the new list
/// to a temporary file beside it, calls `before_rename` (a failure there
/// leaves the list as it was) and renames the temporary over the list. A
/// list that is a symbolic link is replaced only as atomic_file.h allows.
void update_area_list(AreaListLock& lock, const std::function<bool(AreaListBytes&)>& change,
                      const std::function<void()>& before_rename = {});

class AreaList {
 public:
  // For the compiler that writes names (/A): the existing list, found
  // whatever the case of its name, or none. It must be a regular file that
  // can be written and one the file replacement accepts (atomic_file.h).
  // Records are read from the list as it stood at
  // the start; writes are only noted. close() applies the noted records, and
  // nothing else, to the list as it stands then (update_area_list()); without
  // close() (a failure) the file stays as it was. Nothing is written when no
  // record was.
  static AreaList open_for_update();
  // For the viewer and a compiler that only reads: the existing list
  // read-only; a missing one has length 0 and nothing is created.
  static AreaList open_read_only();

  ~AreaList();
  AreaList(AreaList&& other) noexcept;
  AreaList& operator=(AreaList&&) = delete;
  AreaList(const AreaList&) = delete;
  AreaList& operator=(const AreaList&) = delete;

  // Record n, with the records noted by write() and set_name(); past the end
  // all zero bytes (empty name, skip_lines 0).
  AreaRecord read(long n);
  // Notes record n (1 to kMaxAreaNumber) whole; at close() records between
  // the list's end and n become zero bytes.
  void write(long n, const AreaRecord& r);
  // Notes only area n's name: at close() the record keeps the skip_lines the
  // list has then.
  void set_name(long n, const char (&area_name)[42]);
  std::uint64_t length();
  long count() { return static_cast<long>(length() / kAreaRecordSize); }
  void close();

 private:
  struct Noted {
    AreaRecord record;
    bool name_only;
  };

  AreaList() = default;
  void note(long n, const AreaRecord& r, bool name_only);

  bool updating_ = false;
  std::optional<RecordReader> file_;  // read-only: the list; updating: unused
  // Updating: the path found at the start, the file as it was then (-1 when
  // there was none) and the noted records.
  std::string path_;
  int old_fd_ = -1;
  std::uint64_t old_length_ = 0;
  std::map<long, Noted> noted_;
};

}  // namespace ruk
