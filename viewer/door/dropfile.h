// The dropfile a BBS package writes for a door: who the caller is, how
// the connection reaches the door and how long the caller may stay.
//
// Three layouts are read, told by the file's name (any case: DOOR32.SYS,
// DOOR.SYS, DORINFO<n>.DEF) and, for any other name, by the content:
// - DOOR32.SYS, 11 lines: 1 comm type (0 local, 1 serial, 2 telnet), 2 the
//   comm or socket handle, 3 baud, 4 BBS id, 5 user record, 6 real name,
//   7 alias, 8 security level, 9 minutes left, 10 emulation (0 ASCII,
//   1 ANSI, 2 Avatar, 3 RIP, 4 Max Graphics), 11 node.
// - DOOR.SYS, the 52-line form: 1 COM port ("COM0:" local), 10 user full
//   name, 17 last date called (MM/DD/YY), 19 minutes left, 20 graphics mode
//   (GR graphics, RIP, NG no graphics, 7E 7-bit), 26 user record number,
//   30 K downloaded today, 31 daily download K limit, 43 last new-files
//   scan date, 46 daily file limit, 47 files downloaded today; the rest not
//   used here. Lines past 20 are optional (the older 31-line form ends at
//   31); a blank one, or a date that is no date ("00/00/00"), gives nothing.
// - DORINFO1.DEF: 1 system name, 2-3 sysop's first and last name, 4 COM
//   port, 5 baud line ("2400 BAUD,N,8,1"), 6 "0", 7-8 user's first and last
//   name, 9 location, 10 graphics (0 ASCII, 1 ANSI, 2 Avatar, 3 ANSI with
//   Avatar), 11 security level, 12 minutes left.
// Lines end in CR LF or LF; blanks around a number and a DOS end-of-file
// mark (0x1A) are ignored. The lines that the door uses must all be there;
// later lines may be missing.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "scan_date.h"

namespace ruk::viewer {

enum class DropfileKind { kDoor32, kDoorSys, kDorinfo };

struct Dropfile {
  DropfileKind kind = DropfileKind::kDoor32;
  // Comm type 2 of DOOR32.SYS: the connection is the socket `handle`;
  // otherwise it is standard input and output.
  bool socket = false;
  int handle = -1;
  std::string user_name;
  // The caller's record in the BBS's user file (DOOR32.SYS line 5,
  // DOOR.SYS line 26); 0 where the dropfile gives none (DORINFO1.DEF).
  long user_record = 0;
  // The caller's line speed in bits a second (DOOR32.SYS line 3, DOOR.SYS
  // line 2, DORINFO1.DEF line 5); 0 when the line gives none.
  long baud = 0;
  int minutes_left = 0;
  // False for a caller whose terminal takes plain ASCII only.
  bool ansi = true;
  // DOOR.SYS only: the dates the new-files scan starts from where the door
  // keeps none, and the BBS's daily download limits and counts (a limit of
  // 0 is none given: the board's rukanda.ini default then holds).
  std::optional<CalendarDate> last_scan_date;
  std::optional<CalendarDate> last_call_date;
  std::optional<long> day_kilobytes_used;
  std::optional<long> day_kilobytes_limit;
  std::optional<long> day_files_used;
  std::optional<long> day_files_limit;
};

// A missing, short or malformed dropfile. what() names the file and, where
// there is one, the line: "DOOR32.SYS: line 9 (minutes left): ...".
class DropfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks the dropfile at `path`; throws DropfileError. A handle
// is checked to be a number, not to be open.
Dropfile read_dropfile(const std::string& path);

// The same for a dropfile's text, `name` standing for the file in messages
// and telling the layout (the last path component counts).
Dropfile parse_dropfile(std::string_view name, std::string_view text);

}  // namespace ruk::viewer
