// Area titles of master listings beyond the "**** " marker: the shapes
// boards used to head an area, found over a whole listing.
//
//   bracketed  "=====[ DIR-30 Games ]=====", "[ Dir 59  Empty ]",
//              "<<  Business Applications >>", "║ Games ║": a title in
//              brackets, "<<" ">>" or box bars, with only banner characters
//              and blanks outside them
//   numbered   "Area 1: Games", "Section 1 - Games", "Dir 4 - Utilities",
//              "Directory 3: ...", "Conference 2: ...", "File area 5 - ..."
//   boxed      a line of text alone between two banner lines ("*****" /
//              "New Gifs dir1" / "*****"), the bars at its ends taken off
//
// A shape heads areas only when the listing holds it at least twice, on
// lines that are no entries; of several shapes the one found most often
// wins. Each title line is then known by its text, so that the compile
// pass tells it by the line alone.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ruk::fields {

enum class TitleForm { none, bracketed, numbered, boxed };

// "lines like \"=====[ Title ]=====\"" and so on; "" for none.
std::string_view title_form_text(TitleForm form);

struct AreaTitles {
  TitleForm form = TitleForm::none;
  // A title line's text -> its title; looked up by a line's view.
  std::map<std::string, std::string, std::less<>> titles;
  long found = 0;  // title lines, more than are kept

  // The title when `line` is one of the title lines, else nothing.
  std::optional<std::string_view> title_of(std::string_view line) const;
};

class TitleFinder {
 public:
  // Every line of the listing, in order.
  void add(std::string_view line);
  // The titles of the shape found most often (at least twice).
  AreaTitles finish();

 private:
  // Title lines kept per shape: more than any listing has areas, so that
  // memory stays bounded whatever a listing repeats.
  static constexpr std::size_t kMaxKept = 4096;
  void note(TitleForm form, std::string_view line, std::string_view title);

  // Per TitleForm (none included, which no line has).
  static constexpr std::size_t kForms = static_cast<std::size_t>(TitleForm::boxed) + 1;
  std::map<std::string, std::string, std::less<>> kept_[kForms];
  long counts_[kForms] = {};
  // The two lines before this one, whether each is a banner, and whether
  // the last is an entry (known only once asked: few lines need it).
  std::string before_last_, last_;
  bool before_last_banner_ = false;
  bool last_banner_ = false;
  enum class Known : char { no, entry, not_entry };
  Known last_entry_ = Known::no;
  long lines_ = 0;
};

}  // namespace ruk::fields
