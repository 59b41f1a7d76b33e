// A console for unit tests: the real in-memory screen, scripted keys and a
// clock the test controls.
//
// read_key() hands out the scripted keys in order (key::kNone among them
// is a poll that finds no key), then key::kNone. wait_key() does
// the same but throws when the script is used up, so a program waiting for a
// key that no test gave fails instead of hanging. Every read_key() or
// wait_key() moves the clock on by `step` seconds; sleep() moves it by the
// time slept. Tones and frames are counted.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console.h"
#include "keys.h"

namespace ruk::testing {

class TestConsole : public Console {
 public:
  std::deque<Key> keys;
  double now = 36000.0;  // 10:00
  double step = 0.001;
  int frames = 0;
  std::vector<std::pair<double, double>> tones;
  bool terminal = true;

  // Each character of the text as a character key.
  TestConsole& type(std::string_view text) {
    for (char c : text) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    return *this;
  }
  TestConsole& press(Key k) {
    keys.push_back(k);
    return *this;
  }

  Key read_key() override {
    advance(step);
    if (keys.empty()) return key::kNone;
    const Key k = keys.front();
    keys.pop_front();
    return k;
  }
  Key wait_key() override {
    ++frames;
    if (keys.empty()) throw std::logic_error("the program waits for a key the test did not give");
    return read_key();
  }
  void refresh() override { ++frames; }
  void present() override { ++frames; }
  double time_of_day() override { return now; }
  void sleep(double seconds) override {
    ++frames;
    advance(seconds);
  }
  void tone(double hz, double ticks) override { tones.emplace_back(hz, ticks); }
  bool has_terminal() const override { return terminal; }

  // Text of a row, columns from..to (1-based, inclusive).
  std::string text(int row, int from = 1, int to = Screen::kCols) const {
    return screen().row_text(row).substr(from - 1, to - from + 1);
  }

 private:
  void advance(double s) {
    now += s;
    if (now >= 86400.0) now -= 86400.0;
  }
};

}  // namespace ruk::testing
