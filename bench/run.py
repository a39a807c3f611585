#!/usr/bin/env python3
"""Benchmark: relalg against sqlite3 and against an I/O lower bound.

    python3 bench/run.py [--factor F] [--runs N] [--relalg PATH] [--only W1,W3]

Generates the workloads (bench/workloads.py) into a scratch folder, times
relalg, sqlite3 and the I/O bound on each (median of N runs; peak RSS from
GNU time), checks every relalg output against the script's echo and sqlite's
rows, and prints one table.  Exits non-zero when any check fails.

Only the Python standard library, the sqlite3 shell and /usr/bin/time are
used; the I/O bound is a small C++ program (bench/iobound.cpp) built on
first use.  With --duckdb, DuckDB is timed too (bench/duckdb_peer.py): its
npm package is installed into the scratch folder and run by node.
"""

from __future__ import annotations

import argparse
import hashlib
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import duckdb_peer  # noqa: E402
import workloads  # noqa: E402

GNU_TIME = "/usr/bin/time"
DUCKDB_VERSION = "1.5.6-r.1"  # of the npm package @duckdb/node-api; it holds DuckDB 1.5.6
ORDER = ["W1", "W2", "W3", "W4", "W5", "W6", "J1", "J2", "J3", "J4", "J5", "J6"]
DESCRIPTION = {
    "W1": "selection and projection over one big table",
    "W2": "union and difference of two big tables",
    "W3": "product of two tables",
    "W4": "20,000 lines reusing sub-expressions",
    "W5": "deep nesting: unions, NOTs, ANDs",
    "W6": "union and difference with a product",
    "J1": "equi-join of two tables",
    "J2": "three-way equi-join over a nested product",
    "J3": "filtered three-way join and a projection",
    "J4": "theta join (LT and NEQ)",
    "J5": "a product rendered, then a join on its name",
    "J6": "equi-join with commas in some of its first table's last cells",
}
MIB = 1024 * 1024


def log(msg: str) -> None:
    print(msg, file=sys.stderr, flush=True)


# ---------------------------------------------------------------------------
# machine and tools

def machine() -> str:
    try:
        cpus = len(os.sched_getaffinity(0))
    except AttributeError:
        cpus = os.cpu_count() or 0
    model = "unknown"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    mem = ""
    try:
        with open("/proc/meminfo") as f:
            kb = int(f.readline().split()[1])
            mem = f", {kb / 1024 / 1024:.1f} GiB memory"
    except (OSError, ValueError, IndexError):
        pass
    return f"machine: nproc {cpus}, CPU {model}{mem}"


def sqlite_version(sqlite: str) -> str:
    out = subprocess.run([sqlite, "-version"], capture_output=True, text=True)
    return out.stdout.split()[0] if out.stdout else "?"


def node_version(node: str) -> str:
    return subprocess.run([node, "--version"], capture_output=True, text=True).stdout.strip() or "?"


def iobound_binary(given: str | None, work: str) -> str:
    if given:
        return given
    src = os.path.join(HERE, "iobound.cpp")
    exe = os.path.join(work, "iobound")
    if not os.path.exists(exe) or os.path.getmtime(exe) < os.path.getmtime(src):
        cxx = os.environ.get("CXX") or shutil.which("c++") or shutil.which("g++")
        if not cxx:
            sys.exit("no C++ compiler for bench/iobound.cpp (or pass --iobound PATH)")
        subprocess.run([cxx, "-O2", "-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
                        src, "-o", exe], check=True)
    return exe


# ---------------------------------------------------------------------------
# generation (kept between runs while the generator and its settings are the same)

