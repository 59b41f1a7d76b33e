#include "area_listing.h"

#include <sys/stat.h>

#include <cerrno>

#include "area_list.h"
#include "atomic_file.h"
#include "console.h"
#include "failure.h"
#include "fd_write.h"
#include "listing_file.h"
#include "rukdor_run.h"
#include "scan_run.h"
#include "text_output.h"
#include "upload_room.h"

namespace ruk::upload {

namespace {

// The compiler's console inside the door: no terminal, so it draws nothing
// and reads no key (it never waits for one).
class NoTerminal : public Console {
 public:
  Key read_key() override { return key::kNone; }
  Key wait_key() override { return key::kNone; }
  void refresh() override {}
  void present() override {}
  double time_of_day() override { return 0; }
  void sleep(double) override {}
  void tone(double, double) override {}
  bool has_terminal() const override { return false; }
};

// The listing brought up to date with the directory, as rukscan --update.
scan::ScanResult updated_listing(const std::string& listing, const std::string& directory,
                                 const std::map<std::string, std::vector<std::string>>& given) {
  scan::ScanOptions options;
  options.directories = {directory};
  options.update = listing;
  options.given = given;
  std::vector<scan::FileIdentity> skipped;
  // A board's first upload may come before its listing: it starts empty.
  struct stat st {};
  const bool missing = ::lstat(listing.c_str(), &st) != 0 && errno == ENOENT;
  const std::string old = missing ? std::string() : scan::read_listing_file(listing, skipped);
  return scan::run_scan(options, old, skipped);
}

void replace_listing(const std::string& listing, const std::string& bytes) {
  remove_stale_temporaries_of(listing);
  ReplacementFile file(listing);
  if (!write_all(file.fd(), bytes)) fail_errno(errno, "write " + file.temporary(), file.target());
  file.flush_to_disk();
  file.commit();
}

}  // namespace

AreaUpdate list_and_compile(const UploadSettings& settings, const std::string& directory,
                            const std::map<std::string, std::vector<std::string>>& given) {
  AreaListLock lock;
  lock.lock();
  const scan::ScanResult scan = updated_listing(settings.listing, directory, given);
  replace_listing(settings.listing, scan.listing);
  AreaUpdate update;
  update.entries = scan.report.entries;
  update.gone = scan.report.gone;
  NoTerminal console;
  StringOutput lines;
  update.compile_status = run_rukdor_with_errors(
      console, {settings.listing, std::to_string(settings.area)}, lines, lines);
  update.compile_lines = lines.text();
  return update;
}

std::optional<AreaUpdate> recover_killed_uploads(const UploadSettings& settings,
                                                 const std::string& directory) {
  // The rooms stay until the area is listed: a failure or a kill before
  // that leaves them for the next session to list it.
  const std::vector<std::string> rooms = empty_stale_rooms(directory);
  if (rooms.empty()) return std::nullopt;
  AreaUpdate update = list_and_compile(settings, directory, {});
  remove_rooms(directory, rooms);
  return update;
}

}  // namespace ruk::upload
