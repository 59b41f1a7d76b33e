/*
 * Appends the suffix to the whole path, so the directory stays.
 */
#include "full_data.h"

namespace ruk {

std::string full_data_name(const std::string& listing) {
  return listing + kFullDataSuffix;
}

}  // namespace ruk
