// rukexport: writes the board's file areas out as JSON, CSV, FILES.BBS,
// DESCRIPT.ION, a master listing or web pages. Its single failure handler
// is tool_main().
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <variant>

#include "command_line.h"
#include "export_run.h"
#include "failure.h"
#include "fd_write.h"
#include "tool_main.h"

namespace {

using namespace ruk::exporter;

int run(ExportOptions options) {
  // -o is taken from where the program started, -C or not.
  if (!options.output_dir.empty()) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(options.output_dir, ec);
    if (ec) ruk::fail_errno(ec.value(), "find " + options.output_dir, options.output_dir);
    options.output_dir = absolute.string();
  }
  if (!options.data_dir.empty() && ::chdir(options.data_dir.c_str()) != 0)
    ruk::fail_errno(errno, "work in " + options.data_dir, options.data_dir);
  const RunReport r = run_export(options);
  if (!options.output_dir.empty()) {
    const std::string line = std::string(format_name(options.format)) + " into " +
                             options.output_dir + ": areas written " + std::to_string(r.written) +
                             ", unchanged " + std::to_string(r.unchanged) + ", removed " +
                             std::to_string(r.removed) + "\n";
    if (!ruk::write_all(STDOUT_FILENO, line)) ruk::fail_errno(errno, "write the report");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return ruk::tool_main("rukexport", [&] {
    const auto parsed = read_command_line(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    return run(std::get<ExportOptions>(parsed));
  });
}
