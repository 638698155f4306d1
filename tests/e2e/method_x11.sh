#!/usr/bin/env bash
# The random order of the exposures with the real program on a real X
# server, chosen in the work area's menu ("Метод" -> "в случайном порядке"):
# - an individual experiment: each series' steps in the journal in their own
#   order, every step its N trials, the series file saying "random"; closed
#   and opened again: the table saved again byte for byte the first;
# - a group subject in random order merged with a group journal of the
#   ascending order: the difference told, the merged table the one worked
#   out from both journals' trials by Python;
# - the adaptive method ("адаптивный (QUEST+)", "Длина серии…" 20) in both
#   forms: the journal's method and length, 20 trials a series (subject)
#   within its range, the saved table's empty cells where QUEST+ ran no
#   trial, the verdict's message box, the fit window's figures saved, the
#   report's method, QUEST+ figures and verdict (pdftotext); opened again,
#   the same table, fit file and graph pixels.
#
# Usage: method_x11.sh PROGRAM XWD_PIXEL
set -euo pipefail

program=$1
pixel_tool=$2
for tool in Xvfb xdotool python3 pdftotext; do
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

# "Метод" -> the submenu's item DOWNS below its first (highlighted on
# opening); WHAT comes up then ("menus closed", or the item's dialog).
method_item() { # DOWNS [dialog]
    local before
    before=$(all_windows)
    xdotool mousemove $((win_x + 380)) $((win_y + 124)) click 3
    wait_until "the work area's menu" 15 eval '(($(all_windows) > before))'
    xdotool key Down Right
    wait_until "the submenu" 15 eval '(($(all_windows) > before + 1))'
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    if [[ ${2:-} == dialog ]]; then
        wait_until "the item's dialog" 15 has_dialog
    else
        wait_until "the menus closed" 15 eval '(($(all_windows) == before))'
    fi
}
# "Метод" -> "в случайном порядке" in the work area's menu.
choose_random() { method_item 1; }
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

# --- the adaptive method (QUEST+), both forms ------------------------------------------
length=20
# "адаптивный (QUEST+)", then "Длина серии…" (below a separator) answered LENGTH.
choose_adaptive() {
    method_item 2
    method_item 3 dialog
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 30 "$1"
    xdotool key Return
    wait_until "the length's dialog closed" 15 eval '! has_dialog'
}
# The journal of an adaptive experiment against the table saved from it: the
# series file says adaptive and LENGTH, each subject ran LENGTH trials within
# its range, each step's trials numbered 1.. as they came, some step none;
# the table's cell of a step is its rights over its trials, empty without.
check_adaptive() { # JOURNAL TABLE LENGTH SUBJECTS
    python3 - "$1" "$2" "$3" "$4" <<'PY' || fail "the adaptive journal or its table: see above"
import collections, csv, sys
path, table, length, subjects = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
cell = lambda text: text[1:] if text.startswith("'") else text
with open(path[:-4] + "_series.csv", newline="", encoding="utf-8") as f:
    series = list(csv.DictReader(f))
assert all(s["method"] == "adaptive" for s in series), [s["method"] for s in series]
assert all(s["adaptive_trials"] == str(length) for s in series), [s["adaptive_trials"] for s in series]
low = int(cell(series[0]["min_exposure_value_ms"])) // 55
high = int(cell(series[0]["max_exposure_value_ms"])) // 55
with open(path, newline="", encoding="utf-8") as f:
    trials = list(csv.DictReader(f))
with open(table, newline="", encoding="utf-8") as f:
    shown = list(csv.reader(f))
assert shown[0][1:] == ["P(%d)" % (55 * s) for s in range(low, high + 1)], shown[0]
assert len(shown) == subjects + 1, shown
for k in range(1, subjects + 1):
    mine = [t for t in trials if int(t["subject"]) == k]
    assert len(mine) == length, (k, len(mine))
    seen, right = collections.Counter(), collections.Counter()
    for t in mine:
        step = int(t["step"])
        assert low <= step <= high, t
        seen[step] += 1
        right[step] += t["verdict"] == "right"
        assert int(t["trial"]) == seen[step], t
    assert len(seen) < high - low + 1, ("every step ran", k, seen)
    expected = ["%.15g" % (round(right[s] / seen[s] * 100.0) / 100.0) if seen[s] else ""
                for s in range(low, high + 1)]
    assert shown[k][1:] == expected, (k, shown[k], expected)
PY
}
# The fit window from the table's menu ("Аппроксимация…", its fifth item),
# its figures saved with its "Сохранить…" (after the tree in the focus
# chain) as PATH, the window closed.
save_fit() {
    local path=$1 before
    wait_until "the results table" 15 table_shown
    before=$(all_windows)
    xdotool mousemove $((win_x + 400)) $((win_y + 100)) click 3
    wait_until "the table's context menu" 15 eval '(($(all_windows) > before))'
    xdotool key Down Down Down Down Down Return
    wait_until "the fit window" 30 eval '[[ -n $(visible_windows "^Аппроксимация$") ]]'
    local fit
    fit=$(visible_windows "^Аппроксимация$" | head -n1)
    xdotool windowactivate --sync "$fit" 2>/dev/null || xdotool windowfocus --sync "$fit"
    xdotool key Tab space
    wait_until "the fit's file dialog" 15 eval '(($(visible_windows | wc -l) > 2))'
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 10 "$path"
    xdotool key Return
    wait_until "the fit saved as $path" 30 test -s "$path"
    wait_until "the fit's file dialog closed" 15 eval '(($(visible_windows | wc -l) <= 2))'
    xdotool windowactivate --sync "$fit" 2>/dev/null || true
    xdotool key Escape
    wait_until "the fit window closed" 15 window_gone "$fit"
}
# The report of JOURNAL as text on one line (pdftotext, blanks squeezed): the
# method named; an individual one's QUEST+ posterior figures beside the fit
# (a group's report has one line of t50 and t75 a subject).
report_text() { # JOURNAL OUT.txt [individual]
    env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 XDG_DATA_HOME="$data" \
        "$program" --report "$1" --output "${2%.txt}.pdf" >>"$work/program.log" 2>&1 ||
        fail "perception --report $1 failed"
    pdftotext "${2%.txt}.pdf" - | tr -s '[:space:]' ' ' >"$2"
    grep -qF "Порядок экспозиций: адаптивный (QUEST+)" "$2" || fail "the report does not name the adaptive method"
    [[ ${3:-} != individual ]] || grep -qF "QUEST+ (апостериорное среднее)" "$2" ||
        fail "the report has no QUEST+ figures"
}

