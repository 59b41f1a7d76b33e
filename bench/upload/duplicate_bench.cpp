// The duplicate check of an upload on a board of 100 areas of 1,000 files,
// every file hashed in the callers' database, timed side by side with
// find(1) reading the same directories and every file's size in the same
// run. The target: under 100 ms a check, whether the upload is a duplicate
// or not. Prints the times and the ratios.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "caller_db.h"
#include "duplicate_check.h"
#include "file_hash.h"

namespace {

constexpr long kAreas = 100;
constexpr long kFiles = 1000;
// Sizes repeat every this many files: a few files of each size, as on a
// board where many archives are of about one size.
constexpr long kSizes = 20000;
constexpr double kTargetMs = 100;

std::string area_directory(long area) {
  return "area" + std::to_string(area);
}

std::int64_t size_of(long n) {
  return 1000 + n % kSizes;
}

std::string file_name(long n) {
  std::string name = std::to_string(n);
  name.insert(0, 1, 'F');
  return name + ".ZIP";
}

// A settled directory's time: long past.
void set_time(const std::string& path, long seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot set the time of " + path);
}

// File n: its number, then zeros to its size (sparse: the board is large
// on paper, small on the disk); every file then stored with its hash.
void write_board(ruk::CallerDatabase& db, const std::map<long, std::string>& directories) {
  for (const auto& [area, directory] : directories) {
    std::filesystem::create_directory(directory);
    for (long k = 0; k < kFiles; ++k) {
      const long n = area * kFiles + k;
      const std::string path = directory + "/" + file_name(n);
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
      const std::string head = std::to_string(n);
      if (fd < 0 || ::write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()) ||
          ::ftruncate(fd, size_of(n)) != 0 || ::close(fd) != 0)
        throw std::runtime_error("cannot write " + path);
    }
    set_time(directory, 1'000'000'000);
  }
  // The first search reads every directory; then every file is hashed.
  ruk::upload::find_duplicate({}, 0, directories, db);
  for (const auto& [area, directory] : directories)
    for (long k = 0; k < kFiles; ++k) {
      const std::string name = file_name(area * kFiles + k);
      const std::string path = directory + "/" + name;
      const int fd = ::open(path.c_str(), O_RDONLY);
      struct stat st {};
      ::fstat(fd, &st);
      db.store_file({directory, name, st.st_size, ruk::upload::modified_ns(st),
                     ruk::upload::sha256_of(fd, path)});
      ::close(fd);
    }
}

void run_find() {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(126);
    std::vector<std::string> args = {"find"};
    for (long area = 1; area <= kAreas; ++area) args.push_back(area_directory(area));
    for (const char* a : {"-type", "f", "-printf", "%s\n"}) args.emplace_back(a);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp("find", argv.data());
    std::_Exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("find failed");
}

void measure() {
  ruk::CallerDatabase db(ruk::kCallerDatabaseName);
  std::map<long, std::string> directories;
  for (long area = 1; area <= kAreas; ++area) directories[area] = area_directory(area);
  std::printf("writing and hashing %ld files ...\n", kAreas * kFiles);
  write_board(db, directories);

  // A duplicate of the last area's last file, and bytes of its size that
  // no file holds.
  const long last = kAreas * kFiles + kFiles - 1;
  const std::string last_path = area_directory(kAreas) + "/" + file_name(last);
  const int fd = ::open(last_path.c_str(), O_RDONLY);
  const ruk::upload::Sha256 copy = ruk::upload::sha256_of(fd, last_path);
  ::close(fd);
  ruk::upload::Sha256 fresh = copy;
  fresh[0] ^= 1;

  long hashed = 0;
  bool right = true;
  const auto check = [&](const ruk::upload::Sha256& hash, bool duplicate) {
    const auto s = ruk::upload::find_duplicate(hash, size_of(last), directories, db);
    hashed += s.hashed;
    right = right && s.found.has_value() == duplicate && (!duplicate || s.found->area == kAreas);
  };
  long changes = 0;
  const double find_ms = ruk::bench::best_ms(run_find);
  const double duplicate_ms = ruk::bench::best_ms([&] { check(copy, true); });
  const double fresh_ms = ruk::bench::best_ms([&] { check(fresh, false); });
  const double changed_ms = ruk::bench::best_ms([&] {
    set_time(area_directory(1), 1'000'000'000 + ++changes);  // as if a file came in
    check(copy, true);
  });
  if (!right || hashed != 0) throw std::runtime_error("a check gave a wrong answer or hashed");
  std::printf("%-40s %9s %9s %9s\n", "check of one upload", "ms", "find ms", "ratio");
  const struct {
    const char* what;
    double ms;
  } rows[] = {{"a duplicate, in the last area", duplicate_ms},
              {"new bytes", fresh_ms},
              {"new bytes, one area changed since", changed_ms}};
  double worst = 0;
  for (const auto& r : rows) {
    std::printf("%-40s %9.1f %9.1f %9.3f\n", r.what, r.ms, find_ms, r.ms / find_ms);
    worst = std::max(worst, r.ms);
  }
  std::printf("target: under %.0f ms a check: %s\n", kTargetMs,
              worst < kTargetMs ? "met" : "NOT met");
}

}  // namespace

int main() {
  return ruk::bench::in_scratch_directory("duplicate_bench", measure);
}
