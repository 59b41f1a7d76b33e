/*
 * Builds the web pages: a table of files, for one area or the whole board, and the index of areas.
 * HtmlWriter streams its table row by row as the run feeds it entries, while index_page returns a
 * finished string. Both share page_start and page_end, which wrap the table in the same style,
 * search box and script. The script finds its parts by the ids "searchbar" and "files", so these
 * must stay the same in the markup and in the script.
 */
#include "html_pages.h"

#include "html_text.h"
#include "record_text.h"

namespace ruk::exporter {

namespace {

// The page's style: a plain table, descriptions in a fixed-width font so
// that box lines and columns drawn with blanks stand as on the board;
// below 40em (a phone) each row a block, the header row hidden.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1em;line-height:1.3}\n"
    "table{border-collapse:collapse;width:100%}\n"
    "th,td{text-align:left;vertical-align:top;padding:.2em .5em;border-bottom:1px solid #ccc}\n"
    "td.size,td.files{text-align:right;white-space:nowrap}\n"
    "td.date,td.name{white-space:nowrap}\n"
    "td.desc{font-family:monospace,monospace;white-space:pre-wrap;overflow-wrap:anywhere}\n"
    "@media (max-width:40em){\n"
    "thead{display:none}\n"
    "table,tbody,tr,td{display:block}\n"
    "tr{border-bottom:1px solid #ccc;padding:.3em 0}\n"
    "td{border:0;padding:.1em 0}\n"
    "td.size,td.date{display:inline-block;margin-right:1em}\n"
    "}\n"
    "tr[hidden]{display:none}\n";

// Puts the search box in place (a browser without scripts, a terminal's,
// shows no box that does nothing) and keeps the rows that hold every word
// typed, case folded; says how many are shown.
constexpr std::string_view kScript =
    "(function(){\n"
    "document.getElementById('searchbar').innerHTML='<label for=\"search\">Search:</label> '+\n"
    "'<input type=\"search\" id=\"search\" autocomplete=\"off\"> <span id=\"shown\"></span>';\n"
    "var box=document.getElementById('search'),shown=document.getElementById('shown'),\n"
    "rows=document.getElementById('files').tBodies[0].rows;\n"
    "function filter(){\n"
    "var words=box.value.toLowerCase().split(/\\s+/).filter(function(w){return w;}),n=0;\n"
    "for(var i=0;i<rows.length;i++){\n"
    "var text=rows[i].textContent.toLowerCase();\n"
    "var hit=words.every(function(w){return text.indexOf(w)>=0;});\n"
    "rows[i].hidden=!hit;if(hit)n++;}\n"
    "shown.textContent=n+' of '+rows.length+' shown';}\n"
    "box.addEventListener('input',filter);filter();\n"
    "})();\n";

// `title` and `back_link` go into the markup as they are, so the caller must escape them first;
// begin_area does so for an area's name, and the other callers pass fixed text.
std::string page_start(const std::string& title, const std::string& back_link) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      title + "</title>\n<style>\n" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
  // An empty `back_link` leaves the link out, as on the index itself and on the whole-board page.
  if (!back_link.empty()) out += "<p><a href=\"index.html\">" + back_link + "</a></p>\n";
  out += "<h1>" + title + "</h1>\n";
  out += "<p id=\"searchbar\"></p>\n";  // the script's search box
  return out;
}

// The script runs as soon as it is parsed and looks up the table at once, so it has to stand after
// the table.
std::string page_end() {
  return "<script>\n" + std::string(kScript) + "</script>\n</body>\n</html>\n";
}

// With no date the cell is still written, empty, so that the columns after it stay under their
// headings.
std::string date_cell(const std::optional<FileDate>& date) {
  return "<td class=\"date\">" + (date ? iso_date(*date) : std::string()) + "</td>";
}

// Works in two ways, chosen by whole_board. When it is true, one table spans the document, opened
// in begin_document and closed in end_document; otherwise begin_area and end_area open and close a
// page for the one area.
class HtmlWriter : public FormatWriter {
 public:
  explicit HtmlWriter(const WriterSettings& settings) : settings_(settings) {}

