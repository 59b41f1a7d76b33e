#include "area_titles.h"

#include <utility>

#include "entry_fields.h"
#include "entry_pattern.h"
#include "listing_characters.h"

namespace ruk::fields {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// A character that may stand around a title: a blank or a banner
// character other than a bar.
bool outside(char c) {
  return is_blank(c) || (is_banner_character(c) && !is_bar(c));
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool starts_with_word(std::string_view text, std::string_view lower_word) {
  if (text.size() <= lower_word.size()) return false;
  for (std::size_t i = 0; i < lower_word.size(); ++i)
    if (lower(text[i]) != lower_word[i]) return false;
  return is_blank(text[lower_word.size()]);
}

bool has_letter(std::string_view text) {
  for (char c : text)
    if (is_letter(c)) return true;
  return false;
}

// "[ Title ]" and its kin, with only banner characters outside.
std::optional<std::string_view> bracketed_title(std::string_view line) {
  std::size_t open = 0;
  while (open < line.size() && outside(line[open])) ++open;
  if (open == line.size()) return std::nullopt;
  std::string_view closing;
  std::size_t width = 1;
  if (line[open] == '[') {
    closing = "]";
  } else if (line.substr(open, 2) == "<<") {
    closing = ">>";
    width = 2;
  } else if (is_bar(line[open])) {
    closing = line.substr(open, 1);
  } else {
    return std::nullopt;
  }
  const std::size_t close = line.find(closing, open + width);
  if (close == npos) return std::nullopt;
  for (std::size_t i = close + closing.size(); i < line.size(); ++i)
    if (!outside(line[i])) return std::nullopt;
  const std::string_view title = trimmed(line.substr(open + width, close - open - width));
  if (title.empty() || !has_letter(title) || title.find('[') != npos) return std::nullopt;
  return title;
}

// "Area 1: Games", "Section 1 - Games".
std::optional<std::string_view> numbered_title(std::string_view line) {
  static constexpr std::string_view kWords[] = {"area",       "section",     "dir",
                                                "directory",  "conference",  "file area",
                                                "files area", "file section"};
  const std::string_view text = trimmed(line);
  for (const std::string_view word : kWords) {
    if (!starts_with_word(text, word)) continue;
    std::size_t i = word.size();
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return std::nullopt;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i >= text.size() || (text[i] != ':' && text[i] != '-' && text[i] != '.'))
      return std::nullopt;
    const std::string_view title = trimmed(text.substr(i + 1));
    if (title.empty() || !has_letter(title)) return std::nullopt;
    return title;
  }
  return std::nullopt;
}

// The text of a line between banners, without the bars or stars at its ends.
std::optional<std::string_view> boxed_title(std::string_view line) {
  std::string_view t = trimmed(line);
  while (!t.empty() && (outside(t.front()) || is_bar(t.front()))) t.remove_prefix(1);
  while (!t.empty() && (outside(t.back()) || is_bar(t.back()))) t.remove_suffix(1);
  if (t.empty() || !has_letter(t)) return std::nullopt;
  return t;
}

bool entry_line(std::string_view line) {
  return read_freely(line, DateOrder::month_first).entry_like();
}

}  // namespace

std::string_view title_form_text(TitleForm form) {
  switch (form) {
    case TitleForm::bracketed:
      return "lines like \"=====[ Title ]=====\"";
    case TitleForm::numbered:
      return "lines like \"Area 1: Title\"";
    case TitleForm::boxed:
      return "a title line between two banner lines";
    case TitleForm::none:
      break;
  }
  return "";
}

std::optional<std::string_view> AreaTitles::title_of(std::string_view line) const {
  if (form == TitleForm::none) return std::nullopt;
  const auto it = titles.find(line);
  if (it == titles.end()) return std::nullopt;
  return std::string_view(it->second);
}

void TitleFinder::note(TitleForm form, std::string_view line, std::string_view title) {
  const auto i = static_cast<std::size_t>(form);
  ++counts_[i];
  // Past kMaxKept a line still counts towards the choice of form, but title_of() will not know it.
  if (kept_[i].size() < kMaxKept) kept_[i].emplace(std::string(line), std::string(title));
}

void TitleFinder::add(std::string_view line) {
  ++lines_;
  // Each line is looked at as a banner once, and read as an entry only
  // where a title's shape makes it matter: the line's fields are the
  // costly part.
  const bool banner = banner_line(line);
  // The line before this one, between two banners.
  if (lines_ >= 3 && banner && before_last_banner_ && !last_banner_) {
    if (last_entry_ == Known::no) last_entry_ = entry_line(last_) ? Known::entry : Known::not_entry;
    if (last_entry_ == Known::not_entry && !bracketed_title(last_))
      if (const auto title = boxed_title(last_)) note(TitleForm::boxed, last_, *title);
  }
  Known entry = Known::no;
  if (const auto title = bracketed_title(line)) {
    entry = entry_line(line) ? Known::entry : Known::not_entry;
    if (entry == Known::not_entry) note(TitleForm::bracketed, line, *title);
  } else if (const auto numbered = numbered_title(line)) {
    entry = entry_line(line) ? Known::entry : Known::not_entry;
    if (entry == Known::not_entry) note(TitleForm::numbered, line, *numbered);
  }
  // The two lines kept in place: their storage serves every line.
  std::swap(before_last_, last_);
  last_.assign(line);
  before_last_banner_ = std::exchange(last_banner_, banner);
  last_entry_ = entry;
}

AreaTitles TitleFinder::finish() {
  AreaTitles found;
  std::size_t best = 0;
  // A shape heads areas only when the listing holds it twice: one line of
  // it is any heading.
  constexpr long kLeastTitles = 2;
  for (std::size_t i = 1; i < kForms; ++i)
    if (counts_[i] >= kLeastTitles && counts_[i] > counts_[best]) best = i;
  if (best != 0) {
    found.form = static_cast<TitleForm>(best);
    found.titles = std::move(kept_[best]);
    found.found = counts_[best];
  }
  *this = TitleFinder();
  return found;
}

}  // namespace ruk::fields
