#!/usr/bin/env python3
"""Times rukms over master listings of many areas: is the cost per area the
same whatever the number of areas, and does memory stay flat?

  areas_bench.py DIR

DIR is a build directory (rukms in DIR/wildcat or DIR/compilers) or a
directory holding rukms. Master listings of 1,000, 10,000 and 32,767 areas
(the most one run can compile: area numbers stop at 32767), each area a
marker line, the line after it and five entries, are compiled with
"/L /A" and no terminal into a fresh directory; beside them, in the same
run, a bare C loop does what any compiler must do per area (create its
compiled listing and its full data file, write the records and their
24-byte entries, rename both into place). Each figure is the best of a
few runs; peak resident memory comes from /usr/bin/time. Printed: seconds
per 1,000 areas, the ratio to the smallest listing's figure and to the bare
loop's, and the peak memory.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

RUNS = 3
SIZES = (1000, 10000, 32767)
ENTRIES = 5

FLOOR_C = r"""
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int main(int argc, char** argv) {
  int areas = atoi(argv[1]), entries = atoi(argv[2]);
  char rec[80], full[64 + 24], name[32], tmp[48];
  memset(rec, ' ', sizeof rec);
  memset(full, 0, sizeof full);
  for (int a = 1; a <= areas; ++a) {
    for (int part = 0; part < 2; ++part) {
      snprintf(name, sizeof name, part == 0 ? "Dir%da" : "Dir%da.full", a);
      snprintf(tmp, sizeof tmp, ".%s.tmp", name);
      int fd = open(tmp, O_RDWR | O_CREAT | O_EXCL, 0644);
      if (fd < 0) return 1;
      for (int e = 0; e < entries; ++e) {
        const char* bytes = part == 0 ? rec : full;
        const size_t size = part == 0 ? sizeof rec : (e == 0 ? sizeof full : 24);
        if (write(fd, bytes, size) != (ssize_t)size) return 1;
      }
      if (rename(tmp, name) != 0 || close(fd) != 0) return 1;
    }
  }
  return 0;
}
"""


def master_listing(areas, path):
    with open(path, "wb") as f:
        for a in range(1, areas + 1):
            f.write(b"**** Area number %d\r\n\r\n" % a)
            for e in range(ENTRIES):
                f.write(b"F%05d%d.ZIP   %3dk 03/15/93 Entry %d of area %d\r\n"
                        % (a % 100000, e, e + 1, e, a))


def fresh(work):
    for name in os.listdir(work):
        if name not in ("master.lst", "floor", "time.out"):
            os.remove(os.path.join(work, name))


def timed(cmd, work):
    best, rss = None, 0
    for _ in range(RUNS):
        fresh(work)
        report = os.path.join(work, "time.out")
        start = time.perf_counter()
        code = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", report] + cmd,
                               stdout=subprocess.DEVNULL, cwd=work)
        elapsed = time.perf_counter() - start
        if code != 0:
            sys.exit("%s ended with status %d" % (" ".join(cmd), code))
        with open(report) as f:
            rss = max(rss, int(f.read().split()[-1]))
        best = elapsed if best is None else min(best, elapsed)
    return best, rss


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    top = os.path.abspath(sys.argv[1])
    rukms = next((p for p in (os.path.join(top, "wildcat", "rukms"),
                              os.path.join(top, "compilers", "rukms"),
                              os.path.join(top, "rukms")) if os.path.exists(p)), None)
    if rukms is None:
        sys.exit("rukms not found under " + top)
    work = tempfile.mkdtemp(prefix="ruk-areas-")
    try:
        floor = None
        if shutil.which("cc"):
            with open(os.path.join(work, "floor.c"), "w") as f:
                f.write(FLOOR_C)
            subprocess.check_call(["cc", "-O2", "-o", os.path.join(work, "floor"),
                                   os.path.join(work, "floor.c")])
            os.remove(os.path.join(work, "floor.c"))
            floor = os.path.join(work, "floor")
        print("%-14s %12s %12s %10s %10s %8s" % (
            "areas", "s/1000 areas", "x 1,000's", "x bare C", "bare s/1k", "peak MB"))
        first = None
        worst_rss = 0
        for areas in SIZES:
            master_listing(areas, os.path.join(work, "master.lst"))
            seconds, rss = timed([rukms, "master.lst", "1", "/L", "/A"], work)
            made = len([n for n in os.listdir(work)
                        if n.startswith("Dir") and not n.endswith(".full")])
            if made != areas or not os.path.exists(os.path.join(work, "Arealist.Dat")):
                sys.exit("%d areas: %d compiled listings written" % (areas, made))
            per = seconds / areas * 1000
            first = first or per
            bare = timed([floor, str(areas), str(ENTRIES)], work)[0] / areas * 1000 if floor else 0
            worst_rss = max(worst_rss, rss)
            print("%-14s %12.4f %12.2f %10s %10.4f %8.1f" % (
                "{:,}".format(areas), per, per / first,
                "%.2f" % (per / bare) if bare else "-", bare, rss / 1024))
        print("peak memory %.1f MB (target: under 16 MB)" % (worst_rss / 1024))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
