"""Workload generators for the relalg benchmark.

Every workload is written into its own folder as

    script.txt   the relalg script (tables, an empty line, expression lines)
    run.sql      the equivalent sqlite3 script; it loads the tables from
    *.dat        data files in the sqlite shell's ascii format (cells separated
                 by 0x1F, rows ended by 0x1E; the cells are byte for byte the
                 cells of the relalg script, quotes included)
    meta.json    sizes and counts, for the report

run.sql writes to `sqlite.out` (relative to its folder) exactly the text that
relalg appends after the echo of its script: for every expression line the
line `NAME` + attribute names, then the result rows in relalg's order.  The
runner compares the two byte for byte.

The generator is deterministic: the same factor gives the same files.
"""

from __future__ import annotations

import json
import math
import os
import random

SCALE_NOTE = """\
how --factor F scales the workloads (the least counts keep tiny factors useful):
  W1  table rows: max(1, round(1,000,000 F))
  W2  rows per table: max(4, round(200,000 F))
  W3  rows per side: max(1, round(1,500 sqrt(F))), so the product has about 2.25 million F rows
  W4  rows per base table: max(4, round(30 F)); the 20,000 lines are the same for every F
  W5  rows per union leaf table: max(3, round(20 F)); selection table rows:
      max(50, round(10,000 F)); the nesting depths are the same for every F
  J1  rows per table: max(4, round(100,000 F))
  J2  rows per table: max(4, round(50,000 F))
  J3  rows: max(4, round(50,000 F)), max(4, round(200,000 F)), max(4, round(2,000 F))
  J4  rows per side: max(4, round(2,000 sqrt(F))), so about 2 million F result rows
  J5  rows per side: max(2, round(4,000 sqrt(F))), so the product has 16 million F rows
  J6  rows per table: max(4, round(100,000 F))"""


def scaled(base: float, factor: float, least: int = 1) -> int:
    return max(least, int(round(base * factor)))


def sql_text(value: str) -> str:
    """The SQL string literal whose value is exactly `value`."""
    return "'" + value.replace("'", "''") + "'"


class Writer:
    """Collects one workload's files."""

    def __init__(self, folder: str):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        self.script = open(os.path.join(folder, "script.txt"), "w", encoding="ascii", newline="\n")
        self.sql = open(os.path.join(folder, "run.sql"), "w", encoding="ascii", newline="\n")
        self.sql.write(".bail on\n")
        self.expr_lines: list[str] = []
        self.tables: list[tuple[str, int]] = []
        self.meta: dict = {}

    # -- tables ------------------------------------------------------------
    def table(self, name: str, attrs: list[str], rows) -> int:
        """Writes a table block into the script and its data file; `rows`
        yields lists of cells.  Returns the row count."""
        cols = ", ".join(f"c{i + 1} TEXT" for i in range(len(attrs)))
        dat = f"{name}.dat"
        self.script.write(f"{name}({','.join(attrs)})\n")
        n = 0
        chunk_s: list[str] = []
        chunk_d: list[str] = []
        with open(os.path.join(self.folder, dat), "w", encoding="ascii", newline="") as d:
            for cells in rows:
                assert cells[0][:1] == "'" or cells[0][:1].isdigit(), cells
                assert all("," not in c for c in cells[:-1]), cells
                assert all("\n" not in c and "\x1f" not in c for c in cells)
                chunk_s.append(",".join(cells))
                chunk_d.append("\x1f".join(cells))
                n += 1
                if len(chunk_s) >= 65536:
                    self.script.write("\n".join(chunk_s) + "\n")
                    d.write("\x1e".join(chunk_d) + "\x1e")
                    chunk_s.clear()
                    chunk_d.clear()
            if chunk_s:
                self.script.write("\n".join(chunk_s) + "\n")
                d.write("\x1e".join(chunk_d) + "\x1e")
        assert n > 0, name
        self.script.write("\n")
        self.sql.write(f"CREATE TABLE {name}({cols});\n.import --ascii {dat} {name}\n")
        self.tables.append((name, n))
        return n

    def start_output(self) -> None:
        """After the tables: switch sqlite to writing rows the way relalg does."""
        self.sql.write('.mode list\n.separator "," "\\n"\n.headers off\n.nullvalue ""\n'
                       ".output sqlite.out\n")

    # -- expression lines ----------------------------------------------------
    def line(self, expr: str) -> None:
        assert "\n" not in expr
        self.expr_lines.append(expr)
        self.script.write(expr + "\n")

    def header(self, name: str, attrs) -> None:
        """sqlite prints the result header line that relalg prints."""
        self.sql.write(f"SELECT {sql_text(name + ','.join(attrs))};\n")

    def close(self, **meta) -> None:
        self.sql.write(".output stdout\n")
        self.script.close()
        self.sql.close()
        self.meta.update(meta)
        self.meta["tables"] = self.tables
        self.meta["expression_lines"] = len(self.expr_lines)
        with open(os.path.join(self.folder, "meta.json"), "w") as f:
            json.dump(self.meta, f, indent=1)