def generate(name: str, folder: str, factor: float, w4_sql: str, j6_share: float) -> dict:
    with open(os.path.join(HERE, "workloads.py"), "rb") as f:
        stamp = hashlib.sha256(f.read() + repr((name, factor, w4_sql, j6_share)).encode()).hexdigest()
    stamp_file = os.path.join(folder, "stamp")
    try:
        with open(stamp_file) as f:
            if f.read() == stamp:
                with open(os.path.join(folder, "meta.json")) as m:
                    return json.load(m)
    except OSError:
        pass
    shutil.rmtree(folder, ignore_errors=True)
    t0 = time.perf_counter()
    gen = workloads.GENERATORS[name]
    if name == "W4":
        gen(folder, factor, sql_mode=w4_sql)
    elif name == "J6":
        gen(folder, factor, share=j6_share)
    else:
        gen(folder, factor)
    with open(stamp_file, "w") as f:
        f.write(stamp)
    log(f"  generated {name} in {time.perf_counter() - t0:.1f} s")
    with open(os.path.join(folder, "meta.json")) as m:
        return json.load(m)


# ---------------------------------------------------------------------------
# timing

class Failure(Exception):
    pass


def timed(cmd: list[str], cwd: str, outputs: list[str]) -> tuple[float, float, str]:
    """Runs cmd under GNU time; returns (wall seconds, peak RSS MiB, console text)."""
    for o in outputs:
        if os.path.exists(o):
            os.unlink(o)
    tfile = os.path.join(cwd, "time.txt")
    t0 = time.perf_counter()
    p = subprocess.run([GNU_TIME, "-f", "%M", "-o", tfile] + cmd, cwd=cwd,
                       stdin=subprocess.DEVNULL, capture_output=True)
    wall = time.perf_counter() - t0
    console = (p.stdout + p.stderr).decode("latin-1")
    if p.returncode != 0:
        raise Failure(f"{os.path.basename(cmd[0])} exited with {p.returncode}: {console[-2000:]}")
    with open(tfile) as f:
        lines = [ln for ln in f.read().split("\n") if ln.strip()]
    try:
        peak = int(lines[-1]) / 1024
    except (IndexError, ValueError):
        raise Failure(f"cannot read GNU time's report in {tfile}")
    return wall, peak, console


# ---------------------------------------------------------------------------
# checking relalg's output: the echo of the script, then exactly sqlite's text

def same_bytes(f1, f2, n: int | None) -> bool:
    """Compares the next n bytes (all the rest when None) of two files."""
    while n is None or n > 0:
        size = 1 << 22 if n is None else min(1 << 22, n)
        a = f1.read(size)
        b = f2.read(size)
        if a != b:
            return False
        if n is not None:
            n -= len(a)
            if len(a) < size:
                return n == 0
        elif not a:
            return True
    return True


NL = b"\n"


def is_row(line: bytes) -> bool:
    return line[:1] == b"'" or line[:1].isdigit()


def cut(b: bytes, n: int = 100) -> str:
    s = b.decode("latin-1")
    return s if len(s) <= n else s[:n] + f"... ({len(s)} bytes)"


def check_output(folder: str, sq: str) -> str | None:
    """None when relalg.out is the script's echo followed by the sqlite
    output `sq` byte for byte; otherwise a description of the first
    difference."""
    script = os.path.join(folder, "script.txt")
    rel = os.path.join(folder, "relalg.out")
    echo_len = os.path.getsize(script) + 1  # every line + "\n": one more than the script
    with open(rel, "rb") as r, open(script, "rb") as s:
        if not same_bytes(r, s, echo_len - 1) or r.read(1) != b"\n":
            return "the output does not start with an exact copy of the script"
        with open(sq, "rb") as q:
            if same_bytes(r, q, None):
                return None
    return first_difference(rel, echo_len, sq, "relalg")


def check_peer(out: str, sq: str, who: str) -> str | None:
    """None when the file `out` holds exactly the sqlite output `sq`;
    otherwise a description of the first difference."""
    with open(out, "rb") as a, open(sq, "rb") as b:
        if same_bytes(a, b, None):
            return None
    return first_difference(out, 0, sq, who)


