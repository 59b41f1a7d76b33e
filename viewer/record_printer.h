// F5: the current record as one line on the printer LPT1.
#pragma once

#include <string>

#include "compiled_listing.h"
#include "printer.h"

namespace ruk::viewer {

// filename (12) + " " + size_text without trailing blanks + "K " + date (8)
// + " " + description (53, trailing blanks kept). Unlike the screen, the
// size and date show even when the size is blank or "0K".
std::string printed_line(const FileRecord& r);

// Sends printed_line(r); the printer adds CR LF. A printer that is not
// ready raises its failure, which ends the program; a door's printer
// returns false instead.
bool print_record(Printer& printer, const FileRecord& r);

}  // namespace ruk::viewer