# An individual experiment: two series of 20 trials on 55..990 ms; opened
# again, the same table, graph and fit.
data=$work/adaptive-individual
rng=0
start_program
choose_adaptive "$length"
click "${btOk1[@]}"
parameters 55 990 2
subject 1 1 0 1 1 1 0 1 0 1 1 0 1 0 0 1 1 0 1 1
answer_message "adaptive series I finished"
parameters 55 990 2
subject 0 1 0 0 1 0 1 0 0 1 0 1 0 0 1 0 1 0 0 1
answer_message "the adaptive comparison's conclusion"
sleep 0.5
while has_dialog; do answer_message "the adaptive comparison's conclusion"; done
step "adaptive individual: both series of $length trials run, the verdict told"
save_table "$work/adaptive-individual-first.csv"
save_fit "$work/adaptive-individual-fit-first.csv"
graph_pixels "$work/adaptive-individual-first.ppm"
stop_program
one_journal
check_adaptive "$journal" "$work/adaptive-individual-first.csv" "$length" 2
report_text "$journal" "$work/adaptive-individual-report.txt" individual
# The verdict, and the test that made it: the likelihood ratio's chi-square,
# the steps having had unequal trials.
grep -Eq "Кривые (не )?принадлежат к одной генеральной совокупности" "$work/adaptive-individual-report.txt" ||
    fail "the adaptive report has no verdict of the two series"
grep -qF "Вывод о сериях сделан по критерию" "$work/adaptive-individual-report.txt" ||
    fail "the adaptive report does not say which test made the verdict"
grep -qF "χ²" "$work/adaptive-individual-report.txt" || fail "the adaptive report has no chi-square test"
start_program "$journal"
answer_message "the adaptive comparison's conclusion, opened"
sleep 0.5
while has_dialog; do answer_message "the adaptive comparison's conclusion, opened"; done
save_table "$work/adaptive-individual-again.csv"
cmp "$work/adaptive-individual-first.csv" "$work/adaptive-individual-again.csv" ||
    fail "the adaptive table saved again differs: $(diff "$work/adaptive-individual-first.csv" "$work/adaptive-individual-again.csv")"
save_fit "$work/adaptive-individual-fit-again.csv"
cmp "$work/adaptive-individual-fit-first.csv" "$work/adaptive-individual-fit-again.csv" ||
    fail "the adaptive fit saved again differs: $(diff "$work/adaptive-individual-fit-first.csv" "$work/adaptive-individual-fit-again.csv")"
graph_pixels "$work/adaptive-individual-again.ppm"
cmp -s "$work/adaptive-individual-first.ppm" "$work/adaptive-individual-again.ppm" ||
    fail "the adaptive graph's pixels differ opened again"
stop_program
step "adaptive individual: the journal's $length trials a series, the table's empty cells, the fit, the report; opened again the same table, fit and graph"

# A group of two subjects of 20 trials on 55..990 ms, opened again.
data=$work/adaptive-group
rng=0
start_program
choose_adaptive "$length"
click "${rbFoEx2[@]}"
click "${btOk1[@]}"
parameters 55 990 2
subject 1 0 1 1 0 1 1 1 0 0 1 1 0 1 1 0 1 0 1 1
answer_message "the adaptive subject's end"
click "${lbOk4[@]}"
subject 0 0 1 0 1 1 0 0 1 0 1 0 1 1 0 0 1 0 0 1
answer_message "the adaptive subject's end"
click "${btClose4[@]}"
wait_until "the results table" 15 table_shown
save_table "$work/adaptive-group-first.csv"
save_fit "$work/adaptive-group-fit-first.csv"
graph_pixels "$work/adaptive-group-first.ppm"
stop_program
one_journal
check_adaptive "$journal" "$work/adaptive-group-first.csv" "$length" 2
report_text "$journal" "$work/adaptive-group-report.txt"
start_program "$journal"
save_table "$work/adaptive-group-again.csv"
has_dialog && fail "adaptive group: a message box came up with the journal's results"
cmp "$work/adaptive-group-first.csv" "$work/adaptive-group-again.csv" ||
    fail "the adaptive group's table saved again differs"
save_fit "$work/adaptive-group-fit-again.csv"
cmp "$work/adaptive-group-fit-first.csv" "$work/adaptive-group-fit-again.csv" ||
    fail "the adaptive group's fit saved again differs"
graph_pixels "$work/adaptive-group-again.ppm"
cmp -s "$work/adaptive-group-first.ppm" "$work/adaptive-group-again.ppm" ||
    fail "the adaptive group's graph's pixels differ opened again"
stop_program
step "adaptive group: two subjects of $length trials, the table's empty cells, the fit window's figures, the report; opened again the same"
