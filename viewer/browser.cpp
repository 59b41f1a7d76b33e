#include "browser.h"

namespace ruk::viewer {

// Hand-over point: the browser proper replaces this body.
void run_browser(Console& console, ViewerState& state, Printer& printer) {
  (void)state;
  (void)printer;
  console.screen().color(15, 0);
  console.screen().cls();
}

}  // namespace ruk::viewer
