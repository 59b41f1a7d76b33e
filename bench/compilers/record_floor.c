/* The least any compiler of this kind does, for the benchmark's reference:
   read the listing in 64 KiB blocks, cut it at line feeds, and write one
   80-byte record per line (the line's first bytes, blank padded) through a
   64 KiB buffer. No columns, no dates, no screen. With a third argument it
   also writes, beside the records, the full data a compile keeps of each
   record: a 64-byte header, then one 24-byte entry per line (the line's
   first bytes) through a 64 KiB buffer of its own, as the compilers write
   their ".full" file.
   usage: record_floor LISTING OUTPUT [FULL_OUTPUT] */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

enum { kRecord = 80, kEntry = 24, kHeader = 64, kBuffer = 65536 };

struct out_file {
  int fd;
  size_t used;
  char bytes[kBuffer + kRecord];
};

static struct out_file records, full;

static int flush_out(struct out_file* f) {
  size_t done = 0;
  while (done < f->used) {
    ssize_t n = write(f->fd, f->bytes + done, f->used - done);
    if (n < 0) return -1;
    done += (size_t)n;
  }
  f->used = 0;
  return 0;
}

static int put(struct out_file* f, const char* bytes, size_t size) {
  memcpy(f->bytes + f->used, bytes, size);
  f->used += size;
  return f->used >= kBuffer ? flush_out(f) : 0;
}

int main(int argc, char** argv) {
  static char in[65536];
  char rec[kRecord];
  ssize_t n;
  if (argc != 3 && argc != 4) return 2;
  const int with_full = argc == 4;
  int src = open(argv[1], O_RDONLY);
  records.fd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  full.fd = with_full ? open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
  if (src < 0 || records.fd < 0 || (with_full && full.fd < 0)) return 1;
  if (with_full) {
    memset(rec, 0, kHeader);
    if (put(&full, rec, kHeader) != 0) return 1;
  }
  while ((n = read(src, in, sizeof in)) > 0) {
    const char* p = in;
    const char* end = in + n;
    const char* lf;
    while ((lf = memchr(p, '\n', (size_t)(end - p))) != NULL) {
      size_t len = (size_t)(lf - p) < 78 ? (size_t)(lf - p) : 78;
      memset(rec, ' ', sizeof rec);
      memcpy(rec, p, len);
      if (put(&records, rec, sizeof rec) != 0) return 1;
      if (with_full && put(&full, rec, kEntry) != 0) return 1;
      p = lf + 1;
    }
  }
  if (n < 0 || flush_out(&records) != 0) return 1;
  return with_full && flush_out(&full) != 0;
}
