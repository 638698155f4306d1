#!/usr/bin/env python3
"""Reads a trial journal with Python's csv module (strict) and checks every
line: its header, 14 cells of the documented kinds, CR LF after each line
(no torn last line), and optionally the trials it must hold."""
import argparse
import csv
import re
import sys

HEADER = ["form", "subject", "step", "trial", "nominal_ms", "path", "frames", "length_ms",
          "window", "stimulus", "answer", "verdict", "time", "outcome"]
SERIES_HEADER = ["series", "form", "started", "symbol_size", "min_exposure_ms",
                 "max_exposure_ms", "trials_per_step", "symbol_set", "layout", "symbol_count",
                 "confidence", "background_colour", "window_colour", "symbol_colour", "windows",
                 "symbol_size_value", "min_exposure_value_ms", "max_exposure_value_ms",
                 "trials_per_step_value", "symbol_count_value", "confidence_value",
                 "run_id", "program_version", "host", "display_vendor", "display_version",
                 "xwayland", "exposure_path", "refresh_hz", "method", "adaptive_trials"]
UUID = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
ISO = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}[+-]\d{2}:\d{2}$")
OUTCOMES = {"ok", "missed frame", "late", "window not visible", "display connection lost"}


def read(path, header):
    raw = open(path, "rb").read()
    raw.decode("utf-8")
    if raw and not raw.endswith(b"\r\n"):
        sys.exit(f"{path}: the last line is torn: {raw[-60:]!r}")
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f, strict=True))
    if not rows or rows[0] != header:
        sys.exit(f"{path}: header {rows[:1]!r}")
    return rows[1:]


def cell(text):
    return text[1:] if text.startswith("'") else text


def in_the_box(typed):
    """The answer box turns letters into capitals as they are typed."""
    return typed.upper()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("journal")
    ap.add_argument("--exactly", type=int)
    ap.add_argument("--at-least", type=int, default=0)
    ap.add_argument("--at-most", type=int)
    ap.add_argument("--trial", action="append", default=[],
                    help="subject,step,trial,nominal_ms,stimulus,answer,verdict of each line")
    ap.add_argument("--answers-from", type=int, help="the answers are N, N+1, ... in order")
    ap.add_argument("--series")
    ap.add_argument("--series-row", action="append", default=[],
                    help="the series' cells; an empty one matches anything")
    a = ap.parse_args()

    rows = read(a.journal, HEADER)
    problems = []
    for no, r in enumerate(rows, 1):
        if len(r) != len(HEADER):
            problems.append(f"line {no}: {len(r)} cells: {r!r}")
            continue
        d = dict(zip(HEADER, r))
        ok = (d["form"] in ("individual", "group")
              and all(d[k].isdigit() for k in ("subject", "step", "trial", "nominal_ms", "window"))
              and int(d["nominal_ms"]) == 55 * int(d["step"])
              and d["path"] in ("timed", "frame-locked")
              and (d["frames"] == "") == (d["path"] == "timed")
              and (d["frames"] == "" or d["frames"].isdigit())
              and re.fullmatch(r"\d+\.\d{3}", d["length_ms"]) is not None
              and 1 <= int(d["window"]) <= 5
              and d["verdict"] in ("right", "wrong")
              # The answer as the box holds it, compared with the stimulus exactly: a
              # stimulus with the small letters a or b of "Все символы" is never right.
              and cell(d["answer"]) == in_the_box(cell(d["answer"]))
              and (d["verdict"] == "right") == (in_the_box(cell(d["answer"])) == cell(d["stimulus"]))
              and ISO.match(d["time"]) is not None
              and d["outcome"] in OUTCOMES)
        if not ok:
            problems.append(f"line {no}: {r!r}")
        if a.answers_from is not None and cell(d["answer"]) != str(a.answers_from + no - 1):
            problems.append(f"line {no}: answer {d['answer']!r}, typed {a.answers_from + no - 1}")
    if a.exactly is not None and len(rows) != a.exactly:
        problems.append(f"{len(rows)} trials, expected {a.exactly}")
    if len(rows) < a.at_least:
        problems.append(f"{len(rows)} trials, at least {a.at_least} were confirmed")
    if a.at_most is not None and len(rows) > a.at_most:
        problems.append(f"{len(rows)} trials, only {a.at_most} answers were sent")
    for no, want in enumerate(a.trial, 1):
        if no > len(rows):
            break
        r = rows[no - 1]
        got = [r[1], r[2], r[3], r[4], cell(r[9]), cell(r[10]), r[11]]
        if got != want.split(","):
            problems.append(f"line {no}: {got!r}, expected {want.split(',')!r}")
    if a.series:
        srows = read(a.series, SERIES_HEADER)
        if len(srows) != len(a.series_row):
            problems.append(f"{len(srows)} series, expected {len(a.series_row)}: {srows!r}")
        for got, want in zip(srows, a.series_row):
            want = want.split(",")
            # The cells not given match anything.
            want += [""] * (len(SERIES_HEADER) - len(want))
            if len(got) != len(want) or any(w and g != w for g, w in zip(got, want)):
                problems.append(f"series {got!r}, expected {want!r}")
                continue
            d = dict(zip(SERIES_HEADER, got))
            if not ISO.match(d["started"]):
                problems.append(f"series started {d['started']!r}")
            if not UUID.match(d["run_id"]) or d["run_id"] != srows[0][SERIES_HEADER.index("run_id")]:
                problems.append(f"series run id {d['run_id']!r}, one random UUID per experiment")
            if d["xwayland"] not in ("yes", "no") or d["exposure_path"] not in ("timed", "frame-locked"):
                problems.append(f"series display {got[-3:]!r}")
            if (d["refresh_hz"] == "") != (d["exposure_path"] == "timed") or (
                    d["refresh_hz"] and not re.fullmatch(r"\d+\.\d{3}", d["refresh_hz"])):
                problems.append(f"series refresh {d['refresh_hz']!r} on the path {d['exposure_path']!r}")
            # The window's default method.
            if d["method"] != "ascending":
                problems.append(f"series method {d['method']!r}")
            # The adaptive method's length, empty for the others.
            if d["adaptive_trials"] != "":
                problems.append(f"series adaptive_trials {d['adaptive_trials']!r} of an ascending series")
    if problems:
        print("\n".join(f"{a.journal}: {p}" for p in problems), file=sys.stderr)
        for r in rows:
            print("    " + ",".join(r), file=sys.stderr)
        sys.exit(1)


main()
