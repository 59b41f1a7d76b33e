// A console for benchmarks: the real presenter turns the screen into
// terminal bytes at the terminal console's frame rate, and the clock is
// read as often as the terminal console reads it, but no byte is written
// and no key ever comes.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "clock.h"
#include "console.h"
#include "presenter.h"

namespace ruk::bench {

class BenchConsole : public Console {
 public:
  BenchConsole() { out_ = presenter_.enter_sequence(); }

  Key read_key() override {
    if (monotonic_ms() - last_frame_ms_ >= kFrameIntervalMs) show();
    return key::kNone;
  }
  Key wait_key() override {
    show();
    throw std::logic_error("a benchmark never waits for a key");
  }
  void refresh() override {
    if (monotonic_ms() - last_frame_ms_ >= kFrameIntervalMs) show();
  }
  void present() override { show(); }
  double time_of_day() override { return seconds_since_midnight(); }
  void sleep(double) override { show(); }
  void tone(double, double) override {}
  bool has_terminal() const override { return true; }

  // Bytes the frames so far would have sent to the terminal.
  std::size_t bytes() const { return bytes_ + out_.size(); }
  int frames() const { return frames_; }

 private:
  static constexpr long long kFrameIntervalMs = 33;
  void show() {
    presenter_.frame(screen_, out_);
    last_frame_ms_ = monotonic_ms();
    ++frames_;
    bytes_ += out_.size();
    out_.clear();
  }
  Presenter presenter_{true};
  std::string out_;
  std::size_t bytes_ = 0;
  long long last_frame_ms_ = 0;
  int frames_ = 0;
};

}  // namespace ruk::bench
