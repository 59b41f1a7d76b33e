/*
 * Answers each record with empty details and leaves the stamp at its default, whatever the
 * listing.
 */
#include "file_details.h"

namespace ruk::exporter {

FileDetailsReader::FileDetailsReader(const std::string& listing_path, const FileStamp& listing) {
  (void)listing_path;
  (void)listing;
}

FileDetails FileDetailsReader::details(long record) {
  (void)record;
  return {};
}

}  // namespace ruk::exporter
