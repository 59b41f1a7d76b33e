// Well-formed UTF-8, byte by byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace ruk {

/// The length (1 to 4) of the well-formed UTF-8 character that `bytes`
/// starts with, or 0 when it starts with none: a stray continuation byte,
/// a cut sequence, an overlong form, a surrogate or a value past U+10FFFF.
std::size_t utf8_char_length(std::string_view bytes);

}  // namespace ruk
