#include "compiler_driver.h"

#include "command_line.h"
#include "compiler_main.h"
#include "failure.h"
#include "file_names.h"
#include "fixed_text.h"
#include "number_text.h"

namespace ruk {

CompileRequest parse_request(std::string_view tail, bool master_options) {
  const std::vector<std::string> words = command_words(tail);
  CompileRequest request;
  request.listing_name = std::string(word(words, 0));
  request.first_area = area_number(word(words, 1));
  if (master_options) {
    for (std::size_t i : {2, 3}) {
      const std::string option = upper_case(word(words, i));
      if (option == "/L") request.markers = true;
      if (option == "/A") request.area_names = true;
    }
  }
  return request;
}

std::optional<CompileRequest> start_run(const CompilerRules& rules, Console& console,
                                        const std::vector<std::string>& arguments, TextOutput& out,
                                        bool master_options) {
  if (console.has_terminal()) console.screen().select_mode();
  const std::string tail = command_tail(arguments);
  if (tail.empty()) {
    show_usage(console, out, rules.usage, std::nullopt);
    return std::nullopt;
  }
  return parse_request(tail, master_options);
}

CompileRun::CompileRun(const CompilerRules& rules, const CompileRequest& request)
    : rules_(rules),
      request_(request),
      listing_shown_(upper_case(request.listing_name)),
      listing_(ListingReader::open_listing(request.listing_name)),
      area_(request.first_area) {}

void CompileRun::begin_area(RunView& view) {
  record_number_ = 0;
  compiled_.emplace(CompiledListing::replace(area_));
  if (!areas_) areas_.emplace(AreaList::open_for_update());
  const AreaRecord record = areas_->read(area_);
  AreaHeader header;
  header.area = area_;
  header.area_name = ruk::view(record.area_name);
  header.listing_shown = listing_shown_;
  header.listing_length = listing_.length();
  view.start_area(header, compiled_listing_name(area_));
  listing_.skip_lines(record.skip_lines);
}

void CompileRun::end_area(bool stopped) {
  if (!stopped)
    for (long k = compiled_->count() + 1; k <= rules_.minimum_records; ++k)
      compiled_->write(k, filler_record());
  compiled_->close();
}

void CompileRun::next_area(RunView& view, std::string_view title) {
  if (first_marker_) {
    first_marker_ = false;
  } else {
    if (area_ >= kMaxAreaNumber) fail(failure::kOverflow, "area number past the last");
    ++area_;
  }
  end_area(false);
  if (request_.area_names) {
    // The new area keeps its own skip_lines: its record is read, named and
    // written back.
    AreaRecord record = areas_->read(area_);
    assign(record.area_name, title);
    areas_->write(area_, record);
    // The line right after a marker line is passed over with /A, as master
    // list utilities put a blank or ruler line there.
    listing_.skip_lines(1);
  }
  // A marker always starts its area, even as the listing's last line, so a
  // named area without entries gets an empty compiled listing.
  begin_area(view);
}

void CompileRun::end_run(bool stopped) {
  end_area(stopped);
  areas_->close();
}

}  // namespace ruk
