// `rukarea files N DIR`: where area N's files are, in the board's
// configuration (rukanda.ini, see board_config.h), and how `rukarea list`
// shows the directories set there.
#pragma once

#include <map>
#include <string>

#include "commands.h"

namespace ruk::area {

/// Sets area `area_text`'s `files` to `directory` in the current
/// directory's configuration, creating it when there is none and keeping
/// every other line; the file is replaced whole (atomic_file.h) under the
/// area list's lock (area_list.h), so that changes at once are all kept.
/// Refuses a bad number, an unfit directory value and a configuration inih
/// cannot read, before anything is written. A directory that does not exist (yet)
/// is set all the same, with a note. The answer is said through `say`
/// before the rename: one that cannot be said leaves the file as it was.
CommandOutput set_area_files(const std::string& area_text, const std::string& directory,
                             const Say& say);

/// The lines `rukarea list` adds under its table: each area's directory,
/// as the file system spells it ("" when the configuration sets none).
std::string file_directories_text();

/// Area number -> file directory, for the list's JSON; refuses a
/// configuration inih cannot read.
std::map<long, std::string> configured_directories();

}  // namespace ruk::area
