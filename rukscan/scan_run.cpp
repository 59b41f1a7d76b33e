/*
 * Builds a whole listing in memory from the directories scanned and, for an update, the old
 * listing. scan_directories hands each directory to `visit`, which turns its files into Placed
 * entries: one whose name the old listing holds keeps its old text, another gets its text from
 * find_description or the options. Sorting and rendering wait until all directories are read. The
 * names already listed and the old entries already taken are shared by all directories, so the
 * order of the scan decides which of two files with the same listed name gets in.
 */
#include "scan_run.h"

#include <algorithm>
#include <unordered_map>

#include "archive_description.h"
#include "description_files.h"
#include "description_text.h"
#include "short_name.h"

namespace ruk::scan {

namespace {

// An entry on its way into the listing, with what orders it.
struct Placed {
  ListingEntry entry;
  std::string key;      // the listed name, folded
  long old_index = -1;  // its place in the old listing, -1 for a new file
};

// The old listing's entries by folded name, each taken once.
class OldEntries {
 public:
  // by_name_ holds indexes into entries_, so entries_ must keep its order and size from here on.
  // Entries whose names fold alike all stay in the multimap, each under its own index.
  explicit OldEntries(std::vector<OldEntry> entries) : entries_(std::move(entries)) {
    taken_.assign(entries_.size(), false);
    for (std::size_t i = 0; i < entries_.size(); ++i)
      by_name_.emplace(folded_name(entries_[i].name), i);
  }
  // The index of the untaken entry named `name` (exactly, else in any
  // case), taken now; -1 for none.
  long take(const std::string& name) {
    long found = -1;
    const auto [first, last] = by_name_.equal_range(folded_name(name));
    for (auto it = first; it != last; ++it) {
      if (taken_[it->second]) continue;
      // The first untaken entry serves as a fallback until one spelled exactly like `name`
      // replaces it. With "Games.zip" and "GAMES.ZIP" in the old listing, asking for "GAMES.ZIP"
      // gets the second, whichever the map yields first.
      if (found < 0 || entries_[it->second].name == name) found = static_cast<long>(it->second);
    }
    // Marking the entry keeps it from being given to a second file and from being told as gone by
    // untaken().
    if (found >= 0) taken_[static_cast<std::size_t>(found)] = true;
    return found;
  }
  // `i` must be an index that take() returned, not its -1: the cast would make that a huge number.
  const OldEntry& operator[](long i) const { return entries_[static_cast<std::size_t>(i)]; }
  std::vector<std::string> untaken() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (!taken_[i]) names.push_back(entries_[i].name);
    return names;
  }

 private:
  std::vector<OldEntry> entries_;
  std::vector<bool> taken_;
  std::unordered_multimap<std::string, std::size_t> by_name_;
};

// The description lines of a new file as the listing holds them: the full
// name first when it is listed under a short form, wrapped to the column.
std::vector<std::string> listed_description(const std::string& name,
                                            std::vector<std::string> lines) {
  // The name goes in before the wrapping, so that the line it lengthens is wrapped to the column
  // as well.
  if (!fits_entry_name(name)) {
    if (lines.empty())
      lines.push_back(name);
    else
      lines[0] = name + " " + lines[0];
  }
  return wrap_lines(lines, kDescriptionWidth);
}

// Older files and smaller files come first. Equal dates or sizes fall back to the folded name,
// then to the name as spelled, so two files of 100 bytes stand in the order of their names.
bool comes_before(const Placed& a, const Placed& b, Order order) {
  if (order == Order::date && a.entry.modified != b.entry.modified)
    return a.entry.modified < b.entry.modified;
  if (order == Order::size && a.entry.size != b.entry.size) return a.entry.size < b.entry.size;
  if (a.key != b.key) return a.key < b.key;
  return a.entry.name < b.entry.name;
}

void put_in_order(std::vector<Placed>& placed, const ScanOptions& options) {
  // A sort order asked for on the command line applies to an update too, and then kept and new
  // entries are mixed.
  if (options.update.empty() || options.order_given) {
    std::stable_sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) {
      return comes_before(a, b, options.order);
    });
    return;
  }
  // An update keeps the listing's own order; the new files follow it.
  std::stable_sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) {
    const bool a_new = a.old_index < 0, b_new = b.old_index < 0;
    // Exactly one of the two is new, and the old one goes first. Old entries 2 and 0 and a new
    // file come out as 0, 2, new.
    if (a_new != b_new) return b_new;
    if (!a_new) return a.old_index < b.old_index;
    return comes_before(a, b, Order::name);
  });
}

}  // namespace

// The sources are tried in a fixed order and the first that answers ends the search. An archive
// that cannot be read, or whose text has nothing left after cleaning, adds a warning and the
// search goes on; one that merely holds no description adds none.
std::vector<std::string> find_description(const FoundFile& file, int dir_fd,
                                          const DescriptionMap& descript_ion,
                                          const DescriptionMap& files_bbs, DirectoryCounts& counts,
                                          ScanReport& report, Source& source) {
  if (has_archive_extension(file.name)) {
    // Counted before the reading, so archives that turn out unreadable are included.
    ++counts.archives_opened;
    const ArchiveDescription d = read_archive_description(dir_fd, file);
    if (d.outcome == ArchiveDescription::Outcome::kUnreadable) {
      report.warn(ScanWarning::unreadable_archive, file.path + ": " + d.problem);
    } else if (d.outcome == ArchiveDescription::Outcome::kFound) {
      std::vector<std::string> lines = clean_description(d.text);
      if (!lines.empty()) {
        source = Source::diz;
        return lines;
      }
      report.warn(ScanWarning::empty_description, file.path);
    }
  }
  const std::string key = folded_name(file.name);
  if (const auto it = descript_ion.find(key); it != descript_ion.end()) {
    source = Source::descript_ion;
    return it->second;
  }
  // FILES.BBS may name a file as it is on disk or by its listed short form, so both are looked up,
  // the disk name first. DESCRIPT.ION is searched by the disk name alone.
  for (const std::string& name : {key, folded_name(listed_name(file.name))}) {
    if (const auto it = files_bbs.find(name); it != files_bbs.end()) {
      source = Source::files_bbs;
      return it->second;
    }
  }
  source = Source::blank;
  return {};
}

