// A rukexport run: the areas chosen written in one format, to standard
// output or into an output directory.
#pragma once

#include "export_options.h"

namespace ruk::exporter {

/// What a run into an output directory did, for its report.
struct RunReport {
  long written = 0;    // areas whose file was written
  long unchanged = 0;  // areas left as they were
  long removed = 0;    // files of areas no longer on the board removed
};

/// Runs the export in the current directory (the board's data directory).
/// Failures are raised as numbered Failures; an output file is replaced
/// only whole, so a failure leaves each as it was or as this run wrote it.
RunReport run_export(const ExportOptions& options);

}  // namespace ruk::exporter
