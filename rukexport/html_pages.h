// The static web pages of the board: a page per area with a table of its
// files, index.html of the areas, or (on standard output) one page of every
// area chosen.
//
// Each page is one file, valid HTML5 with no external resource: its style
// and its search script stand in it. The search box (put in by the script,
// so a terminal browser sees only the plain table) keeps the rows
// that hold every word typed. Below a phone's width each row is laid out as
// a block. Descriptions are kept whole, continuation lines as lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entry.h"
#include "format_writer.h"

namespace ruk::exporter {

/// The writer of area pages (`settings.whole_board` false) or of the one
/// page of all areas, which has a column for the area.
std::unique_ptr<FormatWriter> make_html_writer(const WriterSettings& settings);

/// An area as index.html lists it.
struct IndexRow {
  AreaInfo area;
  AreaSummary summary;
};

/// index.html: a row per area with its name (linking its page), files,
/// total size and newest date.
std::string index_page(const std::vector<IndexRow>& rows);

/// An area's name as a page shows it: "Area 7" for an area without one.
std::string shown_area_name(const AreaInfo& area);

}  // namespace ruk::exporter