ScanResult run_scan(const ScanOptions& options, const std::string& old_listing,
                    const std::vector<FileIdentity>& skipped) {
  ScanResult result;
  ScanReport& report = result.report;
  report.updating = !options.update.empty();
  report.verbose = options.verbose;
  OldListing old;
  if (report.updating) old = read_listing(old_listing);
  // This moves the entries out of `old`, but the header stays there and is used when the listing
  // is put together. Without an update there are no entries and nothing can be taken.
  OldEntries old_entries(std::move(old.entries));

  std::vector<Placed> placed;
  std::unordered_map<std::string, std::string> first_with_name;  // folded listed name -> path
  const auto visit = [&](const FoundDirectory& dir) {
    // These warnings come before the test of dir.fd, so a directory that gave no descriptor is
    // still reported, though it gets no line of counts.
    for (const std::string& what : dir.unreadable) report.warn(ScanWarning::unreadable_file, what);
    if (dir.fd < 0) return;
    DirectoryCounts counts;
    counts.path = dir.path;
    counts.passed_over = static_cast<long>(dir.passed_over.size());
    counts.passed_over_names = dir.passed_over;
    for (const std::string& name : dir.unprintable_names)
      report.warn(ScanWarning::unprintable_name, name);
    const DescriptionMap descript_ion = read_descript_ion(dir.descript_ion);
    const DescriptionMap files_bbs = read_files_bbs(dir.files_bbs);
    for (const FoundFile& file : dir.files) {
      const std::string listed = listed_name(file.name);
      const std::string key = folded_name(listed);
      // emplace leaves an existing name alone and returns its place, so `it` leads to the path of
      // the file that was listed first, which the warning names.
      const auto [it, fresh] = first_with_name.emplace(key, file.path);
      if (!fresh) {
        report.warn(ScanWarning::same_short_form,
                    file.path + ": listed as " + listed + ", as is " + it->second);
        ++counts.passed_over;
        counts.passed_over_names.push_back(file.name + " (listed as " + listed + ", as is " +
                                           it->second + ")");
        // Leaving before old_entries.take() means a file passed over does not use up an old entry.
        continue;
      }
      Placed p;
      p.key = key;
      p.old_index = report.updating ? old_entries.take(listed) : -1;
      // A listing written before short forms were ASCII holds the earlier
      // form: its entry is kept, under the name listed now.
      const std::string earlier = earlier_listed_name(file.name);
      // The earlier form is tried only after the listed name found nothing; otherwise one file
      // could take two old entries, and the second would be missing from the gone names.
      if (p.old_index < 0 && report.updating && earlier != listed)
        p.old_index = old_entries.take(earlier);
      if (p.old_index >= 0) {
        const OldEntry& kept = old_entries[p.old_index];
        // Name, size and date come from the file as it is now, the text from the old listing. The
        // continuation lines are neither wrapped again nor cut to max_lines.
        p.entry = {listed, file.size, file.modified, kept.first_text, kept.more_lines};
        ++counts.sources[static_cast<std::size_t>(Source::listing)];
      } else {
        Source source = Source::blank;
        std::vector<std::string> lines =
            find_description(file, dir.fd, descript_ion, files_bbs, counts, report, source);
        // Text given for an upload is looked up by the name on disk and used when the other
        // sources gave no lines; `source` is then overwritten so that the counts match.
        if (const auto given = options.given.find(file.name);
            lines.empty() && given != options.given.end()) {
          lines = given->second;
          source = Source::given;
        }
        p.entry = make_entry(listed, file.size, file.modified, listed_description(file.name, lines),
                             options.max_lines);
        ++counts.sources[static_cast<std::size_t>(source)];
        if (report.updating) ++counts.added;
      }
      ++counts.listed;
      placed.push_back(std::move(p));
    }
    report.directories.push_back(std::move(counts));
  };
  for (const std::string& top : options.directories)
    scan_directories(top, options.recursive, skipped, visit);
  put_in_order(placed, options);
  // For a new listing the header is empty and the text begins with the first entry.
  result.listing = old.header;
  // A header without a line end at its end (a listing of no entries) gets
  // one, so that the first entry starts a line.
  if (!result.listing.empty() && result.listing.back() != '\n' && result.listing.back() != '\r')
    result.listing += kLineEnd;
  for (const Placed& p : placed) {
    result.listing += entry_text(p.entry);
    ++report.entries;
    report.continuation_lines += static_cast<long>(p.entry.more_lines.size());
  }
  // This has to wait for the last directory, since a file in any of them may take an old entry.
  if (report.updating) report.gone = old_entries.untaken();
  return result;
}

}  // namespace ruk::scan
