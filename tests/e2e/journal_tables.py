#!/usr/bin/env python3
"""Works out, from trial journals alone and by Python's own csv module, the
results table a group of them shows, as "Сохранить…" writes it; and cuts a
rectangle of pixels out of an X window dump (the Xvfb screen file).

  journal_tables.py table OUT.csv TRIALS.csv...   the table of the journals'
      complete subjects, the files in the order of their start times
  journal_tables.py complete TRIALS.csv            the number of complete subjects
  journal_tables.py crop SCREEN.xwd x y w h OUT    the rectangle's pixels (RGB)
"""
import csv
import struct
import sys


def series_of(trials_path):
    path = trials_path[:-len(".csv")] + "_series.csv"
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, strict=True))
    return rows


def cell(text):
    return text[1:] if text.startswith("'") else text


def complete_subjects(trials_path):
    """The subjects (or series) that ran through every step, in order, each
    a list of (step, verdict) in the order answered."""
    series = series_of(trials_path)
    first = series[0]
    trials = int(cell(first["trials_per_step_value"] or first["trials_per_step"]))
    low = int(cell(first["min_exposure_value_ms"] or first["min_exposure_ms"])) // 55
    high = int(cell(first["max_exposure_value_ms"] or first["max_exposure_ms"])) // 55
    with open(trials_path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, strict=True))
    subjects = {}
    for row in rows:
        subjects.setdefault(int(row["subject"]), []).append((int(row["step"]), row["verdict"]))
    done = []
    for number in sorted(subjects):
        answers = subjects[number]
        if len(answers) == trials * (high - low + 1):
            done.append(answers)
    return done, trials, low, high, first["started"]


def share_text(share):
    # The table's cells: hundredths, ties to even, 15 significant digits.
    return "%.15g" % (round(share * 100.0) / 100.0)


def table(out, paths):
    journals = sorted((complete_subjects(p) + (p,) for p in paths), key=lambda j: (j[4], j[5]))
    _, trials, low, high, _, _ = journals[0]
    rows = [["N\\P(t)"] + ["P(%d)" % (55 * s) for s in range(low, high + 1)]]
    number = 0
    for subjects, *_ in journals:
        for answers in subjects:
            number += 1
            shares = {s: 0.0 for s in range(low, high + 1)}
            for step, verdict in answers:
                if verdict == "right":
                    shares[step] = shares[step] + 1.0 / trials
            rows.append([str(number)] + [share_text(shares[s]) for s in range(low, high + 1)])
    with open(out, "w", newline="", encoding="utf-8") as f:
        csv.writer(f, lineterminator="\r\n").writerows(rows)


def crop(screen, x, y, w, h, out):
    data = open(screen, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, byte_order = fields[0], fields[7]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        sys.exit(f"{screen}: {bits_per_pixel} bits per pixel")
    start = header_size + 12 * ncolors
    pixels = bytearray()
    for row in range(y, y + h):
        line = data[start + row * bytes_per_line + 4 * x: start + row * bytes_per_line + 4 * (x + w)]
        for i in range(0, len(line), 4):
            b, g, r = (line[i], line[i + 1], line[i + 2]) if byte_order == 0 else \
                (line[i + 3], line[i + 2], line[i + 1])
            pixels += bytes((r, g, b))
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + pixels)


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "table":
        table(sys.argv[2], sys.argv[3:])
    elif what == "complete":
        print(len(complete_subjects(sys.argv[2])[0]))
    elif what == "crop":
        crop(sys.argv[2], *map(int, sys.argv[3:7]), sys.argv[7])
    else:
        sys.exit(__doc__)
