// Plain text written to a file descriptor (standard output or error), for
// the runs without a terminal.
#pragma once

#include <string>
#include <string_view>

namespace ruk {

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  // Writes all of `text`; false when it could not (errno tells why).
  virtual bool try_write(std::string_view text) = 0;
  // Writes all of `text`; a failed write is raised as a Failure.
  void write(std::string_view text);
  // What is written to, for a failure's words ("standard output").
  virtual std::string name() const { return "the output"; }
};

class FdOutput : public TextOutput {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  bool try_write(std::string_view text) override;
  std::string name() const override;

 private:
  int fd_;
};

// Collects what is written; for tests.
class StringOutput : public TextOutput {
 public:
  bool try_write(std::string_view text) override {
    text_ += text;
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace ruk
