// What every fuzz target shares: stopping on a broken check, and a scratch
// directory of its own to run in.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ruk::fuzz {

// Stops the fuzzer with a message; libFuzzer saves the input that did it.
[[noreturn]] inline void broken(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

// A directory of its own, made the working directory once for the process
// and removed when it ends.
inline void enter_scratch_dir() {
  static std::string dir;
  if (!dir.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "ruk-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) broken("mkdtemp");
  dir = pattern;
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ignored;  // at exit there is nobody left to tell
    std::filesystem::remove_all(dir, ignored);
  });
}

}  // namespace ruk::fuzz
