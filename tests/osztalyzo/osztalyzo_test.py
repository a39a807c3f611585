#!/usr/bin/env python3
"""relalg-grade on the command line: each case runs the program in this
folder and compares its output with a golden file in vart/ (the program's
version and the JUnit times are masked), checks its exit code, and for the
Gradescope and PrairieLearn files the fields their formats name.

    osztalyzo_test.py RELALG_GRADE [--update]
"""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SHEETS = "../../examples/grading/"
TIME_LIMIT = 60  # seconds for one run of the program

# name, arguments, standard input, exit code, which output is golden
CASES = [
    ("check_clean", ["--check", "lap.md"], None, 0, "stderr"),
    ("check_faults", ["--check", "hibas_lap.md"], None, 2, "stderr"),
    ("text_right", ["lap.md", "jo.md"], None, 0, "stdout"),
    ("text_wrong", ["lap.md", "rossz.md"], None, 1, "stdout"),
    ("text_other_sheet", ["masik.md", "lap.md"][::-1], None, 1, "stdout"),
    ("text_options_after_names", ["lap.md", "rossz.md", "--task", "ures"], None, 1, "stdout"),
    ("task_passes", ["--task", "it", "lap.md", "jo.md"], None, 0, "stdout"),
    ("task_fails", ["--task", "it", "lap.md", "rossz.md"], None, 1, "stdout"),
    ("folder_with_one_carrier", ["lap.md", "feltoltes"], None, 0, "stdout"),
    ("gradescope", ["--format=gradescope", "lap.md", "rossz.md", "-o", "OUT"], None, 1, "OUT"),
    ("prairielearn", ["--format=prairielearn", "lap.md", "rossz.md", "-o", "OUT"], None, 1, "OUT"),
    ("prairielearn_unreadable", ["--format=prairielearn", "lap.md", "ures.md", "-o", "OUT"], None, 1, "OUT"),
    ("junit", ["--format=junit", "lap.md", "rossz.md"], None, 1, "stdout"),
    ("coderunner", ["--format=coderunner", "--task", "ures", "--answer", "-", "lap.md"],
     "project(Dept,did)\n", 1, "stdout"),
    ("coderunner_right", ["--format=coderunner", "--task", "ures", "--answer", "-", "lap.md"],
     "minus(project(Dept,did),rename(project(Emp,dept),D(did)))\n", 0, "stdout"),
    ("class_csv", ["--format=csv", "lap.md", "jo.md", "rossz.md", "masik.md", "ures.md"], None, 1, "stdout"),
    ("class_summary", ["lap.md", "jo.md", "rossz.md", "masik.md", "--compare", "regi.csv"], None, 1, "stdout"),
    ("student_copy", ["--student-copy", "lap.md"], None, 0, "stdout"),
    # A student copy as the sheet (GitHub Classroom): graded by the digests.
    ("digest_right", ["diakpeldany.md", "jo.md"], None, 0, None),
    ("digest_wrong", ["diakpeldany.md", "rossz.md"], None, 1, "stdout"),
    ("digest_one_task", ["--task", "ures", "diakpeldany.md", "rossz.md"], None, 1, None),
    ("timeout", ["lap.md", "lassu.md", "--timeout", "1", "--max-rows", "1000000000"], None, 1, "stdout"),
    # The shipped sheets: clean under --check, full marks for their own
    # answers, and a copy answered with their wrong blocks at its points.
    ("students_check", ["--check", SHEETS + "students-courses.md"], None, 0, "stderr"),
    ("students_reference", [SHEETS + "students-courses.md"] * 2, None, 0, "stdout"),
    ("students_wrong_copy", [SHEETS + "students-courses.md", "students-courses.rossz.md"], None, 1, "stdout"),
    ("company_check", ["--check", SHEETS + "company.md"], None, 0, "stderr"),
    ("company_reference", [SHEETS + "company.md"] * 2, None, 0, "stdout"),
    ("company_wrong_copy", [SHEETS + "company.md", "company.rossz.md"], None, 1, "stdout"),
    ("unknown_format", ["--format=xml", "lap.md", "jo.md"], None, 2, "stderr"),
    ("no_submission", ["lap.md"], None, 2, None),
    ("invalid_sheet", ["hibas_lap.md", "jo.md"], None, 2, None),
    ("unknown_task", ["--task", "q9", "lap.md", "jo.md"], None, 2, None),
]


