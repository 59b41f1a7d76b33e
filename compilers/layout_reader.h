// An area read with a layout of the table: the compiler's own layout, the
// one named with --layout NAME.
//
// Lines the layout reads as neither an entry nor a continuation line are
// passed over; so is a continuation line before the area's first entry (it
// continues nothing). The one exception is rukdor's own reading
// (`every_line_a_record`): there every line of the listing is a record, an
// entry when its name columns are not blank and a continuation record when
// they are.
#pragma once

#include <string_view>

#include "area_reader.h"
#include "date_conversion.h"
#include "listing_layouts.h"

namespace ruk {

class LayoutReader final : public AreaReader {
 public:
  /// Reads an area with `layout`; `dates` is the run's date conversion,
  /// whose month text carries on from area to area.
  LayoutReader(const Layout& layout, bool every_line_a_record, DateConversion& dates)
      : layout_(layout), every_line_a_record_(every_line_a_record), dates_(dates) {}

  void read(std::string_view line, ReadLine& out) override;
  /// An entry of the layout with a size, where the layout has sizes.
  bool entry_like(std::string_view line) const override;

 private:
  const Layout& layout_;
  const bool every_line_a_record_;
  DateConversion& dates_;
  bool seen_entry_ = false;
};

}  // namespace ruk
