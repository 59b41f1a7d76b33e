#include "error_handler.h"

#include "failure.h"
#include "printer.h"

namespace ruk::viewer {

void show_error(Screen& screen, int number) {
  // The handler may be reached from any screen, with any viewport in force.
  screen.view_print();
  screen.color(colour::kLightGrey, colour::kBlack);
  screen.cls();
  // A full device, a timeout and a fault are all a printer not ready.
  if (is_printer_failure(number)) {
    screen.println("Error: Printer Not Ready");
    return;
  }
  screen.print("Error");
  screen.print_number(number);
  screen.println("Please notify author");
}

}  // namespace ruk::viewer