  void begin_document(Output& out) override {
    if (settings_.whole_board) begin_table(out, "File areas", "", true);
  }
  void begin_area(Output& out, const AreaInfo& area) override {
    if (settings_.whole_board) return;
    begin_table(out, html_escaped(shown_area_name(area)), "All file areas", false);
  }
  void file(Output& out, const AreaInfo& area, const Entry& e) override {
    std::string row = "<tr>";
    // Must go with the "Area" heading that begin_table writes for the whole board, or every cell
    // would stand one column off.
    if (settings_.whole_board)
      row += "<td class=\"area\">" + std::to_string(area.number) + " " +
             html_escaped(shown_area_name(area)) + "</td>";
    row += "<td class=\"name\">" + name_cell(area, e) + "</td>";
    row += "<td class=\"size\">" + size_words(entry_size(e).bytes) + "</td>";
    row += date_cell(entry_date(e));
    // The continuation lines join the same cell after a "<br>", so a file stays one row and the
    // search matches words from any of its lines.
    row += "<td class=\"desc\">" + html_of_cp437(field_text(e.fields.description));
    for (const std::string& more : e.more) row += "<br>" + html_of_cp437(more);
    row += "</td></tr>\n";
    out.write(row);
  }
  void end_area(Output& out, const AreaInfo&, const AreaSummary& summary) override {
    if (!settings_.whole_board) end_table(out, summary);
    // The running total is shown only by end_document for the whole board: areas of 3 and 5 files
    // end in "8 files". A single area's page shows its own summary instead.
    total_.files += summary.files;
    total_.bytes += summary.bytes;
  }
  void end_document(Output& out) override {
    if (settings_.whole_board) end_table(out, total_);
  }

 private:
  void begin_table(Output& out, const std::string& title, const std::string& back, bool areas) {
    // Starts the total afresh with each table, so nothing carries over from an earlier document.
    total_ = {};
    std::string head = page_start(title, back);
    head += "<table id=\"files\">\n<thead><tr>";
    if (areas) head += "<th>Area</th>";
    head += "<th>Name</th><th>Size</th><th>Date</th><th>Description</th></tr></thead>\n<tbody>\n";
    out.write(head);
  }
  void end_table(Output& out, const AreaSummary& summary) {
    out.write("</tbody>\n</table>\n<p>" + std::to_string(summary.files) + " files, " +
              size_words(summary.bytes) + "</p>\n" + page_end());
  }
  std::string name_cell(const AreaInfo& area, const Entry& e) const {
    const std::string full = full_name_utf8(e);
    // Without a full name the record's own file name is shown, trimmed and turned from code page
    // 437 into UTF-8.
    const std::string shown = full.empty() ? utf8_of_cp437(trim(view(e.fields.filename))) : full;
    if (settings_.base_url.empty()) return html_escaped(shown);
    // The name is encoded for the URL first and the finished address is then escaped for the
    // attribute; these are separate steps, since a base URL may hold an "&".
    const std::string href = area_url(settings_.base_url, area.number) + url_name(shown);
    return "<a href=\"" + html_escaped(href) + "\">" + html_escaped(shown) + "</a>";
  }

  // Held as a copy, because callers pass a temporary to make_writer that is gone before the writer
  // is used.
  WriterSettings settings_;
  AreaSummary total_;
};

}  // namespace

// Returns UTF-8 that is not yet escaped. A name that is empty or only blanks becomes "Area 7" for
// area 7, so a link or heading never lacks text.
std::string shown_area_name(const AreaInfo& area) {
  const std::string name = utf8_of_cp437(area.name);
  return trim(name).empty() ? "Area " + std::to_string(area.number) : name;
}

std::unique_ptr<FormatWriter> make_html_writer(const WriterSettings& settings) {
  return std::make_unique<HtmlWriter>(settings);
}

std::string index_page(const std::vector<IndexRow>& rows) {
  std::string out = page_start("File areas", "");
  out +=
      "<table id=\"files\">\n<thead><tr><th>Area</th><th>Name</th><th>Files</th>"
      "<th>Total size</th><th>Newest</th></tr></thead>\n<tbody>\n";
  // Only files and bytes are added up; `newest` is shown for each area but not for the board.
  AreaSummary total;
  for (const IndexRow& row : rows) {
    out += "<tr><td class=\"files\">" + std::to_string(row.area.number) + "</td>";
    // The link is relative, so the index and the area pages must lie in the same directory.
    out += "<td><a href=\"area" + std::to_string(row.area.number) + ".html\">" +
           html_escaped(shown_area_name(row.area)) + "</a></td>";
    out += "<td class=\"files\">" + std::to_string(row.summary.files) + "</td>";
    out += "<td class=\"size\">" + size_words(row.summary.bytes) + "</td>";
    out += date_cell(row.summary.newest) + "</tr>\n";
    total.files += row.summary.files;
    total.bytes += row.summary.bytes;
  }
  out += "</tbody>\n</table>\n<p>" + std::to_string(rows.size()) + " areas, " +
         std::to_string(total.files) + " files, " + size_words(total.bytes) + "</p>\n";
  return out + page_end();
}

}  // namespace ruk::exporter
