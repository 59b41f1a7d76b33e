// The name a file is listed under when its own name does not fit an entry.
//
// An entry's name is 12 characters of code page 437 and the compilers tell
// an entry by a full stop among them, so a file of today ("Quarterly Report
// 2026.pdf", "README", "Téléchargement.zip" in UTF-8) is listed under a
// short form worked out from its name alone. The directory scanner writes
// that form into the listing; the door finds the file again by working it
// out anew for every file of the directory. Both sides must agree, so this
// is the one place the rule is written.
#pragma once

#include <string>
#include <string_view>

namespace ruk {

/// True when `name` can stand in an entry as it is: 1 to 12 characters, all
/// printable ASCII (no blank, no control byte, no byte of a UTF-8 letter,
/// which code page 437 would show as other characters), and a full stop
/// that is not the first.
bool fits_entry_name(std::string_view name);

/// The short form of `name`: up to five characters of its stem, "~", two
/// characters of a hash of the whole name, then "." and up to three
/// characters of the extension (the text after the last full stop). Only
/// ASCII letters, digits, "_" and "-" of the name are taken, so that no
/// character of another alphabet is ever cut apart. At most 12 characters,
/// always with a full stop. The same name always gives the same form.
std::string short_entry_name(std::string_view name);

/// The name `name` is listed under: itself when it fits, else its short form.
std::string listed_name(std::string_view name);

/// The name listings written before the rule above listed `name` under,
/// when every byte above the blank but the full stop was taken (a UTF-8
/// letter cut apart): a file listed so is still found by it. The same as
/// listed_name() for most names.
std::string earlier_listed_name(std::string_view name);

/// True when the file `name` answers to the entry name `entry`, in any
/// case: its own name, the name it is listed under, or the one listings
/// written before gave it.
bool answers_to_entry(std::string_view name, std::string_view entry);

}  // namespace ruk