# ---------------------------------------------------------------------------
# Conditions: ('EQ', x, y) ... with operands as written; ('AND', c, d),
# ('OR', c, d), ('NOT', c).

COMPARE_SQL = {"EQ": "=", "NEQ": "<>", "LT": "<", "LTE": "<=", "GT": ">", "GTE": ">="}


def is_literal(operand: str) -> bool:
    return operand[:1] == "'" or operand[:1].isdigit()


def cond_text(c) -> str:
    """relalg text of a condition (iterative: conditions may nest deeply)."""
    out: list[str] = []
    stack = [c]
    while stack:
        x = stack.pop()
        if isinstance(x, str):
            out.append(x)
        elif x[0] in COMPARE_SQL:
            out.append(f"{x[0]}({x[1]},{x[2]})")
        elif x[0] == "NOT":
            out.append("NOT(")
            stack.append(")")
            stack.append(x[1])
        else:
            out.append(x[0] + "(")
            stack.extend([")", x[2], ",", x[1]])
    return "".join(out)


def cond_sql(c, columns: dict[str, str]) -> str:
    """SQL for a flat-enough condition (recursive; used for small ones)."""
    if c[0] in COMPARE_SQL:
        def operand(o: str) -> str:
            return sql_text(o) if is_literal(o) else columns[o]
        return f"{operand(c[1])} {COMPARE_SQL[c[0]]} {operand(c[2])}"
    if c[0] == "NOT":
        return f"NOT ({cond_sql(c[1], columns)})"
    return f"({cond_sql(c[1], columns)}) {c[0]} ({cond_sql(c[2], columns)})"


def select_name(table_name: str, cond: str) -> str:
    return "kivalasztas" + table_name + cond.replace("(", "[").replace(")", "]")


def columns_of(attrs) -> dict[str, str]:
    cols: dict[str, str] = {}
    for i, a in enumerate(attrs):
        cols.setdefault(a, f"c{i + 1}")
    return cols


def sql_cols(n: int) -> str:
    return ", ".join(f"c{i + 1}" for i in range(n))


def sql_absent(inner: str, n: int, inner_filter: str = "") -> str:
    """SQL condition: no row of table `inner` equals the row of the outer
    table (named o).  sqlite finds the rows with the index on all columns
    (row-value NOT IN would scan the whole table for every missing row)."""
    eqs = " AND ".join(f"x.c{i + 1} = o.c{i + 1}" for i in range(n))
    return f"NOT EXISTS (SELECT 1 FROM {inner} AS x WHERE {inner_filter}{eqs})"


def sql_row_index(table: str, n: int) -> str:
    return f"CREATE INDEX {table}_rows ON {table}({sql_cols(n)});\n"


def sql_union_parts(a: str, b: str, n: int) -> tuple[str, str]:
    """The two ordered parts of relalg's union: all of a, then the rows of b
    that equal no row of a (repeats kept).  Needs the row index on a."""
    cols = sql_cols(n)
    return (f"SELECT {cols} FROM {a} ORDER BY rowid",
            f"SELECT {cols} FROM {b} AS o WHERE {sql_absent(a, n)} ORDER BY o.rowid")


def sql_minus(a: str, b: str, n: int) -> str:
    """Needs the row index on b."""
    return f"SELECT {sql_cols(n)} FROM {a} AS o WHERE {sql_absent(b, n)} ORDER BY o.rowid"


# ---------------------------------------------------------------------------
# W1: a big table, one selection, one projection.

def gen_w1(folder: str, factor: float) -> None:
    w = Writer(folder)
    rng = random.Random(1001)
    n = scaled(1_000_000, factor)

    def rows():
        rr = rng.randrange
        for _ in range(n):
            yield [str(rr(1_000_000)), "'n%05d'" % rr(100_000), "'g%d'" % rr(50), str(rr(1000))]

    w.table("T", ["a", "b", "c", "d"], rows())
    w.start_output()
    attrs = ["a", "b", "c", "d"]
    cond = ("OR", ("AND", ("LT", "c", "'g3'"), ("GTE", "d", "500")), ("EQ", "b", "'n04242'"))
    ctext = cond_text(cond)
    w.line(f"select(T,{ctext})")
    w.header(select_name("T", ctext), attrs)
    w.sql.write(f"SELECT {sql_cols(4)} FROM T WHERE {cond_sql(cond, columns_of(attrs))} ORDER BY rowid;\n")
    w.line("project(T,d,b)")
    w.header("vetitTd,b", ["d", "b"])
    w.sql.write("SELECT c4, c2 FROM T ORDER BY rowid;\n")
    w.close(rows=n)


