// rukscan: writes the listing of a directory of downloads for the
// compilers. Its single failure handler is tool_main().
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "atomic_file.h"
#include "command_line.h"
#include "failure.h"
#include "fd_write.h"
#include "listing_file.h"
#include "regular_file.h"
#include "scan_run.h"
#include "tool_main.h"

namespace {

using namespace ruk::scan;

constexpr int kWarningsStatus = 3;

// Best effort: a diagnostic on standard error has nowhere else to go when
// the write fails.
void report(std::string_view text) {
  (void)ruk::write_all(STDERR_FILENO, text);
}

void write_out(int fd, std::string_view text, const char* what) {
  if (!ruk::write_all(fd, text)) ruk::fail_errno(errno, what);
}

int run(const ScanOptions& options) {
  std::vector<FileIdentity> skipped;
  // A listing redirected into a directory scanned is not one of its files.
  struct stat out {};
  if (::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode))
    skipped.push_back({out.st_dev, out.st_ino});
  const std::string old =
      options.update.empty() ? std::string() : read_listing_file(options.update, skipped);
  ScanResult result = run_scan(options, old, skipped);
  ScanReport& r = result.report;
  r.listing_name = options.update.empty() ? "listing" : options.update;
  std::string warnings;
  for (const std::string& line : r.warning_lines()) warnings += line + "\n";
  if (options.check) {
    write_out(STDOUT_FILENO, r.summary(), "write the report");
  } else if (!options.update.empty()) {
    // The report is written before the rename: one that cannot be written
    // leaves the listing as it was, so the status tells whether it changed.
    ruk::remove_stale_temporaries_of(options.update);
    ruk::ReplacementFile file(options.update);
    if (!ruk::write_all(file.fd(), result.listing))
      ruk::fail_errno(errno, "write " + file.temporary(), file.target());
    file.flush_to_disk();
    write_out(STDOUT_FILENO, r.summary(), "write the report");
    file.commit();
  } else {
    write_out(STDOUT_FILENO, result.listing, "write the listing");
    report(r.summary());
  }
  report(warnings);
  return options.strict && r.warnings() > 0 ? kWarningsStatus : 0;
}

}  // namespace

int main(int argc, char** argv) {
  return ruk::tool_main("rukscan", [&] {
    const auto parsed = read_command_line(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    return run(std::get<ScanOptions>(parsed));
  });
}
