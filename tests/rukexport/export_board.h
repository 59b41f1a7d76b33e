// A small board for the exporter's tests, written record by record in the
// current directory (a TempDir): areas with continuation records, filler
// records, a continuation record before the first entry, a size in the
// unit form, a blank date, box characters and hostile text; and the real
// rukexport run over it.
#pragma once

#include <string>
#include <vector>

#include "compiled_listing.h"
#include "cp437.h"
#include "file_records.h"
#include "run_program.h"

namespace ruk::testing {

// Every byte value, 0 to 255, in order: what the all-bytes entry's
// description and continuation records hold, 53 to a record.
inline std::string every_byte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Code page 437 as UTF-8, as the exporter must write it (code 0 a blank).
inline std::string utf8_of(std::string_view cp437) {
  std::string out;
  for (char c : cp437) append_utf8(out, cp437_to_unicode(static_cast<unsigned char>(c)));
  return out;
}

// A continuation record: blank name, size and factor, the entry's date.
inline FileRecord continuation(std::string_view text, std::string_view date = "Mar 93") {
  return entry("", "", date, text, 0);
}

inline const std::string kHostileName = "<script>alert(\"area\")</script> & 'co'";
inline const std::string kHostileText = "</td><script>window.pwned=1</script>\"q\" 'a' &amp;";
inline const std::string kBoxName = std::string("Utilities \xC9\xCD\xBB");

// Area 1: two entries, the first with two continuation records, then the
// filler records rukdor pads with. Area 2 (box characters in its name):
// an orphan continuation record, a unit-form size, a blank date. Area 3
// (hostile name): hostile text and an entry whose description and four
// continuation records hold every byte value.
inline void write_board() {
  write_area_list({"Games", kBoxName, kHostileName});
  write_listing(1, {entry("CHESS4.ZIP", " 219", "Mar 93", "Chess with four levels", 219),
                    continuation("VGA board and a move list"), continuation("Shareware \"$5\""),
                    entry("SOLITR.ZIP", "  88", "Jan 93", "Nine solitaire games", 88),
                    filler_record(), filler_record(), filler_record()});
  write_listing(2, {continuation("continues nothing"),
                    entry("BIGDISK.IMG", " 12M", "Dec 99", "A disk image of 12 MB", 12288),
                    entry("NODATE.TXT", "   3", "", "A file without a date", 3)});
  std::vector<FileRecord> hostile = {
      entry("EVIL\".ZIP", "   1", "Feb 01", kHostileText, 1),
      entry("ALLBYTES.BIN", "   2", "Oct 26", every_byte().substr(0, 53), 2)};
  for (std::size_t at = 53; at < 256; at += 53)
    hostile.push_back(continuation(every_byte().substr(at, 53), "Oct 26"));
  write_listing(3, hostile);
}

inline ProgramResult export_board(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), RUKEXPORT_PATH);
  return run_program(arguments);
}

}  // namespace ruk::testing
