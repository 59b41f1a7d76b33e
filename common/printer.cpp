#include "printer.h"
#include "failure.h"
// STUB: replaced by the real printer.
namespace ruk {
Printer::Printer() : path_("/dev/lp0"), create_missing_(false) {}
Printer::Printer(std::string path, bool create_missing) : path_(std::move(path)), create_missing_(create_missing) {}
void Printer::print_line(std::string_view) { fail(failure::kDeviceFault, "printer stub"); }
}  // namespace ruk