def first_difference(out: str, start: int, sq: str, who: str) -> str:
    """Describes the first line where `out` (from byte `start` on) and the
    sqlite output `sq` differ, and any error message `who` wrote there."""
    msgs = []
    with open(out, "rb") as r, open(sq, "rb") as q:
        r.seek(start)
        header = None
        row = 0
        line_no = 0
        first = None
        while True:
            a = r.readline()
            b = q.readline()
            if not a and not b:
                break
            line_no += 1
            if a.startswith(b"Nincs ilyen") or a.startswith(b"Hib"):
                if len(msgs) < 3:
                    msgs.append(cut(a.rstrip(b"\n")))
            if first is None and a != b:
                if b and not is_row(b):
                    where = "where a result header is due"
                elif header is not None:
                    where = f"in result {cut(header.rstrip(NL), 80)!r}, row {row + 1}"
                else:
                    where = "before any result header"
                want = cut(b.rstrip(NL)) if b else "end of output"
                got = cut(a.rstrip(NL)) if a else "end of output"
                first = f"result line {line_no} ({where}): expected {want!r}, got {got!r}"
            if b and not is_row(b):
                header, row = b, 0
            else:
                row += 1
            if first is not None and len(msgs) >= 3:
                break
    text = first or "outputs differ"
    if msgs:
        text += f"; {who} reported: " + " | ".join(msgs)
    return text


# ---------------------------------------------------------------------------
# DuckDB, when asked for

class DuckDB:
    """What it takes to run the DuckDB peer: node, the installed package and
    the thread count."""

    def __init__(self, node: str, prefix: str, threads: int):
        self.node = node
        self.prefix = prefix
        self.threads = threads


def time_duckdb(folder: str, duckdb: DuckDB, expected: str) -> tuple[float, float, float]:
    """Runs the DuckDB peer once and checks its output against sqlite's;
    returns (DuckDB's own seconds, wall seconds, peak RSS MiB)."""
    out = os.path.join(folder, duckdb_peer.OUTPUT_FILE)
    wall, peak, console = timed(duckdb_peer.command(duckdb.node, duckdb.prefix, duckdb.threads), folder, [out])
    try:
        inner = float(console)
    except ValueError:
        raise Failure(f"DuckDB's peer said: {console[:2000]}")
    bad = check_peer(out, expected, "DuckDB")
    if bad:
        raise Failure(f"DuckDB's result differs from sqlite's: {bad}")
    return inner, wall, peak


# ---------------------------------------------------------------------------

def run_workload(folder: str, relalg: str, sqlite: str, iobound: str, runs: int, keep: bool,
                 duckdb: DuckDB | None) -> dict:
    rel_out = os.path.join(folder, "relalg.out")
    sq_out = os.path.join(folder, "sqlite.out")
    io_out = os.path.join(folder, "io.out")
    duck_out = os.path.join(folder, duckdb_peer.OUTPUT_FILE)
    res = {"relalg": [], "relalg_mib": [], "sqlite": [], "sqlite_mib": [], "io": [], "errors": [],
           "duckdb": [], "duckdb_wall": [], "duckdb_mib": []}
    if duckdb:
        duckdb_peer.write_plan(folder)
    expected = sq_out + ".first"  # sqlite's output of the first run, for the later runs
    if os.path.exists(expected):
        os.unlink(expected)
    for i in range(runs):
        try:
            t, m, console = timed([relalg, "script.txt", "relalg.out"], folder, [rel_out])
            if console:
                raise Failure(f"relalg wrote to the console: {console[:500]!r}")
            res["relalg"].append(t)
            res["relalg_mib"].append(m)
            t, m, console = timed([sqlite, "-batch", "-bail", ":memory:", ".read run.sql"], folder,
                                  [sq_out])
            if console.strip():
                raise Failure(f"sqlite3 said: {console[:2000]}")
            res["sqlite"].append(t)
            res["sqlite_mib"].append(m)
            if i == 0:
                os.replace(sq_out, expected)
            else:
                with open(expected, "rb") as a, open(sq_out, "rb") as b:
                    if not same_bytes(a, b, None):
                        raise Failure("sqlite3 gave different output on a later run")
                os.unlink(sq_out)
            bad = check_output(folder, expected)
            if bad:
                raise Failure(f"relalg's result differs from sqlite's: {bad}")
            if duckdb:
                inner, wall, peak = time_duckdb(folder, duckdb, expected)
                res["duckdb"].append(inner)
                res["duckdb_wall"].append(wall)
                res["duckdb_mib"].append(peak)
            size = os.path.getsize(rel_out)
            t, _, console = timed([iobound, "script.txt", "io.out", str(size)], folder, [io_out])
            if os.path.getsize(io_out) != size:
                raise Failure("the I/O bound did not write the whole size")
            res["io"].append(t)
        except Failure as e:
            res["errors"].append(str(e))
            break
    script_bytes = os.path.getsize(os.path.join(folder, "script.txt"))
    res["script_bytes"] = script_bytes
    if os.path.exists(rel_out):
        res["result_bytes"] = os.path.getsize(rel_out) - (script_bytes + 1)
    if os.path.exists(expected):
        os.replace(expected, sq_out)
    # The outputs stay for a look when a check failed (or with --keep).
    scratch = [os.path.join(folder, f) for f in duckdb_peer.SCRATCH_FILES]
    outputs = [rel_out, sq_out, duck_out]
    for o in [io_out, os.path.join(folder, "time.txt")] + scratch + ([] if res["errors"] or keep else outputs):
        if os.path.exists(o):
            os.unlink(o)
    return res


