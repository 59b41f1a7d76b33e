// The size fields of a file record: `size_text` and `dl_factor`, written from
// a size in bytes or K, and read back for the viewer's totals and download
// times.
//
// A size of up to 9,999 K is written as its number right-aligned in the four
// characters of `size_text` ("  12", "9999"). A larger one does not fit
// there: it is written as a whole number of at most three digits and a unit
// letter, M (1,024 K) or G (1,048,576 K), rounded up, right-aligned in the
// same four characters (" 10M", " 12M", "700M", "  4G"); `dl_factor` holds
// the size in K, saturated at 32767. The fifth character is a blank in
// every form.
//
// The unit letter is read only where `dl_factor` is 10,000 or more, as it is
// for every size written in the unit form and for no record written before
// that form (their factor is the number of the four characters, or a
// hundredth of a byte count of at most seven digits, below 10,000): files
// compiled before read exactly as they always did.
#pragma once

#include <cstdint>
#include <string_view>

namespace ruk {

// The whole kilobytes of a size text: blanks at both ends removed, its first
// four characters read as the longest leading number (an optional sign,
// digits, an optional point and digits), the fraction dropped by rounding
// down; 0 when it does not begin with a number. A unit letter is not read.
long size_kilobytes(std::string_view size_text);

// The K a record's size fields stand for, as the totals add them: the
// unit form's number times its unit when the text is one and `dl_factor`
// (read unsigned) is 10,000 or more ("700M" counts 716,800), otherwise
// size_kilobytes(size_text).
long size_kilobytes(std::string_view size_text, std::int16_t dl_factor);

// The K the download times are worked out from: `dl_factor` read unsigned,
// except where it is saturated at 32767 and the text is in the unit form,
// whose number times its unit is then the larger, truer size.
long download_kilobytes(std::string_view size_text, std::int16_t dl_factor);

// The unit letter of a size text in the unit form ('M' or 'G'), or 0.
// Meant for how a record's size is shown: with a unit the "K" the viewer
// puts after a size is not added.
char size_unit(std::string_view size_text, std::int16_t dl_factor);

// The size fields of a file of `kilobytes` K (a negative size counts 0).
struct SizeField {
  char text[4];  // `size_text` without its closing blank
  std::int16_t dl_factor;
};
SizeField size_field_of_kilobytes(long long kilobytes);

// The same of a file of `bytes` bytes: its K are bytes / 1024 rounded up.
SizeField size_field_of_bytes(long long bytes);

// Bytes / 1024 rounded up (0 for 0 or fewer bytes).
long long kilobytes_of_bytes(long long bytes);

}  // namespace ruk
