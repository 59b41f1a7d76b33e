#!/usr/bin/env python3
"""Runs one command and prints "<wall seconds> <peak resident KB>".

  measure.py plain CMD...   standard output to /dev/null (no terminal)
  measure.py pty CMD...     standard input and output on a real 80 x 25
                            pseudo-terminal whose output is read and dropped
"""
import fcntl
import os
import pty
import struct
import sys
import termios
import time


def main():
    mode, cmd = sys.argv[1], sys.argv[2:]
    start = time.perf_counter()
    if mode == "plain":
        pid = os.fork()
        if pid == 0:
            fd = os.open(os.devnull, os.O_WRONLY)
            os.dup2(fd, 1)
            os.execvp(cmd[0], cmd)
        _, status, usage = os.wait4(pid, 0)
    else:
        pid, master = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.execvp(cmd[0], cmd)
        while True:
            try:
                if not os.read(master, 65536):
                    break
            except OSError:
                break
        _, status, usage = os.wait4(pid, 0)
        os.close(master)
    elapsed = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1):
        sys.exit("%s ended with status %d" % (cmd[0], code))
    print("%.4f %d" % (elapsed, usage.ru_maxrss))


if __name__ == "__main__":
    main()
