// The command tail of a compiler and its words.
//
// The tail is the program's arguments joined with single blanks, leading
// blanks removed. It is cut into at most 10 words: a word runs up to the next
// blank or the end of the tail, and every blank ends exactly one word, so two
// blanks in a row give an empty word. Words after the tenth are ignored.
//
// The words are kept as typed: the listing is opened by the name as typed
// (file_names.h matches it without regard to case when that spelling does not
// exist). The capitals of the tail serve the options and the screen only, so
// upper_case() is applied where those need it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ruk {

inline constexpr std::size_t kMaxCommandWords = 10;

// The arguments joined with single blanks, leading blanks removed. An
// argument that itself holds blanks is cut at them like any other text.
std::string command_tail(const std::vector<std::string>& arguments);

// The words of a tail (leading blanks already removed); at most 10. An empty
// tail has no words.
std::vector<std::string> command_words(std::string_view tail);

// Word `index` (0-based), or "" when the tail has fewer words.
std::string_view word(const std::vector<std::string>& words, std::size_t index);

// The letters a to z turned into capitals; nothing else changes.
std::string upper_case(std::string_view text);

}  // namespace ruk
