#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal, as a person at a console would.

    terminalon.py [--type LINE] -- COMMAND...

With --type, LINE (UTF-8) is typed followed by Enter; it waits in the
terminal until the command reads it. Everything the terminal showed is
written to standard output as raw bytes; the exit code is the command's.
"""
import argparse
import os
import pty
import select
import sys
import time
import tty

TIME_LIMIT = 60


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--type", dest="line", default=None)
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()

    pid, terminal = pty.fork()
    if pid == 0:
        os.execvp(args.command[0], args.command)

    # Keys reach the command as typed (Enter is a carriage return), as on a
    # terminal that a console program has set up for reading keys.
    tty.setraw(terminal)
    shown = b""
    if args.line is not None:
        os.write(terminal, args.line.encode() + b"\r")
    deadline = time.monotonic() + TIME_LIMIT
    finished, status = 0, 0
    while time.monotonic() < deadline:
        ready, _, _ = select.select([terminal], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(terminal, 4096)
            except OSError:  # the command and everything it started are gone
                break
            if not chunk:
                break
            shown += chunk
        finished, status = os.waitpid(pid, os.WNOHANG)
        if finished:
            break
    else:
        os.kill(pid, 9)
        sys.stderr.write("terminalon.py: the command did not finish in time\n")

    if not finished:
        _, status = os.waitpid(pid, 0)
    # Whatever the terminal still holds after the command ended.
    while select.select([terminal], [], [], 0.2)[0]:
        try:
            chunk = os.read(terminal, 4096)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    sys.stdout.buffer.write(shown)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
