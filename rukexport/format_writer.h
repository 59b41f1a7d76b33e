// The export formats, each a writer of documents: a document is standard
// output (every area chosen) or one output file (one area). The run calls,
// per document, begin_document(), then per area begin_area(), file() for
// each of its files and end_area(), then end_document().
#pragma once

#include <memory>
#include <string>

#include "entry.h"
#include "export_options.h"
#include "output.h"

namespace ruk::exporter {

class FormatWriter {
 public:
  virtual ~FormatWriter() = default;
  virtual void begin_document(Output& out) { (void)out; }
  virtual void begin_area(Output& out, const AreaInfo& area) {
    (void)out;
    (void)area;
  }
  virtual void file(Output& out, const AreaInfo& area, const Entry& entry) = 0;
  virtual void end_area(Output& out, const AreaInfo& area, const AreaSummary& summary) {
    (void)out;
    (void)area;
    (void)summary;
  }
  virtual void end_document(Output& out) { (void)out; }
};

/// How the documents are laid out.
struct WriterSettings {
  bool whole_board = true;  // standard output: every area in one document
  std::string base_url;     // --base-url, "" for none
};

/// The writer of `format`.
std::unique_ptr<FormatWriter> make_writer(Format format, const WriterSettings& settings);

/// The name of area `area`'s file of `format` in the output directory.
std::string output_file_name(Format format, long area);

}  // namespace ruk::exporter
