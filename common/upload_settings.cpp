/*
 * Turns the [uploads] keys, handed over one at a time, into an UploadSettings, then judges the
 * result as a whole. take_upload_setting() picks a parser by key; a number or size reaches its
 * field only once it parses and lies in range, so a refused one leaves the former value standing.
 * The check's command is split into words whose placeholders are verified but not filled in.
 * unfit_uploads() belongs after the last key, since it tests what the settings need of each other.
 */
#include "upload_settings.h"

#include <charconv>

#include "file_names.h"

namespace ruk {

namespace {

// Past any file or disk a board keeps: 4096G.
constexpr std::int64_t kLargestSize = std::int64_t{4096} * 1024 * 1024 * 1024;
// More files in one batch than any caller types descriptions for.
constexpr long kMostFiles = 1000;
// An hour: a check that takes longer holds the caller's line too long.
constexpr long kLongestCheck = 3600;

const char* const kPlaceholders[] = {"{file}", "{name}", "{size}", "{area}", "{caller}"};

// from_chars takes no leading blank or plus sign and reports overflow; comparing `end` with the
// text's end refuses trailing characters, as in "12x". A minus sign does parse, so callers test
// the lower bound.
bool whole_number(std::string_view text, std::int64_t& n) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A whole number of bytes, or of K, M or G with the unit's letter.
bool size_value(std::string_view text, std::int64_t& bytes) {
  std::int64_t unit = 1;
  if (!text.empty()) {
    const char last = text.back();
    if (last == 'K' || last == 'k') unit = 1024;
    if (last == 'M' || last == 'm') unit = 1024 * 1024;
    if (last == 'G' || last == 'g') unit = 1024 * 1024 * 1024;
    // A letter alone, such as "K", leaves an empty text, which whole_number() refuses.
    if (unit != 1) text.remove_suffix(1);
  }
  std::int64_t n = 0;
  // Dividing the limit keeps the product below from overflowing: for G the quotient is 4096, so
  // "4096G" passes and "4097G" is refused.
  if (!whole_number(text, n) || n < 0 || n > kLargestSize / unit) return false;
  bytes = n * unit;
  return true;
}

bool number_in(std::string_view key, std::string_view value, long low, long high, long& out,
               std::string& error) {
  std::int64_t n = 0;
  if (!whole_number(value, n) || n < low || n > high) {
    error = std::string(key) + " = " + std::string(value) + ": not a whole number from " +
            std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  out = static_cast<long>(n);
  return true;
}

bool size_in(std::string_view key, std::string_view value, std::int64_t low, std::int64_t& out,
             std::string& error) {
  std::int64_t n = 0;
  // size_value() has already held the upper limit, so just the lower one is tested here.
  if (!size_value(value, n) || n < low) {
    error = std::string(key) + " = " + std::string(value) + ": not a size from " +
            std::to_string(low) + " to 4096G (bytes, or a number and K, M or G)";
    return false;
  }
  out = n;
  return true;
}

// Every "{...}" of `word` is one of the placeholders; else the first that
// is not.
std::string unknown_placeholder(std::string_view word) {
  for (std::size_t at = word.find('{'); at != std::string_view::npos; at = word.find('{', at)) {
    bool known = false;
    for (const char* p : kPlaceholders) {
      const std::string_view placeholder(p);
      if (word.substr(at, placeholder.size()) == placeholder) {
        known = true;
        // The search resumes behind the match: in "{file}.{ext}" it goes on from 6, finds the
        // brace at 7 and returns "{ext}".
        at += placeholder.size();
        break;
      }
    }
    if (!known) {
      const auto close = word.find('}', at);
      // Without a closing brace the "{" alone is returned, which is not empty and so still counts
      // as a refusal.
      return std::string(word.substr(at, close == std::string_view::npos ? 1 : close - at + 1));
    }
  }
  return "";
}

}  // namespace

bool split_check_words(std::string_view text, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::string word;
  bool in_word = false, quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // A quote starts a word even with nothing inside the pair, so "" yields an empty argument.
      // Quotes within a word join its parts: a"b c"d becomes the one word ab cd.
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (quoted) {
    error = "check = " + std::string(text) + ": a double quote is not closed";
    return false;
  }
  if (in_word) words.push_back(word);
  // The order matters: front() may be called only on a list, and then a word, that is not empty.
  // An empty check value is refused here too.
  if (words.empty() || words.front().empty() || words.front().front() != '/') {
    error = "check = " + std::string(text) + ": the program must be named by its full path";
    return false;
  }
  for (const std::string& w : words)
    if (const std::string bad = unknown_placeholder(w); !bad.empty()) {
      error = "check = " + std::string(text) + ": " + bad +
              " is no placeholder ({file}, {name}, {size}, {area}, {caller})";
      return false;
    }
  return true;
}

bool take_upload_setting(UploadSettings& settings, std::string_view key, std::string_view value,
                         std::string& error) {
  if (same_name_ignoring_case(key, "area"))
    return number_in("area", value, 1, 32767, settings.area, error);
  if (same_name_ignoring_case(key, "max_bytes"))
    return size_in("max_bytes", value, 1, settings.max_bytes, error);
  if (same_name_ignoring_case(key, "max_files"))
    return number_in("max_files", value, 1, kMostFiles, settings.max_files, error);
  if (same_name_ignoring_case(key, "min_free"))
    return size_in("min_free", value, 0, settings.min_free, error);
  if (same_name_ignoring_case(key, "check_seconds"))
    return number_in("check_seconds", value, 1, kLongestCheck, settings.check_seconds, error);
  if (same_name_ignoring_case(key, "check")) return split_check_words(value, settings.check, error);
  if (same_name_ignoring_case(key, "listing")) {
    if (value.empty()) {
      error = "listing = : no file";
      return false;
    }
    settings.listing = value;
  }
  if (same_name_ignoring_case(key, "quarantine")) {
    if (value.empty()) {
      error = "quarantine = : no directory";
      return false;
    }
    settings.quarantine = value;
  }
  // Reached by a stored listing or quarantine and by a key that matched nothing, so an unknown key
  // counts as success.
  return true;
}

std::string unfit_uploads(const UploadSettings& settings,
                          const std::map<long, std::string>& directories) {
  // 0 can only be the default, as take_upload_setting() accepts areas from 1.
  if (settings.area == 0) return "[uploads] names no area (area = N)";
  if (directories.count(settings.area) == 0)
    return "[uploads] area = " + std::to_string(settings.area) + ": the area has no files = DIR" +
           " in [area " + std::to_string(settings.area) + "]";
  if (settings.listing.empty())
    return "[uploads] names no listing (listing = FILE) for area " + std::to_string(settings.area);
  if (!settings.check.empty() && settings.quarantine.empty())
    return "[uploads] has a check but no quarantine = DIR for the files it refuses";
  return "";
}

}  // namespace ruk