# ---------------------------------------------------------------------------
# W2: union and difference of two tables sharing about half their rows.

def gen_w2(folder: str, factor: float) -> None:
    w = Writer(folder)
    rng = random.Random(2002)
    n = scaled(200_000, factor, least=4)
    repeats = n // 20                 # rows that repeat another row of the same table
    distinct = n - repeats
    shared = distinct // 2
    own = distinct - shared

    def row(i: int) -> list[str]:
        # distinct i give distinct rows; the key is scrambled so that the
        # rows do not come in sorted order
        k = (i * 2654435761) % 4294967296
        return ["'u%010d'" % k, str(i % 997), "'%s'" % "xyzw"[i % 4]]

    ids = list(range(shared + 2 * own))
    rng.shuffle(ids)
    shared_ids = ids[:shared]
    a_ids = shared_ids + ids[shared:shared + own]
    b_ids = shared_ids + ids[shared + own:shared + 2 * own]

    def table_ids(base: list[int]) -> list[int]:
        t = base + [rng.choice(base) for _ in range(repeats)]
        rng.shuffle(t)
        return t

    ta = table_ids(a_ids)
    tb = table_ids(b_ids)
    attrs = ["k", "n", "t"]
    w.table("A", attrs, (row(i) for i in ta))
    w.table("B", attrs, (row(i) for i in tb))
    w.sql.write(sql_row_index("A", 3) + sql_row_index("B", 3))
    w.start_output()
    w.line("union(A,B)")
    w.header("unioAB", attrs)
    p1, p2 = sql_union_parts("A", "B", 3)
    w.sql.write(p1 + ";\n" + p2 + ";\n")
    w.line("minus(A,B)")
    w.header("kivonAB", attrs)
    w.sql.write(sql_minus("A", "B", 3) + ";\n")
    w.close(rows_per_table=n, shared_distinct=shared, repeats_per_table=repeats)


# ---------------------------------------------------------------------------
# W3: the product of two tables.

def gen_w3(folder: str, factor: float) -> None:
    w = Writer(folder)
    rng = random.Random(3003)
    n = scaled(1500, math.sqrt(factor))
    w.table("A", ["a1", "a2"], (["'p%04d'" % rng.randrange(10_000), str(rng.randrange(1000))] for _ in range(n)))
    w.table("B", ["b1", "b2"], ([str(rng.randrange(1000)), "'q%04d'" % rng.randrange(10_000)] for _ in range(n)))
    w.start_output()
    w.line("product(A,B)")
    w.header("szorozAB", ["a1", "a2", "b1", "b2"])
    w.sql.write("SELECT A.c1, A.c2, B.c1, B.c2 FROM A CROSS JOIN B ORDER BY A.rowid, B.rowid;\n")
    w.close(rows_per_side=n, result_rows=n * n)


# ---------------------------------------------------------------------------
# W4: many lines over small tables, reusing each other's sub-expressions.

class Node:
    __slots__ = ("expr", "name", "attrs", "src", "bound", "key", "small")

    def __init__(self, expr, name, attrs, src, bound, key, small=False):
        self.expr = expr      # relalg expression text
        self.name = name      # relalg result name
        self.attrs = attrs    # attribute names
        self.src = src        # where sqlite keeps its rows: (table, result id or None)
        self.bound = bound    # most rows it can have (at factor 1)
        self.key = key        # structure, to tell name clashes from reuse
        self.small = small    # fit to be a product operand


def count_ops(expr: str) -> int:
    return sum(expr.count(k) for k in ("union(", "minus(", "product(", "project(", "select("))


