// D: the tagged files sent to the caller with ZMODEM, in door mode.
//
// Before anything is sent every tagged file is checked (download_files.h)
// and, in the order tagged, against the caller's time left at the
// caller's speed (ten bits a byte); each refused file is named with its
// reason, and logged. A batch past the caller's daily limits
// (caller_session.h) is refused whole, naming the limit and what is left.
// Then `sz` sends the rest in one batch through the
// door's connection (DoorConsole::relay()), the caller's terminal
// receiving on its own. The caller's time still counts: when it runs out,
// or the caller goes away, sz is ended and reaped, the files are logged
// with that result, and the door ends as it ends for those causes. After a
// batch that sz reports sent, its files are untagged; the screen comes
// back whole. Locally the key only says that downloads are for callers.
#pragma once

#include <string>

#include "console.h"
#include "viewer_state.h"

namespace ruk::viewer {

class DoorConsole;
class CallerSession;

/// The caller a door serves, for downloads.
struct DoorCaller {
  DoorConsole* console = nullptr;
  std::string name;  // as the dropfile gives it, for the log
  // The caller's stored state and daily limits.
  CallerSession* session = nullptr;
};

/// The D key on any screen that lists files; the screen is as it was after.
void download_tagged(Console& console, ViewerState& viewer);

}  // namespace ruk::viewer
