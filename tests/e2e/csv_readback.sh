#!/usr/bin/env bash
# The program's CSV read back by a parser that is not ours (Python's csv
# module, strict): every hard cell comes back as written once the one
# apostrophe the program puts in front of a cell a spreadsheet would take for
# a formula (or of one that begins with an apostrophe) is dropped; what a
# spreadsheet gets of such a cell begins with that apostrophe.
#
# Usage: csv_readback.sh CSV_WRITE
set -euo pipefail
tool=$1
command -v python3 >/dev/null || { echo "csv: FAIL: python3 is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$tool" "$work/cells.csv" <<'PY'
import csv, subprocess, sys

tool, path = sys.argv[1], sys.argv[2]
cases = [
    "4711", "", 'A"B', '"', "1,2", "a;b", "ПРАВИЛЬНО", "НЕПРАВИЛЬНО", "A\nB", "A\r\nB",
    "=1+2", "+7", "-1", "@A1", "\tX", "\rX", "'=A", "'", '="a",', "A=B", "N\\P(t)", "0.5",
    " 4 ", '!"#', "-,;", "Ж,\"=",
]
subprocess.run([tool, path, *cases], check=True)
raw = open(path, "rb").read()
raw.decode("utf-8")  # UTF-8 throughout, or this raises
assert raw.endswith(b"\r\n"), "the file does not end with CR LF"
# Outside quoted cells every line break is CR LF.
outside, quoted = b"", False
for byte in raw:
    if byte == ord('"'):
        quoted = not quoted
    elif not quoted:
        outside += bytes([byte])
assert outside.count(b"\n") == outside.count(b"\r\n") == len(cases) + 1, outside

with open(path, newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, strict=True))
assert len(rows) == len(cases) + 1, f"{len(rows)} rows, {len(cases) + 1} written"

def read_back(cell):
    return cell[1:] if cell.startswith("'") else cell

failures = []
for case, row in zip(cases, rows):
    if len(row) != 1 or read_back(row[0]) != case:
        failures.append(f"{case!r} came back as {row!r}")
    elif case[:1] in ("=", "+", "-", "@", "\t", "\r") and not row[0].startswith("'"):
        failures.append(f"{case!r} reaches a spreadsheet as a formula: {row[0]!r}")
if [read_back(c) for c in rows[-1]] != cases:
    failures.append(f"the line of all cells came back as {rows[-1]!r}")
if failures:
    print("csv: FAIL:\n  " + "\n  ".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"csv: {len(cases)} hard cells read back by Python's csv module as written")
PY