class W4Sql:
    """How the sqlite script keeps W4's results.

    "onetable": every result's rows go into one table res(id, c1, c2), in
    relalg's order, under the result's id; an index on id finds a result's
    rows in rowid order (its row order), one on (id, c1, c2) finds a row.
    "tables": every result is a table of its own (CREATE TABLE rN AS SELECT
    ... ORDER BY ...).  sqlite then spends most of its time on its catalogue
    (each CREATE TABLE scans the whole schema table), which is why it is not
    the default.
    """

    def __init__(self, out, mode: str):
        assert mode in ("onetable", "tables")
        self.out = out
        self.mode = mode
        self.seq = 0
        self.indexed: set[str] = set()
        if mode == "onetable":
            out.write("CREATE TABLE res(id INTEGER, c1 TEXT, c2 TEXT);\n"
                      "CREATE INDEX res_id ON res(id);\n"
                      "CREATE INDEX res_rows ON res(id, c1, c2);\n")

    @staticmethod
    def where(src, alias: str, extra: str | None = None) -> str:
        conds = []
        if src[1] is not None:
            conds.append(f"{alias}.id = {src[1]}")
        if extra:
            conds.append(f"({extra})" if conds else extra)
        return (" WHERE " + " AND ".join(conds)) if conds else ""

    def rows(self, src, cols: str, extra: str | None = None) -> str:
        """SELECT cols of a result (as table o), in its row order."""
        return f"SELECT {cols} FROM {src[0]} AS o{self.where(src, 'o', extra)} ORDER BY o.rowid"

    def absent(self, src) -> str:
        """Condition: the row of o equals no row of the result src."""
        if src[1] is not None:
            return sql_absent("res", 2, f"x.id = {src[1]} AND ")
        if src[0] not in self.indexed:
            self.out.write(sql_row_index(src[0], 2))
            self.indexed.add(src[0])
        return sql_absent(src[0], 2)

    def store(self, selects: list[str], width: int):
        """Keeps a new result whose rows are those of `selects` in turn, each
        a SELECT (without the word) of `width` columns named c1, c2.
        Returns its src."""
        self.seq += 1
        if self.mode == "tables":
            t = f"r{self.seq}"
            self.out.write(f"CREATE TABLE {t} AS SELECT {selects[0]};\n")
            for s in selects[1:]:
                self.out.write(f"INSERT INTO {t} SELECT {s};\n")
            return (t, None)
        pad = ", NULL" * (2 - width)
        for s in selects:
            cols, rest = s.split(" FROM ", 1)
            self.out.write(f"INSERT INTO res SELECT {self.seq}, {cols}{pad} FROM {rest};\n")
        return ("res", self.seq)

    def show(self, src, width: int) -> None:
        self.out.write(self.rows(src, sql_cols(width)) + ";\n")


