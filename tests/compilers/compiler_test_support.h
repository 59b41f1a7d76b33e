// Helpers for the compiler tests: the compilers run the way their main
// functions run them. The temporary directory, files and records come from
// the shared test support (tests/support).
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
#include "file_records.h"
#include "temp_dir.h"
#include "test_console.h"
#include "test_files.h"
#include "text_output.h"

namespace ruk::testing {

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
