// Whole files written and read back by tests, relative to the current
// directory (a TempDir in most tests).
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace ruk::testing {

// Creates or truncates `name` and writes exactly `bytes` (NULs included).
inline void write_file(const std::filesystem::path& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + name.string());
}

// The bytes of `name`; "" when it cannot be opened.
inline std::string read_file(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool exists(const std::filesystem::path& name) {
  return std::filesystem::exists(name);
}

// A file cut into records of `size` bytes (a partial tail kept as it is).
inline std::vector<std::string> records_of(const std::filesystem::path& name,
                                           std::size_t size = 80) {
  const std::string bytes = read_file(name);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < bytes.size(); i += size) out.push_back(bytes.substr(i, size));
  return out;
}

}  // namespace ruk::testing
