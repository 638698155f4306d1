#!/usr/bin/env bash
# The random order of the exposures with the real program on a real X
# server, chosen in the work area's menu ("Метод" -> "в случайном порядке"):
# - an individual experiment: each series' steps in the journal in their own
#   order, every step its N trials, the series file saying "random"; closed
#   and opened again: the table saved again byte for byte the first;
# - a group subject in random order merged with a group journal of the
#   ascending order: the difference told, the merged table the one worked
#   out from both journals' trials by Python.
#
# Usage: method_x11.sh PROGRAM XWD_PIXEL
set -euo pipefail

program=$1
pixel_tool=$2
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "method: FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
here=$(dirname "${BASH_SOURCE[0]}")
tables=$here/journal_tables.py

# shellcheck source=../support/x_session.sh
source "$here/../support/x_session.sh"
begin_x_session

step() { echo "method: $*"; }
fail() {
    echo "method: FAIL: $*" >&2
    [[ -z ${METHOD_SHOT:-} ]] || cp "$screen" "$METHOD_SHOT"
    if [[ -s $work/program.log ]]; then
        echo "method: the program's output:" >&2
        sed 's/^/    /' "$work/program.log" >&2
    fi
    exit 1
}
start_xvfb --fb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# shellcheck source=../support/window_driver.sh
source "$here/../support/window_driver.sh"

# "Метод" -> "в случайном порядке" in the work area's menu.
choose_random() {
    local before
    before=$(all_windows)
    xdotool mousemove $((win_x + 380)) $((win_y + 124)) click 3
    wait_until "the work area's menu" 15 eval '(($(all_windows) > before))'
    xdotool key Down Right
    wait_until "the submenu" 15 eval '(($(all_windows) > before + 1))'
    xdotool key Down Return
    wait_until "the menus closed" 15 eval '(($(all_windows) == before))'
}
# The journal's method cells, and whether each subject's steps are a
# shuffle of every step's N trials that is not the ascending order.
check_random() { # JOURNAL TRIALS SUBJECTS
    python3 - "$1" "$2" "$3" <<'PY' || fail "the journal's order: see above"
import collections, csv, sys
path, n, subjects = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path[:-4] + "_series.csv", newline="", encoding="utf-8") as f:
    series = list(csv.DictReader(f))
assert all(s["method"] == "random" for s in series), [s["method"] for s in series]
with open(path, newline="", encoding="utf-8") as f:
    trials = list(csv.DictReader(f))
for k in range(1, subjects + 1):
    steps = [int(t["step"]) for t in trials if int(t["subject"]) == k]
    counts = collections.Counter(steps)
    assert all(c == n for c in counts.values()), counts
    assert steps != sorted(steps), ("ascending", k, steps)
    seen = collections.Counter()
    for t in trials:
        if int(t["subject"]) == k:
            seen[t["step"]] += 1
            assert int(t["trial"]) == seen[t["step"]], t
PY
}

# --- an individual experiment in random order, opened again --------------------------
data=$work/individual
rng=0
start_program
choose_random
click "${btOk1[@]}"
parameters 55 220 2
subject 1 0 1 1 0 1 1 1
answer_message "series I finished"
parameters 55 220 2
subject 0 1 1 0 1 0 0 1
answer_message "the comparison's conclusion"
# The verdict's box follows the table's; whatever else came up is answered too.
sleep 0.5
while has_dialog; do answer_message "the comparison's conclusion"; done
step "individual: both series run"
save_table "$work/individual-first.csv"
stop_program
one_journal
check_random "$journal" 2 2
start_program "$journal"
answer_message "the comparison's conclusion, opened"
sleep 0.5
while has_dialog; do answer_message "the comparison's conclusion, opened"; done
save_table "$work/individual-again.csv"
cmp "$work/individual-first.csv" "$work/individual-again.csv" ||
    fail "the table saved again differs: $(diff "$work/individual-first.csv" "$work/individual-again.csv")"
stop_program
step "individual, random order: each series its own shuffle, the table opened again byte for byte"

# --- a random group subject merged with an ascending group ----------------------------
data=$work/random-group
rng=0
start_program
choose_random
click "${rbFoEx2[@]}"
click "${btOk1[@]}"
parameters 55 220 2
subject 1 1 0 1 0 0 1 1
answer_message "the subject's end"
click "${btClose4[@]}"
wait_until "the results table" 15 table_shown
stop_program
one_journal
check_random "$journal" 2 1
random_journal=$journal

data=$work/ascending-group
rng=0
start_program
click "${rbFoEx2[@]}"
click "${btOk1[@]}"
parameters 55 220 2
subject 0 1 1 1 0 1 0 0
answer_message "the subject's end"
click "${btClose4[@]}"
wait_until "the results table" 15 table_shown
stop_program
one_journal
ascending_journal=$journal
# By the column's name: columns added later come after it.
python3 - "${ascending_journal%.csv}_series.csv" <<'PY' || fail "the ascending series is not marked so"
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    series = list(csv.DictReader(f))
assert [s["method"] for s in series] == ["ascending"], series
PY

data=$work/merge
start_program "$random_journal" "$ascending_journal"
answer_message "the method differs"
save_table "$work/merged.csv"
python3 "$tables" table "$work/merged-python.csv" "$random_journal" "$ascending_journal"
cmp "$work/merged.csv" "$work/merged-python.csv" ||
    fail "the merged table is not the trials': $(diff "$work/merged.csv" "$work/merged-python.csv")"
stop_program
step "a random group subject merged with an ascending one: the table worked out from their trials"
