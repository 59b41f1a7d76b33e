/*
 * Reads the areas asked for, then either streams them all into one document on standard output or
 * brings an output directory up to date, one file an area. In a directory, the state noted by
 * earlier runs decides which areas are rewritten. The order matters: the lock is held before stale
 * temporaries are removed and the state is read, and the new state is written last, after the
 * files it describes.
 */
#include "export_run.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <set>

#include "area_files.h"
#include "atomic_file.h"
#include "board_areas.h"
#include "directory_lock.h"
#include "export_state.h"
#include "failure.h"
#include "format_writer.h"
#include "html_pages.h"
#include "version.h"

namespace ruk::exporter {

namespace {

// One area's files through the writer; returns what they add up to.
AreaSummary write_area(FormatWriter& writer, Output& out, const AreaInfo& area, AreaFiles& files) {
  AreaSummary summary;
  writer.begin_area(out, area);
  Entry entry;
  while (files.next(entry)) {
    add_to_summary(summary, entry);
    writer.file(out, area, entry);
  }
  writer.end_area(out, area, summary);
  return summary;
}

void write_to_standard_output(const ExportOptions& options, const std::vector<AreaInfo>& areas) {
  const FullDataNames full_data = FullDataNames::read();
  const auto writer = make_writer(options.format, {true, options.base_url});
  Output out(STDOUT_FILENO, "standard output");
  writer->begin_document(out);
  for (const AreaInfo& area : areas) {
    AreaFiles files(area.number, full_data);
    write_area(*writer, out, area, files);
  }
  writer->end_document(out);
  out.flush();
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The output directory, made when it is missing (its parent must exist).
void make_directory(const std::string& dir) {
  // EEXIST also comes back when a plain file has that name, so the kind is looked at afterwards.
  // stat follows symbolic links, so a link to a directory will do.
  if (::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) fail_errno(errno, "look at " + dir, dir);
    if (!S_ISDIR(st.st_mode))
      fail(failure::kPathFileAccessError, dir + " is no directory", dir + " (not a directory)");
    return;
  }
  fail_errno(errno, "make the directory " + dir, dir);
}

// Temporaries that a killed run left in the output directory.
void remove_stale_temporaries(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) fail_errno(errno, "read the directory " + dir, dir);
  // Names are gathered first and removed after closedir, so the directory does not change while
  // readdir walks it.
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(d))
    if (is_temporary_name(e->d_name)) stale.push_back(dir + "/" + e->d_name);
  ::closedir(d);
  for (const std::string& path : stale) remove_if_stale(path);
}

// One output file written whole through a temporary and a rename.
template <typename Write>
void replace_output(const std::string& path, Write write) {
  // The flush comes before the commit, so the text is in the temporary before it takes the final
  // name. When `write` throws, commit is not reached.
  ReplacementFile file(path);
  Output out(file.fd(), path);
  write(out);
  out.flush();
  file.commit();
}

// What every file of the format depends on besides the areas: the
// program's version (a newer one may write them otherwise) and, for the
// pages, the base URL.
std::string settings_of(const ExportOptions& options) {
  std::string s = version_line("rukexport");
  if (options.format == Format::html) s += options.base_url;
  return s;
}

class DirectoryExport {
 public:
  // Members are initialised in the order they are declared, so dir_ is set before state_ is read
  // from it.
  DirectoryExport(const ExportOptions& options, std::string dir)
      : options_(options), dir_(std::move(dir)), state_(ExportState::read(dir_)) {
    state_.use_settings(options.format, settings_of(options));
  }

  RunReport run(const std::vector<AreaInfo>& areas, bool whole_board) {
    std::set<long> on_board;
    for (const AreaInfo& area : areas) {
      on_board.insert(area.number);
      export_area(area);
    }
    // With --area a missing number was merely not chosen, so nothing is removed. areas() returns a
    // copy, which lets remove_area erase from the state inside this loop.
    if (whole_board)
      for (const ExportedArea& old : state_.areas(options_.format))
        if (on_board.count(old.area.number) == 0) remove_area(old.area.number);
    if (options_.format == Format::html && (changed_ || !exists(path_of("index.html"))))
      write_index();
    // Comes after the files: a run cut short leaves the old stamps, which no longer match, and the
    // next run writes those areas again.
    if (changed_) replace_file_atomically(path_of(kStateFileName), state_.text());
    return report_;
  }

 private:
  std::string path_of(const std::string& name) const { return dir_ + "/" + name; }

  void export_area(const AreaInfo& area) {
    AreaFiles files(area.number, full_data_);
    const std::string stamps = stamps_text(files.listing_identity(), files.details_identity());
    const std::string path = path_of(output_file_name(options_.format, area.number));
    const ExportedArea* old = state_.find(options_.format, area.number);
    // The stamps do not cover the area's name, so it is compared on its own; exists() makes a
    // deleted output file come back.
    if (old != nullptr && old->stamps == stamps && old->area.name == area.name && exists(path)) {
      ++report_.unchanged;
      return;
    }
    AreaSummary summary;
    replace_output(path, [&](Output& out) {
      const auto writer = make_writer(options_.format, {false, options_.base_url});
      writer->begin_document(out);
      summary = write_area(*writer, out, area, files);
      writer->end_document(out);
    });
    // Noted only once the file is in place, since a failure above throws past this line.
    state_.set(options_.format, {area, summary, stamps});
    changed_ = true;
    ++report_.written;
  }

  void remove_area(long area) {
    const std::string path = path_of(output_file_name(options_.format, area));
    // A file that is already gone counts as removed, so its state entry can still be dropped.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) fail_errno(errno, "remove " + path, path);
    state_.remove(options_.format, area);
    changed_ = true;
    ++report_.removed;
  }

  // The rows come from the state, not from this run's areas: after `--area 3` the page still lists
  // areas 1 and 2 if they were exported earlier with the same settings.
  void write_index() {
    std::vector<IndexRow> rows;
    for (const ExportedArea& a : state_.areas(options_.format)) rows.push_back({a.area, a.summary});
    replace_output(path_of("index.html"), [&](Output& out) { out.write(index_page(rows)); });
  }

  const ExportOptions& options_;
  std::string dir_;
  FullDataNames full_data_ = FullDataNames::read();
  ExportState state_;
  bool changed_ = false;
  RunReport report_;
};

}  // namespace

RunReport run_export(const ExportOptions& options) {
  const std::vector<AreaInfo> areas = board_areas(options.areas);
  if (options.output_dir.empty()) {
    write_to_standard_output(options, areas);
    return {};
  }
  make_directory(options.output_dir);
  const DirectoryLock lock(options.output_dir);
  remove_stale_temporaries(options.output_dir);
  DirectoryExport run(options, options.output_dir);
  return run.run(areas, options.areas.empty());
}

}  // namespace ruk::exporter
