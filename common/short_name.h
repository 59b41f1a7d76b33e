// The name a file is listed under when its own name does not fit an entry.
//
// An entry's name is 12 characters and the compilers tell an entry by a
// full stop among them, so a file of today ("Quarterly Report 2026.pdf",
// "README") is listed under a short form worked out from its name alone.
// The directory scanner writes that form into the listing; the door finds
// the file again by working it out anew for every file of the directory.
// Both sides must agree, so this is the one place the rule is written.
#pragma once

#include <string>
#include <string_view>

namespace ruk {

/// True when `name` can stand in an entry as it is: 1 to 12 characters,
/// none a blank or a control byte, and a full stop that is not the first.
bool fits_entry_name(std::string_view name);

/// The short form of `name`: up to five characters of its stem (blanks,
/// full stops and control bytes left out), "~", two characters of a hash
/// of the whole name, then "." and up to three characters of the
/// extension (the text after the last full stop). At most 12 characters,
/// always with a full stop. The same name always gives the same form.
std::string short_entry_name(std::string_view name);

/// The name `name` is listed under: itself when it fits, else its short form.
std::string listed_name(std::string_view name);

}  // namespace ruk