IO_BOUND_TARGETS = ("W1", "W2", "W3", "J1", "J2", "J3", "J4")
IO_BOUND_TIMES = 2  # within this many times the I/O bound
DUCKDB_TARGETS = ("J1", "J2")  # at least 4x DuckDB's speed, at factor 10


def targets(name: str, r: dict, factor: float) -> list[str]:
    """The workload's targets, each with its figure and whether it is met."""
    s = r["summary"]
    met = lambda ok: "met" if ok else "missed"  # noqa: E731
    out = [f"{1 / s['ratio']:.1f}x sqlite's speed ({met(s['ratio'] <= 0.1)})"]
    script = r["script_bytes"] / MIB
    if name in IO_BOUND_TARGETS:
        out.append(f"{s['io_ratio']:.1f}x the I/O bound ({met(s['io_ratio'] <= IO_BOUND_TIMES)})")
    if name in ("W1", "W2", "W3"):
        out.append(f"peak {s['peak']:.1f} MiB of script + 64 = {script + 64:.1f} ({met(s['peak'] <= script + 64)})")
    elif name == "W6":
        out.append(f"peak {s['peak']:.1f} MiB of script + 32 = {script + 32:.1f} ({met(s['peak'] <= script + 32)})")
    elif name == "J5":
        out.append(f"peak {s['peak']:.1f} MiB of 64 + 2 x script = {64 + 2 * script:.1f} "
                   f"({met(s['peak'] < 64 + 2 * script)})")
    elif name.startswith("J"):
        allowed = s["budget"] + 8
        out.append(f"peak {s['peak']:.1f} MiB of 2 x (script + results) + 8 = {allowed:.1f} "
                   f"({met(s['peak'] <= allowed)})")
    if s.get("duck_ratio"):
        goal = f" ({met(s['duck_ratio'] <= 0.25)})" if name in DUCKDB_TARGETS and factor >= 10 else ""
        out.append(f"{1 / s['duck_ratio']:.1f}x DuckDB's speed{goal}")
    return out


def fmt(x, form: str) -> str:
    return "-" if x is None else format(x, form)


HEAD = ["workload", "relalg s", "relalg MiB", "sqlite s", "sqlite MiB", "relalg/sqlite",
        "I/O s", "relalg/I-O", "budget MiB", "peak/budget", "check"]
DUCKDB_HEAD = ["duckdb s", "duckdb wall s", "duckdb MiB", "relalg/duckdb"]
DUCKDB_AT = HEAD.index("relalg/sqlite") + 1  # where the DuckDB columns go


