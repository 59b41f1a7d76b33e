// The PCBoard listing line: fixed columns, every line a record.
//
//   columns 1-12   name                       -> filename
//   column  13     passed over
//   columns 14-20  size column (bytes)        -> size_text (its columns
//                                                15-18), dl_factor (its
//                                                number / 100)
//   columns 21-23  passed over
//   columns 24-31  date "MM-DD-YY"            -> date, converted
//   columns 32-33  passed over
//   columns 34-    description                -> description (53 kept)
//
// A line ends at its line end, in whatever column that comes; the columns it
// did not reach are empty. There is no entry test: a continuation line
// (blanks in columns 1-23, "| text" under its entry) gives a continuation
// record with a blank name and size, dl_factor 0, and the entry's date
// carried on by the date conversion; an empty line gives one with an empty
// description as well.
#pragma once

#include "compiled_listing.h"
#include "date_conversion.h"
#include "record_fields.h"

namespace ruk {

// The record of a line: the columns cut or blank padded to their fields,
// size_text columns 15-18 and a blank, dl_factor the size column's leading
// number (after leading blanks; signs, points, letters or inner blanks end
// it, so "325,224" reads 325) divided by 100 and rounded down, saturated at
// 32767; the date converted (its month text carries on to the next line).
FileRecord pcboard_record(const LineColumns& line, DateConversion& dates);

}  // namespace ruk
