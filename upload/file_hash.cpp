/*
 * Feeds a descriptor's bytes piece by piece into one running SHA-256, so memory use does not grow
 * with the file, and spells a digest as text.
 */
#include "file_hash.h"

#include <nettle/sha2.h>
#include <unistd.h>

#include <cerrno>

#include "failure.h"

namespace ruk::upload {

namespace {

// A read of this size keeps the hash at the disk's speed.
constexpr std::size_t kReadSize = 64 * 1024;

}  // namespace

Sha256 sha256_of(int fd, const std::string& name) {
  sha256_ctx context;
  sha256_init(&context);
  std::array<std::uint8_t, kReadSize> buffer;
  for (;;) {
    // A short read adds just its n bytes; one interrupted by a signal (EINTR) matches no branch
    // and is tried again.
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      sha256_update(&context, static_cast<std::size_t>(n), buffer.data());
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      fail_errno(errno, "read " + name, name);
    }
  }
  Sha256 hash;
  sha256_digest(&context, hash.size(), hash.data());
  return hash;
}

std::string hex(const Sha256& hash) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : hash) {
    // High half first: 0xA7 gives "a", then "7".
    text += kDigits[byte / 16];
    text += kDigits[byte % 16];
  }
  return text;
}

}  // namespace ruk::upload
