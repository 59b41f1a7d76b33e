// Helpers for the compiler tests: a fresh scratch directory per test, files
// in it, records built field by field, and the compilers run the way their
// main functions run them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compiler_main.h"
#include "failure.h"
#include "temp_dir.h"
#include "test_console.h"
#include "text_output.h"

namespace ruk::testing {

// A fresh temporary directory as the working directory of a test.
using ScratchDir = TempDir;

inline void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f << bytes;
  if (!f) throw std::runtime_error("cannot write " + name);
}

inline bool exists(const std::string& name) {
  return std::filesystem::exists(name);
}

inline std::string read_file(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Text padded with blanks (or cut) to `width`.
inline std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

inline std::string le16(int v) {
  const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// The 80 bytes of a file record.
inline std::string record(const std::string& filename, const std::string& size_text,
                          const std::string& date, const std::string& description, int dl_factor) {
  return pad(filename, 12) + pad(size_text, 5) + pad(date, 8) + pad(description, 53) +
         le16(dl_factor);
}

inline std::string filler() {
  return record("\xA8", "\xA8", "\xA8", "\xA8", 0);
}

// The 44 bytes of an area record.
inline std::string area_record(const std::string& name, int skip_lines) {
  return pad(name, 42) + le16(skip_lines);
}

// A file cut into records of `size` bytes (a partial tail kept as it is).
inline std::vector<std::string> records_of(const std::string& name, std::size_t size = 80) {
  const std::string bytes = read_file(name);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < bytes.size(); i += size) out.push_back(bytes.substr(i, size));
  return out;
}

// The result of one run as main would end it.
struct RunResult {
  int status = 0;
  std::optional<int> failure;  // the number main's handler reported
  std::string out;             // plain lines written to standard output
};

// Runs `run` like the compilers' main: a Failure ends in report_failure()
// (the usage screen with its error line on the console) and status 2.
template <typename Run>
RunResult run_like_main(Run run, const UsageText& usage, TestConsole& console,
                        const std::vector<std::string>& args) {
  RunResult result;
  StringOutput out;
  try {
    result.status = run(console, args, out);
  } catch (const Failure& f) {
    result.failure = f.number();
    result.status = 2;
    // Without a terminal the report goes to standard error; keep the tests'
    // own output clean by drawing it on the test console instead.
    const bool terminal = console.terminal;
    console.terminal = true;
    report_failure(&console, usage, f.number());
    console.terminal = terminal;
  }
  result.out = out.text();
  return result;
}

}  // namespace ruk::testing
