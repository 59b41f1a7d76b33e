// `rukarea callers`: the door's callers as the board's database keeps them
// (caller_db.h), and `rukarea callers --reset ID`, which forgets one.
#pragma once

#include <string>

#include "commands.h"

namespace ruk::area {

/// A table of every caller the database named in rukanda.ini holds: row
/// number, user record, name, sessions, the last call, the new-files
/// pointer, today's downloads and the totals; with `json` the same as
/// JSON. A board without the database has no callers (it is not created).
/// A database that cannot be read is refused with the reason.
CommandOutput list_callers(bool json);

/// Forgets the caller of row `id_text` (its state begins anew at the next
/// call); the answer said through `say`. An unknown row is refused.
CommandOutput reset_caller(const std::string& id_text, const Say& say);

}  // namespace ruk::area