def gen_w4(folder: str, factor: float, lines: int = 20_000, target_results: int = 14_000,
           tables: int = 20, sql_mode: str = "onetable") -> None:
    w = Writer(folder)
    rng = random.Random(4004)
    nominal_rows = 30
    n = scaled(nominal_rows, factor, least=4)
    drng = random.Random(4005)
    base: list[Node] = []
    for t in range(tables):
        name = "T%02d" % t
        w.table(name, ["k", "v"],
                (["'k%d'" % drng.randrange(6), str(drng.randrange(20))] for _ in range(n)))
        base.append(Node(name, name, ("k", "v"), (name, None), nominal_rows, name, small=True))
    w.start_output()
    w.sql.write("BEGIN;\n")
    sql = W4Sql(w.sql, sql_mode)

    # A fixed pool of selection conditions over k and v.
    def comparison():
        a = rng.choice(["k", "v"])
        if rng.random() < 0.1:
            return (rng.choice(["EQ", "NEQ", "LT", "GTE"]), a, "v" if a == "k" else "k")
        lit = "'k%d'" % rng.randrange(6) if a == "k" else str(rng.randrange(20))
        return (rng.choice(list(COMPARE_SQL)), a, lit)

    conds = []
    for _ in range(40):
        r = rng.random()
        if r < 0.5:
            c = comparison()
        elif r < 0.7:
            c = ("NOT", comparison())
        else:
            c = (rng.choice(["AND", "OR"]), comparison(), comparison())
        conds.append(c)
    conds = list({cond_text(c): c for c in conds}.values())

    catalogue: dict[str, Node] = {b.name: b for b in base}   # relalg's names
    two_col: list[Node] = list(base)                           # 2-column results
    small: list[Node] = list(base)                             # product operands' sources
    made = 0            # results computed (distinct names)
    op_uses = 0         # operator uses over all lines
    max_bound = 1500
    max_operand_len = 180

    def make(expr, name, attrs, key, bound, selects, is_small=False):
        """The node for a composed expression: the existing one when relalg
        would find its name, else a new one (None on a name clash).
        `selects` gives the SQL of its rows when it is new."""
        nonlocal made
        old = catalogue.get(name)
        if old is not None:
            return old if old.key == key else None
        node = Node(expr, name, attrs, sql.store(selects(), len(attrs)), bound, key, is_small)
        catalogue[name] = node
        made += 1
        if len(attrs) == 2:
            two_col.append(node)
            if is_small:
                small.append(node)
        return node

    def pick(pool: list[Node], most: int) -> Node:
        for _ in range(50):
            x = pool[rng.randrange(len(pool))] if rng.random() < 0.8 else rng.choice(base)
            if x.bound <= most and len(x.expr) <= max_operand_len:
                return x
        return rng.choice(base)

    def project(x: Node, names: tuple) -> Node | None:
        cols = columns_of(x.attrs)
        sel = ", ".join(f"{cols[a]} AS c{i + 1}" for i, a in enumerate(names))
        return make(f"project({x.expr},{','.join(names)})", f"vetit{x.name}{','.join(names)}", names,
                    ("project", x.key, names), x.bound,
                    lambda: [sql.rows(x.src, sel)[len("SELECT "):]], x.small)

    def union_selects(a: Node, b: Node) -> list[str]:
        return [sql.rows(a.src, "c1, c2")[len("SELECT "):],
                sql.rows(b.src, "c1, c2", sql.absent(a.src))[len("SELECT "):]]

    def minus_selects(a: Node, b: Node) -> list[str]:
        return [sql.rows(a.src, "c1, c2", sql.absent(b.src))[len("SELECT "):]]

    def product_selects(pa: Node, pb: Node) -> list[str]:
        wa = sql.where(pa.src, "a")
        wb = sql.where(pb.src, "b")
        cond = " AND ".join(x[len(" WHERE "):] for x in (wa, wb) if x)
        return [f"a.c1 AS c1, b.c1 AS c2 FROM {pa.src[0]} a CROSS JOIN {pb.src[0]} b"
                + (f" WHERE {cond}" if cond else "") + " ORDER BY a.rowid, b.rowid"]

    def new_node() -> Node | None:
        r = rng.random()
        if r < 0.25:
            a = pick(two_col, max_bound // 2)
            b = pick(two_col, max_bound - a.bound)
            return make(f"union({a.expr},{b.expr})", f"unio{a.name}{b.name}", a.attrs,
                        ("union", a.key, b.key), a.bound + b.bound, lambda: union_selects(a, b))
        if r < 0.5:
            a = pick(two_col, max_bound)
            b = pick(two_col, max_bound)
            return make(f"minus({a.expr},{b.expr})", f"kivon{a.name}{b.name}", a.attrs,
                        ("minus", a.key, b.key), a.bound, lambda: minus_selects(a, b), a.small)
        if r < 0.75:
            a = pick(two_col, max_bound)
            c = rng.choice(conds)
            ct = cond_text(c)
            where = cond_sql(c, columns_of(a.attrs))
            return make(f"select({a.expr},{ct})", select_name(a.name, ct), a.attrs,
                        ("select", a.key, ct), a.bound,
                        lambda: [sql.rows(a.src, "c1, c2", where)[len("SELECT "):]], a.small)
        if r < 0.85:
            a = pick(two_col, max_bound)
            return project(a, tuple(reversed(a.attrs)) if rng.random() < 0.6 else a.attrs)
        # product of two one-column projections of small results
        a = pick(small, nominal_rows)
        b = pick(small, nominal_rows)
        first = rng.choice(["k", "v"])
        pa = project(a, (first,))
        pb = project(b, ("v" if first == "k" else "k",))
        if pa is None or pb is None:
            return None
        return make(f"product({pa.expr},{pb.expr})", f"szoroz{pa.name}{pb.name}",
                    (pa.attrs[0], pb.attrs[0]), ("product", pa.key, pb.key), pa.bound * pb.bound,
                    lambda: product_selects(pa, pb))

    clashes = 0
    repeat_lines = 0
    for i in range(lines):
        node = None
        if made < target_results * (i + 1) / lines:
            while node is None:
                node = new_node()
                if node is None:
                    clashes += 1
        else:
            node = two_col[tables + rng.randrange(len(two_col) - tables)] if len(two_col) > tables else base[0]
            repeat_lines += 1
        w.line(node.expr)
        op_uses += count_ops(node.expr)
        w.header(node.name, node.attrs)
        sql.show(node.src, len(node.attrs))
    w.sql.write("COMMIT;\n")
    w.close(rows_per_table=n, distinct_results=made, operator_uses=op_uses,
            operator_uses_hitting_existing=op_uses - made, lines_repeating_a_result=repeat_lines,
            rejected_name_clashes=clashes, sqlite_form=sql_mode)


# ---------------------------------------------------------------------------
# W5: deep nesting.

def gen_w5(folder: str, factor: float, unions: int = 5000, nots: int = 5001, ands: int = 2000,
           leaves: int = 100) -> None:
    w = Writer(folder)
    rng = random.Random(5005)
    leaf_rows = scaled(20, factor, least=3)
    leaf_names = ["L%03d" % i for i in range(leaves)]
    for name in leaf_names:
        w.table(name, ["x", "y"], (["'l%d'" % rng.randrange(40), str(rng.randrange(15))]
                                   for _ in range(leaf_rows)))
    n = scaled(10_000, factor, least=50)
    w.table("W", ["a", "b", "c"], ([str(rng.randrange(100_000)), "'w%05d'" % i, str(rng.randrange(10))]
                                   for i in range(n)))
    w.start_output()

    # 1. union(union(...union(L000,L001)...,L099),L000)...: left-nested.
    seq = [leaf_names[i % leaves] for i in range(unions + 1)]
    w.line("union(" * unions + seq[0] + "".join("," + s + ")" for s in seq[1:]))
    # sqlite builds the same rows in one table: union(U, L) is U followed by
    # the rows of L that U lacks, so each step appends those rows to U.
    name = seq[0]
    w.sql.write(f"CREATE TABLE u AS SELECT c1, c2 FROM {seq[0]} ORDER BY rowid;\n" + sql_row_index("u", 2))
    for leaf in seq[1:]:
        name = "unio" + name + leaf
        w.sql.write(f"INSERT INTO u SELECT c1, c2 FROM {leaf} AS o WHERE {sql_absent('u', 2)} ORDER BY o.rowid;\n")
    w.header(name, ["x", "y"])
    w.sql.write("SELECT c1, c2 FROM u ORDER BY rowid;\n")

    # 2. nots x NOT around one comparison; sqlite gets the parity.
    inner = ("GTE", "c", "5")
    ctext = "NOT(" * nots + cond_text(inner) + ")" * nots
    w.line(f"select(W,{ctext})")
    w.header(select_name("W", ctext), ["a", "b", "c"])
    cols = columns_of(["a", "b", "c"])
    where = cond_sql(inner, cols)
    if nots % 2:
        where = f"NOT ({where})"
    w.sql.write(f"SELECT c1, c2, c3 FROM W WHERE {where} ORDER BY rowid;\n")

    # 3. AND(c1,AND(c2,...AND(c1999,c2000)...)); sqlite gets a balanced tree.
    comps = []
    for i in range(ands):
        r = rng.random()
        if r < 0.9:
            comps.append(("NEQ", "b", "'w%05d'" % rng.randrange(max(2 * n, 4 * ands))))
        elif r < 0.95:
            comps.append(("GTE", "a", str(rng.randrange(1, 3))))
        else:
            comps.append(("LTE", "c", str(rng.randrange(7, 10))))
    ctext = "".join(f"AND({cond_text(c)}," for c in comps[:-1]) + cond_text(comps[-1]) + ")" * (ands - 1)
    w.line(f"select(W,{ctext})")
    w.header(select_name("W", ctext), ["a", "b", "c"])
    parts = [cond_sql(c, cols) for c in comps]

    def balanced(lo: int, hi: int) -> str:
        if hi - lo == 1:
            return parts[lo]
        mid = (lo + hi) // 2
        return f"({balanced(lo, mid)}) AND ({balanced(mid, hi)})"

    w.sql.write(f"SELECT c1, c2, c3 FROM W WHERE {balanced(0, ands)} ORDER BY rowid;\n")
    w.close(leaf_rows=leaf_rows, leaves=leaves, unions=unions, nots=nots, and_comparisons=ands,
            selection_rows=n)


# ---------------------------------------------------------------------------
# Joins: selections over products, checked against sqlite's own join
# (SELECT ... FROM R, S WHERE ... ORDER BY R.rowid, S.rowid).

def keys(rng: random.Random, n: int, prefix: str) -> list[str]:
    """n distinct key literals in random order."""
    ks = ["'%s%07d'" % (prefix, i) for i in range(n)]
    rng.shuffle(ks)
    return ks


def join_sql(tables: list[tuple[str, int]], where: str, cols: str | None = None) -> str:
    """sqlite's join of the tables (name, column count), in relalg's order."""
    if cols is None:
        cols = ", ".join(f"{t}.c{i + 1}" for t, n in tables for i in range(n))
    names = ", ".join(t for t, _ in tables)
    order = ", ".join(f"{t}.rowid" for t, _ in tables)
    return f"SELECT {cols} FROM {names} WHERE {where} ORDER BY {order};\n"


def gen_j1(folder: str, factor: float) -> None:
    w = Writer(folder)
    rng = random.Random(6001)
    n = scaled(100_000, factor, least=4)
    rk = keys(rng, n, "k")
    sk = keys(rng, n, "k")
    w.table("R", ["rk", "ra", "rb"], ([rk[i], str(rng.randrange(1000)), "'r%d'" % i] for i in range(n)))
    w.table("S", ["sk", "sa"], ([sk[i], "'s%d'" % rng.randrange(100_000)] for i in range(n)))
    w.start_output()
    cond = "EQ(rk,sk)"
    w.line(f"select(product(R,S),{cond})")
    w.header(select_name("szorozRS", cond), ["rk", "ra", "rb", "sk", "sa"])
    w.sql.write(join_sql([("R", 3), ("S", 2)], "R.c1 = S.c1"))
    w.close(rows_per_table=n)


def gen_j2(folder: str, factor: float) -> None:
    w = Writer(folder)
    rng = random.Random(6002)
    n = scaled(50_000, factor, least=4)
    ak, bk, bl, cl = keys(rng, n, "a"), keys(rng, n, "a"), keys(rng, n, "b"), keys(rng, n, "b")
    w.table("R", ["ra", "rx"], ([ak[i], str(rng.randrange(1000))] for i in range(n)))
    w.table("S", ["sa", "sb", "sx"], ([bk[i], bl[i], str(rng.randrange(1000))] for i in range(n)))
    w.table("T", ["tb", "tx"], ([cl[i], "'t%d'" % rng.randrange(1000)] for i in range(n)))
    w.start_output()
    cond = "AND(EQ(ra,sa),EQ(sb,tb))"
    w.line(f"select(product(product(R,S),T),{cond})")
    w.header(select_name("szorozszorozRST", cond), ["ra", "rx", "sa", "sb", "sx", "tb", "tx"])
    w.sql.write(join_sql([("R", 2), ("S", 3), ("T", 2)], "R.c1 = S.c1 AND S.c2 = T.c1"))
    w.close(rows_per_table=n)


def gen_j3(folder: str, factor: float) -> None:
    w = Writer(folder)
    rng = random.Random(6003)
    nr = scaled(50_000, factor, least=4)
    ns = scaled(200_000, factor, least=4)
    nt = scaled(2_000, factor, least=4)
    # R: customers and their towns; S: orders (a customer, a product, a
    # count); T: products and their categories.
    w.table("R", ["rid", "rvaros"], (["'c%06d'" % i, "'v%02d'" % rng.randrange(20)] for i in range(nr)))
    w.table("S", ["sr", "st", "sdb"], (["'c%06d'" % rng.randrange(nr), "'p%05d'" % rng.randrange(nt),
                                        str(rng.randrange(1, 100))] for _ in range(ns)))
    w.table("T", ["tid", "tkat"], (["'p%05d'" % i, "'k%d'" % rng.randrange(10)] for i in range(nt)))
    w.start_output()
    cond = "AND(EQ(rid,sr),AND(EQ(st,tid),AND(LT(rvaros,'v05'),EQ(tkat,'k3'))))"
    w.line(f"project(select(product(product(R,S),T),{cond}),rid,tid,sdb)")
    sel = select_name("szorozszorozRST", cond)
    w.header(f"vetit{sel}rid,tid,sdb", ["rid", "tid", "sdb"])
    town, category = sql_text("'v05'"), sql_text("'k3'")
    where = f"R.c1 = S.c1 AND S.c2 = T.c1 AND R.c2 < {town} AND T.c2 = {category}"
    w.sql.write(join_sql([("R", 2), ("S", 3), ("T", 2)], where, "R.c1, T.c1, S.c3"))
    w.close(rows=[nr, ns, nt])


def gen_j4(folder: str, factor: float) -> None:
    w = Writer(folder)
    rng = random.Random(6004)
    n = scaled(2_000, math.sqrt(factor), least=4)
    w.table("A", ["a1", "a2"], (["%06d" % rng.randrange(1_000_000), "'g%d'" % rng.randrange(10)]
                                for _ in range(n)))
    w.table("B", ["b1", "b2"], (["%06d" % rng.randrange(1_000_000), "'g%d'" % rng.randrange(10)]
                                for _ in range(n)))
    w.start_output()
    cond = "AND(LT(a1,b1),NEQ(a2,b2))"
    w.line(f"select(product(A,B),{cond})")
    w.header(select_name("szorozAB", cond), ["a1", "a2", "b1", "b2"])
    w.sql.write(join_sql([("A", 2), ("B", 2)], "A.c1 < B.c1 AND A.c2 <> B.c2"))
    w.close(rows_per_side=n)


def gen_j5(folder: str, factor: float) -> None:
    w = Writer(folder)
    rng = random.Random(6005)
    n = scaled(4_000, math.sqrt(factor), least=2)
    w.table("A", ["a1", "a2", "a3"], (["%05d" % i, "'x%04d'" % rng.randrange(n), "'%s'" % rng.choice("pqr")]
                                      for i in range(n)))
    w.table("B", ["b1", "b2"], (["'x%04d'" % rng.randrange(n), str(rng.randrange(100_000))] for _ in range(n)))
    w.start_output()
    w.line("product(A,B)")
    w.header("szorozAB", ["a1", "a2", "a3", "b1", "b2"])
    w.sql.write("SELECT A.c1, A.c2, A.c3, B.c1, B.c2 FROM A CROSS JOIN B ORDER BY A.rowid, B.rowid;\n")
    cond = "EQ(a2,b1)"
    w.line(f"select(szorozAB,{cond})")
    w.header(select_name("szorozAB", cond), ["a1", "a2", "a3", "b1", "b2"])
    w.sql.write(join_sql([("A", 3), ("B", 2)], "A.c2 = B.c1"))
    w.close(rows_per_side=n, product_rows=n * n)


def gen_j6(folder: str, factor: float, share: float = 0.01) -> None:
    """J1's equi-join with an address as R's last column; a `share` of the
    addresses hold a comma.  Such a row's surplus comma shifts S's cells in
    every combination it makes: b is the piece of the address after the
    comma, and y is S's whole row."""
    w = Writer(folder)
    rng = random.Random(6006)
    n = scaled(100_000, factor, least=4)
    ak = keys(rng, n, "k")
    bk = keys(rng, n, "k")
    with_comma = set(rng.sample(range(n), int(round(n * share))))

    def address(i: int) -> str:
        return ("'Budapest, Fo utca %d'" if i in with_comma else "'Fo utca %d'") % i

    w.table("R", ["a", "x", "cim"], ([ak[i], str(rng.randrange(1000)), address(i)] for i in range(n)))
    w.table("S", ["b", "y"], ([bk[i], "'s%d'" % rng.randrange(100_000)] for i in range(n)))
    w.start_output()
    cond = "EQ(a,b)"
    w.line(f"select(product(R,S),{cond})")
    w.header(select_name("szorozRS", cond), ["a", "x", "cim", "b", "y"])
    # The rows without a comma join on their keys; a row with one compares
    # its key with the piece after its comma, which takes every S row or none.
    piece = "substr(R.c3, instr(R.c3, ',') + 1)"
    w.sql.write("SELECT c1, c2, c3, c4, c5 FROM (\n"
                "SELECT R.rowid AS r, S.rowid AS s, R.c1 AS c1, R.c2 AS c2, R.c3 AS c3, S.c1 AS c4, "
                "S.c2 AS c5 FROM R, S WHERE instr(R.c3, ',') = 0 AND R.c1 = S.c1\n"
                "UNION ALL\n"
                "SELECT R.rowid, S.rowid, R.c1, R.c2, R.c3, S.c1, S.c2 FROM R, S "
                f"WHERE instr(R.c3, ',') > 0 AND R.c1 = {piece})\n"
                "ORDER BY r, s;\n")
    w.close(rows_per_table=n, rows_with_comma=len(with_comma))


# ---------------------------------------------------------------------------
# W6: union and difference with a product, which relalg reads as it is
# produced instead of storing it (at --factor 4, 4,000 x 4,000 rows).

def gen_w6(folder: str, factor: float) -> None:
    w = Writer(folder)
    rng = random.Random(7006)
    n = scaled(2_000, math.sqrt(factor), least=2)
    r_rows = [[str(i), "'r%d'" % rng.randrange(97)] for i in range(n)]
    s_rows = [[str(i), "'s%d'" % rng.randrange(89)] for i in range(n)]
    w.table("R", ["a", "x"], iter(r_rows))
    w.table("S", ["b", "y"], iter(s_rows))
    # Rows of the product, and rows that only look like them.
    t_rows = [rng.choice(r_rows) + rng.choice(s_rows) for _ in range(3)]
    t_rows += [[str(n + i), "'r1'", "1", "'s1'"] for i in range(2)]
    w.table("T", ["a", "x", "b", "y"], iter(t_rows))
    w.sql.write(sql_row_index("T", 4) + "CREATE INDEX R_rows ON R(c1, c2);\nCREATE INDEX S_rows ON S(c1, c2);\n")
    w.start_output()
    product = "SELECT R.c1, R.c2, S.c1, S.c2 FROM R CROSS JOIN S"
    not_in_t = ("NOT EXISTS (SELECT 1 FROM T AS x WHERE x.c1 = R.c1 AND x.c2 = R.c2 AND x.c3 = S.c1 "
                "AND x.c4 = S.c2)")
    order = "ORDER BY R.rowid, S.rowid"
    attrs = ["a", "x", "b", "y"]
    w.line("minus(product(R,S),T)")
    w.header("kivonszorozRST", attrs)
    w.sql.write(f"{product} WHERE {not_in_t} {order};\n")
    w.line("union(T,product(R,S))")
    w.header("unioTszorozRS", attrs)
    w.sql.write(f"SELECT {sql_cols(4)} FROM T ORDER BY rowid;\n{product} WHERE {not_in_t} {order};\n")
    w.line("union(product(R,S),T)")
    w.header("unioszorozRST", attrs)
    not_in_product = ("NOT EXISTS (SELECT 1 FROM R, S WHERE R.c1 = o.c1 AND R.c2 = o.c2 AND S.c1 = o.c3 "
                      "AND S.c2 = o.c4)")
    w.sql.write(f"{product} {order};\nSELECT {sql_cols(4)} FROM T AS o WHERE {not_in_product} "
                "ORDER BY o.rowid;\n")
    w.close(rows_per_side=n, product_rows=n * n)


GENERATORS = {"W1": gen_w1, "W2": gen_w2, "W3": gen_w3, "W4": gen_w4, "W5": gen_w5, "W6": gen_w6,
              "J1": gen_j1, "J2": gen_j2, "J3": gen_j3, "J4": gen_j4, "J5": gen_j5, "J6": gen_j6}
