#!/usr/bin/env python3
"""Times rukexport over a board of many areas, side by side with `cat`
reading the same compiled listings:

  export_bench.py DIR [AREAS] [FILES]

DIR is a build directory (rukexport in DIR/rukexport) or a directory
holding rukexport; AREAS areas (default 1,000) of FILES files each
(default 1,000), every fourth file with a continuation record. In a fresh
scratch directory it writes the compiled listings and the area list, then
times `cat` of all the listings and rukexport of the whole board in each
format to standard output (to /dev/null), and `-o DIR` for html: the
first run (every page written) and a run again with nothing changed.
Each figure is the best of a few runs. Printed: seconds, the ratio to
`cat`, and the peak memory (a board twice as large shows whether it
grows with the board).
"""
import os
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import time

RUNS = 3


def find_rukexport(build):
    for candidate in (os.path.join(build, "rukexport", "rukexport"),
                      os.path.join(build, "rukexport")):
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("no rukexport in %s" % build)


def record(name, size_k, date, description):
    return (name.ljust(12)[:12] + ("%4d " % size_k) + date.ljust(8) +
            description.ljust(53)[:53]).encode("cp437") + struct.pack("<h", size_k)


def write_board(areas, files):
    with open("Arealist.Dat", "wb") as f:
        for a in range(1, areas + 1):
            f.write(("Area %d \u2550 games & <tools>" % a).encode("cp437").ljust(42)[:42] +
                    struct.pack("<h", 0))
    for a in range(1, areas + 1):
        records = []
        for i in range(files):
            records.append(record("F%07d.ZIP" % i, i % 9000 + 1, "Mar 93",
                                  "File %d of area %d, a \"quoted\" description" % (i, a)))
            if i % 4 == 0:
                records.append(record("", 0, "Mar 93", "  | and its second line \u2502\u2502"))
        with open("Dir%da" % a, "wb") as f:
            f.write(b"".join(records))


def timed(cmd):
    """Best time of RUNS runs, and the largest peak memory (KB)."""
    best, peak = None, 0
    for _ in range(RUNS):
        start = time.perf_counter()
        with open(os.devnull, "wb") as null:
            child = subprocess.Popen(cmd, stdout=null, stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
        if status != 0:
            sys.exit("%s ended with status %d" % (" ".join(cmd), status))
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, usage.ru_maxrss)
    return best, peak


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    rukexport = os.path.abspath(find_rukexport(sys.argv[1]))
    areas = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    work = tempfile.mkdtemp(prefix="ruk-export-bench-")
    here = os.getcwd()
    try:
        os.chdir(work)
        write_board(areas, files)
        listings = ["Dir%da" % a for a in range(1, areas + 1)]
        cat, _ = timed(["cat"] + listings)
        mb = sum(os.path.getsize(n) for n in listings) / 1e6
        print("%d areas of %d files, %.0f MB of compiled listings; cat reads them in %.3f s"
              % (areas, files, mb, cat))
        print("%-34s %10s %10s %12s" % ("rukexport", "s", "x cat", "peak MB"))
        rows = [("--format %s" % f, [rukexport, "--format", f])
                for f in ("json", "csv", "files-bbs", "descript-ion", "master", "html")]
        out = os.path.join(work, "out")
        rows.append(("--format html -o DIR, first run",
                     ["sh", "-c", 'rm -rf "$1"; exec "$0" --format html -o "$1"', rukexport, out]))
        rows.append(("--format html -o DIR, unchanged", [rukexport, "--format", "html", "-o", out]))
        for name, cmd in rows:
            t, peak = timed(cmd)
            print("%-34s %10.3f %10.2f %12.1f" % (name, t, t / cat, peak / 1024))
    finally:
        os.chdir(here)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
