// Shared by the browser's unit tests (files, records and the temporary
// directory come from tests/support): a test console that keeps what the browser showed
// at each wait for a key and at each frame of a busy loop.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "area_list.h"
#include "browser.h"
#include "compiled_listing.h"
#include "file_records.h"
#include "fixed_text.h"
#include "printer.h"
#include "temp_dir.h"
#include "test_console.h"
#include "viewer_state.h"

namespace ruk::testing {

// Keys after hold() are not typed yet while the program is busy: read_key()
// gives key::kNone until the next wait_key(). At every wait_key() the screen is
// kept in `waits`; at every refresh() the screen is kept in `frames_seen`.
class BrowserConsole : public TestConsole {
 public:
  // Thrown by wait_key() when the script holds no further key.
  struct ScriptEnd {};

  std::vector<Screen> waits;
  std::vector<Screen> frames_seen;

  BrowserConsole& type(std::string_view text) {
    TestConsole::type(text);
    return *this;
  }
  BrowserConsole& press(Key k) {
    TestConsole::press(k);
    return *this;
  }
  BrowserConsole& hold() {
    keys.push_back(kHold);
    return *this;
  }
  Key read_key() override {
    if (!keys.empty() && keys.front() == kHold) return key::kNone;
    return TestConsole::read_key();
  }
  Key wait_key() override {
    while (!keys.empty() && keys.front() == kHold) keys.pop_front();
    waits.push_back(screen());
    if (keys.empty()) throw ScriptEnd{};
    return TestConsole::wait_key();
  }
  void refresh() override {
    frames_seen.push_back(screen());
    TestConsole::refresh();
  }

  // Text of columns from..to of a row of a kept screen.
  static std::string text(const Screen& s, int row, int from, int to) {
    return s.row_text(row).substr(from - 1, to - from + 1);
  }
  using TestConsole::text;

 private:
  // A scan code no keyboard has marks a hold in the script.
  static constexpr Key kHold = Key::extended(0xFF);
};

// The viewer state over the area list of the current directory, on `area`.
inline viewer::ViewerState viewer_on(long area) {
  viewer::ViewerState v(AreaList::open_read_only());
  v.current_area = area;
  return v;
}

// Runs the browser until it waits for a key the script does not hold; the
// screen then shows the state after the last key. Returns false if the
// browser ended (Esc) instead.
inline bool browse_until_idle(BrowserConsole& console, viewer::ViewerState& state,
                              Printer& printer) {
  try {
    viewer::run_browser(console, state, printer);
  } catch (const BrowserConsole::ScriptEnd&) {
    return true;
  }
  return false;
}

}  // namespace ruk::testing