def summarize(name: str, r: dict) -> list[str]:
    """Fills r["summary"]; returns the workload's row of the table."""
    med = {k: (statistics.median(r[k]) if r[k] else None) for k in ("relalg", "sqlite", "io", "duckdb")}
    peak = max(r["relalg_mib"]) if r["relalg_mib"] else None
    sq_peak = max(r["sqlite_mib"]) if r["sqlite_mib"] else None
    budget = 2 * (r["script_bytes"] + r["result_bytes"]) / MIB if "result_bytes" in r else None
    ratio = med["relalg"] / med["sqlite"] if med["relalg"] and med["sqlite"] else None
    io_ratio = med["relalg"] / med["io"] if med["relalg"] and med["io"] else None
    duck_ratio = med["relalg"] / med["duckdb"] if med["relalg"] and med["duckdb"] else None
    frac = peak / budget if peak and budget else None
    r["summary"] = dict(med, peak=peak, budget=budget, ratio=ratio, io_ratio=io_ratio, frac=frac,
                        duck_ratio=duck_ratio)
    return [name, fmt(med["relalg"], ".3f"), fmt(peak, ".1f"), fmt(med["sqlite"], ".3f"),
            fmt(sq_peak, ".1f"), fmt(ratio, ".3f"), fmt(med["io"], ".3f"), fmt(io_ratio, ".1f"),
            fmt(budget, ".1f" if budget is not None and budget >= 10 else ".3f"), fmt(frac, ".2f"),
            "FAILED" if r["errors"] else "ok"]


def duckdb_cells(r: dict) -> list[str]:
    wall = statistics.median(r["duckdb_wall"]) if r["duckdb_wall"] else None
    peak = max(r["duckdb_mib"]) if r["duckdb_mib"] else None
    s = r["summary"]
    return [fmt(s["duckdb"], ".3f"), fmt(wall, ".3f"), fmt(peak, ".1f"), fmt(s["duck_ratio"], ".3f")]


