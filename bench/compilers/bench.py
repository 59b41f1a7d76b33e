#!/usr/bin/env python3
"""Times the listing compilers side by side with cp and awk.

  bench.py DIR [LINES]

DIR is a build directory (rukms in DIR/wildcat, rukdor in DIR/pcboard) or
a directory that holds both programs. For a Wildcat! and a PCBoard listing of
LINES lines (1,000,000 by default) each compiler runs with its output on a
real 80 x 25 pseudo-terminal and with no terminal; beside them, in the same
run, cp copies the listing, an awk program does the same column conversion,
and a bare C loop writes one 80-byte record per line (the floor of any
compiler of this kind). A 100 MB file without a line end shows that memory
stays flat. Each figure is the best of a few runs; peak resident memory
comes from /usr/bin/time. The figures are printed as ratios.
"""
import fcntl
import os
import pty
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = 5


def timed(cmd, on_pty=False, clean=()):
    """Best wall time in seconds and the largest peak RSS in KB of RUNS runs."""
    best, rss = None, 0
    for _ in range(RUNS):
        for path in clean:
            if os.path.exists(path):
                os.remove(path)
        report = os.path.abspath("time.out")
        full = ["/usr/bin/time", "-f", "%M", "-o", report] + cmd
        start = time.perf_counter()
        if on_pty:
            pid, master = pty.fork()
            if pid == 0:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
                os.execv(full[0], full)
            while True:
                try:
                    if not os.read(master, 65536):
                        break
                except OSError:
                    break
            _, status = os.waitpid(pid, 0)
            os.close(master)
            code = os.waitstatus_to_exitcode(status)
        else:
            code = subprocess.call(full, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        if code not in (0, 1):
            sys.exit("%s ended with status %d" % (" ".join(cmd), code))
        with open(report) as f:
            rss = max(rss, int(f.read().split()[-1]))
        best = elapsed if best is None else min(best, elapsed)
    return best, rss


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    top = os.path.abspath(sys.argv[1])
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000

    def program(name, subdir):
        for path in (os.path.join(top, name), os.path.join(top, subdir, name)):
            if os.path.exists(path):
                return path
        return os.path.join(top, name)

    rukms, rukdor = program("rukms", "wildcat"), program("rukdor", "pcboard")
    awk = shutil.which("mawk") or shutil.which("awk")
    work = tempfile.mkdtemp(prefix="ruk-bench-")
    try:
        os.chdir(work)
        floor = None
        if shutil.which("cc"):
            subprocess.check_call(["cc", "-O2", "-o", "record_floor",
                                   os.path.join(HERE, "record_floor.c")])
            floor = os.path.abspath("record_floor")
        gen = os.path.join(HERE, "make_listing.py")
        subprocess.check_call([sys.executable, gen, "wildcat", str(lines), "wildcat.lst"])
        subprocess.check_call([sys.executable, gen, "pcboard", str(lines), "pcboard.lst"])
        subprocess.check_call([sys.executable, gen, "noeol", str(100 * 1024 * 1024),
                               "noeol.lst"])
        print("%d-line listings: Wildcat! %.1f MB, PCBoard %.1f MB; awk is %s" % (
            lines, os.path.getsize("wildcat.lst") / 1e6, os.path.getsize("pcboard.lst") / 1e6,
            os.path.basename(awk)))
        print()
        print("%-34s %9s %9s %10s %8s" % ("", "seconds", "x cp", "awk / it", "peak MB"))
        ok = True
        for name, listing, program, script in (
                ("rukms", "wildcat.lst", rukms, "wildcat.awk"),
                ("rukdor", "pcboard.lst", rukdor, "pcboard.awk")):
            if not os.path.exists(program):
                print("%s: not built, skipped" % name)
                continue
            cp, cp_rss = timed(["cp", listing, "copy.lst"], clean=["copy.lst"])
            awk_s, awk_rss = timed([awk, "-v", "out=awk.out", "-f",
                                    os.path.join(HERE, script), listing], clean=["awk.out"])
            rows = [("cp", cp, cp_rss), ("awk conversion", awk_s, awk_rss)]
            if floor:
                rows.append(("bare 80-byte records (C)",)
                            + timed([floor, listing, "floor.out"], clean=["floor.out"]))
            args = [program, listing, "1"]
            plain = timed(args, clean=["Dir1a"])
            on_pty = timed(args, on_pty=True, clean=["Dir1a"])
            rows += [(name + ", no terminal",) + plain, (name + ", pseudo-terminal",) + on_pty]
            print(name + ":")
            for label, seconds, rss in rows:
                print("  %-32s %9.3f %9.2f %10.1f %8.1f" % (
                    label, seconds, seconds / cp, awk_s / seconds, rss / 1024))
            for label, (seconds, rss) in (("no terminal", plain), ("pseudo-terminal", on_pty)):
                verdicts = (seconds <= 3 * cp, awk_s >= 5 * seconds, rss < 16 * 1024)
                ok = ok and all(verdicts)
                print("  %s, %s: within 3 x cp %s, 5 x faster than awk %s, under 16 MB %s" % (
                    name, label, *("yes" if v else "NO" for v in verdicts)))
        for name, program in (("rukms", rukms), ("rukdor", rukdor)):
            if os.path.exists(program):
                seconds, rss = timed([program, "noeol.lst", "1"], clean=["Dir1a"])
                print("%s, 100 MB without a line end: %.3f s, peak %.1f MB (under 16 MB %s)" % (
                    name, seconds, rss / 1024, "yes" if rss < 16 * 1024 else "NO"))
                ok = ok and rss < 16 * 1024
        print()
        print("all targets met" if ok else "some targets missed (see NO above)")
    finally:
        os.chdir("/")
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
