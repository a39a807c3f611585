"""DuckDB as an optional third program in the benchmark (run.py --duckdb).

DuckDB runs inside node through its npm package, which the runner installs
into the scratch folder on first use.  Each workload's run.sql (written for
the sqlite3 shell) becomes a plan for bench/duckdb_peer.mjs: a JSON list of
steps, each a list whose first item names it:

    ["sql", STATEMENT]            run a statement that prints nothing
    ["load", DAT, CSV, STATEMENT] copy DAT to CSV with every row end 0x1E
                                  made "\\n", run STATEMENT (which reads CSV
                                  into its table), delete CSV
    ["open", FILE]                start writing the output file
    ["text", LINE]                write LINE and "\\n" (a result's header line)
    ["rows", PART, STATEMENT]     run STATEMENT, a COPY of a SELECT's rows
                                  into PART, append PART to the output and
                                  delete it
    ["close"]                     close the output file

The copy in "load" is there because DuckDB's CSV reader ends rows only at
"\\n", "\\r" or "\\r\\n".  The COPY options write sqlite's list mode: cells
joined by ",", "\\n" after each row, nothing quoted, NULL as an empty cell.
sqlite's CREATE INDEX statements are left out: DuckDB plans its joins and
NOT EXISTS lookups with hash tables of its own, and the indexes would only
cost it time.
"""

from __future__ import annotations

import json
import os
import re
import subprocess

PACKAGE = "@duckdb/node-api"
PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "duckdb_peer.mjs")
PLAN_FILE = "duckdb.json"
OUTPUT_FILE = "duckdb.out"
CSV_FILE = "duckdb.csv"
PART_FILE = "duckdb.part"
SCRATCH_FILES = (PLAN_FILE, CSV_FILE, PART_FILE)

# The shell settings run.sql makes; the COPY options below reproduce them.
LIST_MODE_SETTINGS = {".bail on", ".mode list", '.separator "," "\\n"', ".headers off", '.nullvalue ""'}
COPY_OPTIONS = "(FORMAT csv, HEADER false, DELIMITER ',', QUOTE '', ESCAPE '', NULLSTR '')"

CREATE_TABLE = re.compile(r"CREATE TABLE (\w+)\(([^()]*)\)")
HEADER_SELECT = re.compile(r"SELECT '((?:[^']|'')*)'")
IMPORT = re.compile(r"\.import --ascii (\S+) (\w+)")


def install(work: str, version: str) -> str:
    """Installs the pinned package into WORK/duckdb once; returns that folder."""
    prefix = os.path.join(work, "duckdb")
    manifest = os.path.join(prefix, "node_modules", *PACKAGE.split("/"), "package.json")
    try:
        with open(manifest) as f:
            if json.load(f).get("version") == version:
                return prefix
    except (OSError, ValueError):
        pass
    os.makedirs(prefix, exist_ok=True)
    call = ["npm", "install", "--prefix", prefix, "--no-audit", "--no-fund", "--save-exact", f"{PACKAGE}@{version}"]
    try:
        # The package with its native library is about 70 MB: ten minutes is plenty.
        subprocess.run(call, check=True, timeout=600, stdin=subprocess.DEVNULL)
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
        raise SystemExit(f"could not install {PACKAGE}@{version} into {prefix}: {e}")
    return prefix


def statements(path: str):
    """Yields run.sql's dot commands and SQL statements (without the ';'),
    one at a time; a statement may span lines."""
    pending: list[str] = []
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.rstrip("\n")
            if not pending and line.startswith("."):
                yield line
                continue
            pending.append(line)
            text = "\n".join(pending)
            # A ';' ends the statement unless it stands inside a string
            # literal, which leaves an odd number of quotes before it.
            if text.endswith(";") and text.count("'") % 2 == 0:
                yield text[:-1]
                pending.clear()
    if pending:
        raise ValueError(f"{path}: unfinished statement {pending[0][:80]!r}")


def load_step(dat: str, table: str, columns: int) -> list:
    cols = ", ".join(f"'c{i + 1}': 'VARCHAR'" for i in range(columns))
    return ["load", dat, CSV_FILE,
            f"INSERT INTO {table} SELECT * FROM read_csv('{CSV_FILE}', delim = '\x1f', new_line = '\\n', "
            f"header = false, quote = '', escape = '', auto_detect = false, columns = {{{cols}}})"]


def translate(run_sql: str) -> list:
    """The plan for DuckDB that does what run.sql does in the sqlite3 shell."""
    plan: list = []
    columns: dict[str, int] = {}
    printing = False
    for st in statements(run_sql):
        if st.startswith("."):
            imp = IMPORT.fullmatch(st)
            if imp:
                plan.append(load_step(imp.group(1), imp.group(2), columns[imp.group(2)]))
            elif st == ".output sqlite.out":
                plan.append(["open", OUTPUT_FILE])
                printing = True
            elif st == ".output stdout":
                plan.append(["close"])
                printing = False
            elif st not in LIST_MODE_SETTINGS:
                raise ValueError(f"{run_sql}: no DuckDB form for {st!r}")
            continue
        if st.startswith("CREATE INDEX"):
            continue
        table = CREATE_TABLE.fullmatch(st)
        if table:
            columns[table.group(1)] = table.group(2).count(",") + 1
        header = HEADER_SELECT.fullmatch(st) if printing else None
        if header:
            plan.append(["text", header.group(1).replace("''", "'")])
        elif printing and st.startswith("SELECT "):
            plan.append(["rows", PART_FILE, f"COPY ({st}) TO '{PART_FILE}' {COPY_OPTIONS}"])
        else:
            plan.append(["sql", st])
    return plan


def write_plan(folder: str) -> None:
    with open(os.path.join(folder, PLAN_FILE), "w") as f:
        json.dump(translate(os.path.join(folder, "run.sql")), f)


def command(node: str, prefix: str, threads: int) -> list[str]:
    """The call, run in the workload's folder; it prints DuckDB's own time."""
    return [node, PEER, prefix, PLAN_FILE, str(threads)]