def print_table(results: dict, with_duckdb: bool) -> None:
    head = HEAD[:DUCKDB_AT] + DUCKDB_HEAD + HEAD[DUCKDB_AT:] if with_duckdb else HEAD
    table = []
    for name, r in results.items():
        row = summarize(name, r)
        table.append(row[:DUCKDB_AT] + duckdb_cells(r) + row[DUCKDB_AT:] if with_duckdb else row)
    widths = [max(len(h), *(len(row[i]) for row in table)) for i, h in enumerate(head)]
    print()
    print("  ".join(h.rjust(w) if i else h.ljust(w) for i, (h, w) in enumerate(zip(head, widths))))
    for row in table:
        print("  ".join(c.rjust(w) if i else c.ljust(w) for i, (c, w) in enumerate(zip(row, widths))))


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, epilog=workloads.SCALE_NOTE,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--factor", type=float, default=1.0, help="scale of the row counts (default 1)")
    ap.add_argument("--runs", type=int, default=3, help="timed runs per program; the median is shown (default 3)")
    ap.add_argument("--relalg", default=os.path.join(ROOT, "build", "relalg"), help="the program (default build/relalg)")
    ap.add_argument("--sqlite", default="sqlite3", help="the sqlite3 shell (default: sqlite3 on PATH)")
    ap.add_argument("--only", default=",".join(ORDER), help="comma-separated workloads, e.g. W1,W3")
    ap.add_argument("--work", default=os.path.join(HERE, "work"), help="scratch folder (default bench/work)")
    ap.add_argument("--iobound", help="a built bench/iobound.cpp (default: build it into the scratch folder)")
    ap.add_argument("--w4-sql", choices=["onetable", "tables"], default="onetable",
                    help="how sqlite keeps W4's results: one indexed table (default) or a table each")
    ap.add_argument("--j6-share", type=float, default=0.01,
                    help="the share of J6's addresses that hold a comma (default 0.01; 0 gives the same join without them)")
    ap.add_argument("--keep", action="store_true", help="keep relalg's and sqlite's outputs after a passing check")
    ap.add_argument("--duckdb", action="store_true",
                    help=f"time DuckDB too (npm package @duckdb/node-api {DUCKDB_VERSION}, installed into the "
                         "scratch folder on first use; needs node and npm)")
    ap.add_argument("--duckdb-threads", type=int, default=2, help="DuckDB's threads (default 2)")
    args = ap.parse_args()

    only = [w.strip().upper() for w in args.only.split(",") if w.strip()]
    for w in only:
        if w not in workloads.GENERATORS:
            ap.error(f"unknown workload {w}; choose from {','.join(ORDER)}")
    if args.factor <= 0 or args.runs < 1:
        ap.error("--factor must be positive and --runs at least 1")
    if not 0 <= args.j6_share <= 1:
        ap.error("--j6-share must be between 0 and 1")
    relalg = os.path.abspath(args.relalg)
    if not os.access(relalg, os.X_OK):
        ap.error(f"{relalg} is not an executable; build it first or pass --relalg")
    sqlite = shutil.which(args.sqlite)
    if not sqlite:
        ap.error(f"{args.sqlite} not found (Debian package sqlite3)")
    if not os.access(GNU_TIME, os.X_OK):
        ap.error(f"{GNU_TIME} not found (Debian package time)")
    node = shutil.which("node")
    if args.duckdb and not (node and shutil.which("npm")):
        ap.error("--duckdb needs node and npm (Debian packages nodejs and npm)")
    if args.duckdb_threads < 1:
        ap.error("--duckdb-threads must be at least 1")

    started = time.perf_counter()
    print(machine())
    print(f"relalg {relalg}; sqlite3 {sqlite_version(sqlite)}; factor {args.factor:g}; "
          f"runs {args.runs} (median shown); W4 in sqlite: {args.w4_sql}; J6 share: {args.j6_share:g}")
    os.makedirs(args.work, exist_ok=True)
    iobound = iobound_binary(args.iobound, args.work)
    duckdb = None
    if args.duckdb:
        duckdb = DuckDB(node, duckdb_peer.install(args.work, DUCKDB_VERSION), args.duckdb_threads)
        print(f"duckdb: npm {duckdb_peer.PACKAGE} {DUCKDB_VERSION} in {duckdb.prefix}, "
              f"{args.duckdb_threads} threads, node {node_version(node)}; duckdb s is its time inside node "
              "(the ratio uses it), duckdb wall s the whole node process")

    results = {}
    for name in [w for w in ORDER if w in only]:
        folder = os.path.join(args.work, f"F{args.factor:g}", name)
        log(f"{name}: {DESCRIPTION[name]}")
        meta = generate(name, folder, args.factor, args.w4_sql, args.j6_share)
        r = run_workload(folder, relalg, sqlite, iobound, args.runs, args.keep, duckdb)
        r["meta"] = meta
        results[name] = r
        for e in r["errors"]:
            log(f"  FAILED: {e}")
        if r["relalg"] and r["sqlite"]:
            log(f"  relalg {statistics.median(r['relalg']):.3f} s, "
                f"sqlite3 {statistics.median(r['sqlite']):.3f} s"
                + (f", DuckDB {statistics.median(r['duckdb']):.3f} s" if r["duckdb"] else ""))

    print_table(results, duckdb is not None)

    print()
    print("sizes:")
    for name, r in results.items():
        m = r["meta"]
        extra = ""
        if name == "W4":
            extra = (f"; {m['distinct_results']} distinct results, {m['operator_uses']} operator uses, "
                     f"{m['operator_uses_hitting_existing']} of them reuse a result")
        res_b = r.get("result_bytes")
        print(f"  {name}: script {r['script_bytes'] / MIB:.1f} MiB, results "
              f"{fmt(res_b / MIB if res_b is not None else None, '.1f')} MiB, "
              f"{m['expression_lines']} expression lines{extra}")

    print()
    duckdb_goal = "; J1 and J2 at least 4x faster than DuckDB, at factor 10" if duckdb else ""
    print("targets (relalg at least 10x faster than sqlite3; W1-W3 and J1-J4 within 2x the I/O bound; W1-W3 at most "
          "script + 64 MiB; W6 at most script + 32 MiB; J1-J4 and J6 at most 2 x (script + results) + 8 MiB; J5 under "
          f"64 MiB + 2 x script{duckdb_goal}):")
    for name, r in results.items():
        if r["errors"]:
            print(f"  {name}: not measured (check failed)")
            continue
        print(f"  {name}: " + ", ".join(targets(name, r, args.factor)))

    failed = [n for n, r in results.items() if r["errors"]]
    for n in failed:
        for e in results[n]["errors"]:
            print(f"{n} FAILED: {e}")
    print(f"\ntotal time {time.perf_counter() - started:.1f} s")
    print(f"checks: {len(results) - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
