// Plain text written to a file descriptor (standard output or error), for
// the runs without a terminal.
#pragma once

#include <string>
#include <string_view>

namespace ruk {

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  // Writes all of `text`; a failed write is raised as a Failure.
  virtual void write(std::string_view text) = 0;
};

class FdOutput : public TextOutput {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  void write(std::string_view text) override;

 private:
  int fd_;
};

// Collects what is written; for tests.
class StringOutput : public TextOutput {
 public:
  void write(std::string_view text) override { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace ruk
