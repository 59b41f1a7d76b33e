// Opening a data file or a listing that must be a plain file.
//
// A named pipe, a device or a socket under a data file's name would block
// the open or the reads forever, or read as endless or empty data; such a
// file is refused before it is opened for anything (failure 75), and so is
// a directory. The open itself never waits: it is made without blocking and
// the descriptor is then switched back to ordinary blocking reads and
// writes, which a regular file never makes wait.
#pragma once

#include <sys/stat.h>

#include <string>

namespace ruk {

// Failure 75 unless `st` describes a regular file; `path` names it.
void require_regular(const struct stat& st, const std::string& path);

// open(2) of `path` with `flags` (O_CLOEXEC and O_NOCTTY added) that only
// ever yields a regular file: the file is looked at first, so that a
// device is never opened, and the open descriptor checked again. Returns the
// descriptor and fills `st`. A missing file (with no O_CREAT) or any other
// error is raised as its failure.
int open_regular(const std::string& path, int flags, struct stat& st, mode_t mode = 0644);

// Like open_regular(), but a file that does not exist returns -1 instead of
// failing.
int open_regular_if_exists(const std::string& path, int flags, struct stat& st);

/// `path` opened read-only, a symbolic link followed, for a reader that
/// goes on without the file when it cannot be read (an area of the
/// viewer's, a row of rukarea's list): as open_regular_if_exists(), but
/// nothing is raised. Returns the descriptor with `st` filled, or -1: with
/// `refusal` empty for a missing file, else in words ("Permission denied",
/// "a directory, not a regular file").
int open_readable_or_refuse(const std::string& path, struct stat& st, std::string& refusal);

/// The regular file `name` directly in the open directory `dir_fd`, opened
/// once for reading, for a directory others can write (uploads): a symbolic
/// link is never followed (O_NOFOLLOW), a named pipe is never waited on
/// (O_NONBLOCK), a device is looked at first and never opened, and the
/// open descriptor is checked (fstat: a regular file), so what is read is
/// what was checked, whatever the name comes to mean afterwards. Returns
/// the descriptor with `st` filled, or -1 with `refusal` in words ("a
/// symbolic link, which is never followed", "a named pipe, not a regular
/// file", the system's reason).
int open_regular_in(int dir_fd, const std::string& name, struct stat& st, std::string& refusal);

}  // namespace ruk
