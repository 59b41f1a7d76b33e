/*
 * Joins the arguments into one text and cuts it again at blanks, so the bounds between arguments
 * are gone before words are looked up by index.
 */
#include "command_line.h"

namespace ruk {

std::string command_tail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  const std::size_t first = tail.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : tail.substr(first);
}

std::vector<std::string> command_words(std::string_view tail) {
  std::vector<std::string> words;
  if (tail.empty()) return words;
  std::size_t start = 0;
  // "A  /L" gives "A", "" and "/L". A tail ending in a blank gives an empty last word, as substr()
  // at the tail's size is "".
  while (words.size() < kMaxCommandWords) {
    const std::size_t blank = tail.find(' ', start);
    if (blank == std::string_view::npos) {
      words.emplace_back(tail.substr(start));
      break;
    }
    words.emplace_back(tail.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

// The view points into `words` and must not outlive it.
std::string_view word(const std::vector<std::string>& words, std::size_t index) {
  return index < words.size() ? std::string_view(words[index]) : std::string_view();
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace ruk