def run(program, args, stdin):
    out = os.path.join(tempfile.gettempdir(), f"relalg-grade-{os.getpid()}.out")
    args = [out if a == "OUT" else a for a in args]
    try:
        p = subprocess.run([program] + args, cwd=HERE, input=(stdin or "").encode(),
                           capture_output=True, timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        sys.exit(f"relalg-grade {' '.join(args)}: no exit within {TIME_LIMIT} s")
    written = None
    if os.path.exists(out):
        with open(out, "rb") as f:
            written = f.read()
        os.remove(out)
    return p, written


def masked(text, version):
    text = text.replace(f"relalg-grade {version}", "relalg-grade VERSION")
    text = text.replace(f'"{version}"', '"VERSION"').replace(f",{version}\n", ",VERSION\n")
    return re.sub(r'time="[0-9.]+"', 'time="T"', text)


def check_gradescope(doc):
    assert isinstance(doc["tests"], list) and isinstance(doc["output"], str)
    assert abs(doc["score"] - sum(t["score"] for t in doc["tests"])) < 1e-9, "score is the tests' sum"
    for t in doc["tests"]:
        for field, kind in [("name", str), ("number", str), ("score", (int, float)),
                            ("max_score", (int, float)), ("output", str), ("extra_data", dict)]:
            assert isinstance(t[field], kind), f"{field} in {t}"
        assert t["status"] in ("passed", "failed")
        assert t["visibility"] in ("hidden", "after_due_date", "after_published", "visible")
        if t["visibility"] != "visible":
            assert "'" not in t["output"], "a hidden data set's rows reach the student"


def check_prairielearn(doc):
    assert isinstance(doc["gradable"], bool)
    if not doc["gradable"]:
        assert doc["format_errors"], "an unreadable submission says why"
        return
    assert 0 <= doc["score"] <= 1
    for t in doc["tests"]:
        for field, kind in [("name", str), ("points", (int, float)), ("max_points", (int, float)),
                            ("message", str), ("output", str)]:
            assert isinstance(t[field], kind), f"{field} in {t}"


def docs_example(program, version):
    """docs/GRADING.md's sheet and submission, run: the output it shows."""
    with open(os.path.join(HERE, "..", "..", "docs", "GRADING.md"), encoding="utf-8") as f:
        doc = f.read()
    sheet, answers = re.findall(r"````markdown\n(.*?)````\n", doc, re.S)[:2]
    shown = re.search(r"    \$ relalg-grade staff.md answers.md\n((?:    .*\n)+)", doc).group(1)
    with tempfile.TemporaryDirectory() as folder:
        for name, text in (("staff.md", sheet), ("answers.md", answers)):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        p = subprocess.run([program, "staff.md", "answers.md"], cwd=folder, capture_output=True,
                           timeout=TIME_LIMIT)
    expected = "".join(line[4:] + "\n" for line in shown.splitlines())
    if p.stdout.decode("utf-8") != expected.replace("relalg-grade 1.0.0", f"relalg-grade {version}"):
        print("docs/GRADING.md: its grading run shows another output than the program's:")
        print(p.stdout.decode("utf-8"))
        return 1
    return 0


def main():
    program, update = os.path.abspath(sys.argv[1]), "--update" in sys.argv
    version = subprocess.run([program, "--version"], capture_output=True, text=True,
                             timeout=TIME_LIMIT).stdout.split()[-1]
    failures = 0
    for name, args, stdin, code, golden in CASES:
        p, written = run(program, args, stdin)
        problems = []
        if p.returncode != code:
            problems.append(f"exit code {p.returncode}, {code} expected; stderr: {p.stderr.decode()}")
        output = {"stdout": p.stdout, "stderr": p.stderr, "OUT": written, None: b""}[golden]
        text = masked((output or b"").decode("utf-8"), version)
        if golden == "OUT" and "gradescope" in name:
            check_gradescope(json.loads(text))
        if golden == "OUT" and "prairielearn" in name:
            check_prairielearn(json.loads(text))
        path = os.path.join(HERE, "vart", name + ".out")
        if golden and update:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        elif golden:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    problems.append("output differs from vart/" + name + ".out:\n" + text)
        for problem in problems:
            print(f"{name}: {problem}")
        failures += bool(problems)
    failures += docs_example(program, version)
    print(f"{len(CASES) + 1 - failures} of {len(CASES) + 1} checks pass (the cases and the docs)")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
