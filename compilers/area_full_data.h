// What a compile keeps beside each record of an area (full_data.h): what the
// listing's line gives beyond the record, and, where the board's settings
// name the area's directory ("[area N] files = DIR" in rukanda.ini), what
// the file on disk says.
//
// The file of an entry is found by the door's rule (area_directory.h), so
// that the data kept is that of the file a caller would be sent. Where it
// is found:
// - its size in bytes stands for the listing's;
// - the day of its mtime (local time) is the day the board got it, and the
//   mtime itself is kept;
// - a name longer than an entry holds, found by its short form, is the
//   whole name.
// Elsewhere the listing's byte count, its date (also as the day the board
// got the file) and the whole name where the record's 12 characters cut it.
#pragma once

#include <optional>
#include <string>

#include "area_directory.h"
#include "area_reader.h"
#include "board_config.h"
#include "full_data.h"

namespace ruk {

class AreaFullData {
 public:
  /// For area `area` of the board's settings `config`: its directory, where
  /// one is set, opened and its names read once now. When it cannot be,
  /// `note` tells why ("area 3: files = /srv/x: the area's download
  /// directory is missing"), and the listing's data alone is kept.
  AreaFullData(const BoardConfig& config, long area, std::string& note);

  /// The full data of an entry (as an area reader read it: its record and
  /// what its line gives beyond it), as the rules above give it.
  FullData of_entry(const ReadLine& entry) const {
    FullData data;
    of_entry(entry, data);
    return data;
  }
  /// The same into `data`, every member set anew: a compile keeps one
  /// FullData for all its lines. Inline for what the line gives, which is
  /// all there is where no directory is known.
  void of_entry(const ReadLine& entry, FullData& data) const {
    data.bytes = entry.bytes;
    data.listed = entry.full_date;
    data.added = entry.full_date;
    data.added_time.reset();
    if (entry.full_name)
      data.name.assign(entry.full_name->substr(0, kLongestFullName));
    else
      data.name.clear();
    data.name_source = NameSource::listing;
    if (directory_) add_file_data(entry, data);
  }

  /// Whether the area's directory is known and could be read.
  bool has_directory() const { return directory_.has_value(); }

  /// What fill_blanks() did with an entry's record.
  enum class DiskFill : char {
    not_needed,  // its size and date are in the listing, or no directory is known
    taken,       // its blank size or date was taken from its file
    not_found,   // no regular file of its name lies in the directory
  };
  /// An entry of a listing that gives no size or no date (FILES.BBS): the
  /// blank size (in K, as size_text.h writes it) and the blank date
  /// ("Mon YY" of the file's mtime, local time) of `record` taken from the
  /// file its name finds by the door's rule. Fields the listing gave stay.
  DiskFill fill_blanks(FileRecord& record) const;

 private:
  // What the entry's file in the area's directory says, over what the
  // line gave.
  void add_file_data(const ReadLine& entry, FullData& data) const;

  std::optional<AreaDirectory> directory_;
};

}  // namespace ruk
