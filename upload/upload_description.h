// The description an uploaded file carries: its archive's FILE_ID.DIZ or
// DESC.SDI, read and cleaned by rukscan's own rules (archive_description.h,
// description_text.h), looked for before the caller is asked to type one.
#pragma once

#include <string>
#include <vector>

namespace ruk::upload {

/// The cleaned description lines (not yet wrapped) of the file `name` in
/// the open directory `dir_fd`; empty when it is no archive rukscan opens,
/// holds no description, or cannot be read as one.
std::vector<std::string> carried_description(int dir_fd, const std::string& name);

}  // namespace ruk::upload
