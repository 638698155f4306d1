#!/usr/bin/env bash
# Journals opened again with the real program on a real X server, driven by X
# input and judged by the screen and the files it saves:
# - an individual experiment (two series) and a group of two: the table saved,
#   the graph seen; the program closed and started with the journal: the
#   table saved again is byte for byte the first, the graph's pixels the same;
# - KILLS group experiments killed with -9 at a random moment after one to
#   three subjects: opened, the table holds every complete subject, as worked
#   out from the journal's trials by Python;
# - three of those journals opened at once: one group of all their complete
#   subjects, in the order of their start times (worked out the same way);
# - the same run under two names: counted once (a message, then the table of
#   one); an individual journal with a group's, and groups of other steps:
#   refused with a message, no table.
# (The collection folder has its own test, collect_x11.sh.)
#
# Usage: reopen_x11.sh PROGRAM XWD_PIXEL [KILLS [SEED]]   (KILLS at least 3 for the merge)
set -euo pipefail

program=$1
pixel_tool=$2
kills=${3:-3}
seed=${4:-${REOPEN_SEED:-23}}
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "reopen: FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
here=$(dirname "${BASH_SOURCE[0]}")
tables=$here/journal_tables.py

# shellcheck source=../support/x_session.sh
source "$here/../support/x_session.sh"
begin_x_session

step() { echo "reopen: $*"; }
fail() {
    echo "reopen: FAIL: $*" >&2
    # With REOPEN_SHOT set to a file, the screen at the failure is kept there.
    [[ -z ${REOPEN_SHOT:-} ]] || cp "$screen" "$REOPEN_SHOT"
    if [[ -s $work/program.log ]]; then
        echo "reopen: the program's output:" >&2
        sed 's/^/    /' "$work/program.log" >&2
    fi
    exit 1
}
start_xvfb --fb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# shellcheck source=../support/window_driver.sh
source "$here/../support/window_driver.sh"

start_experiment() { # group|individual MIN MAX TRIALS
    start_program
    [[ $1 == group ]] && click "${rbFoEx2[@]}"
    click "${btOk1[@]}"
    parameters "$2" "$3" "$4"
}

# --- an individual experiment and a group: saved, closed, opened -------------------
for form in individual group; do
    data=$work/$form
    rng=0
    start_experiment "$form" 55 110 2
    if [[ $form == individual ]]; then
        subject 1 0 1 1
        answer_message "series I finished"
        parameters 55 110 2
        subject 0 1 1 0
        answer_message "the comparison's conclusion"
    else
        subject 1 0 1 1
        answer_message "the subject's end"
        click "${lbOk4[@]}"
        subject 0 0 1 1
        answer_message "the subject's end"
        click "${btClose4[@]}"
    fi
    save_table "$work/$form-first.csv"
    graph_pixels "$work/$form-first.ppm"
    stop_program
    one_journal
    cp "$journal" "$work/$form-journal.bytes"
    start_program "$journal"
    if [[ $form == individual ]]; then
        # Series II showed smaller symbols: said first, then the verdict.
        answer_message "the two series' differences, opened"
        answer_message "the comparison's conclusion, opened"
    fi
    save_table "$work/$form-again.csv"
    has_dialog && fail "$form: a message box more came up with the journal's results"
    cmp "$work/$form-first.csv" "$work/$form-again.csv" ||
        fail "$form: the table saved again differs: $(diff "$work/$form-first.csv" "$work/$form-again.csv")"
    python3 "$tables" table "$work/$form-python.csv" "$journal"
    [[ $form == individual ]] || cmp "$work/$form-python.csv" "$work/$form-again.csv" ||
        fail "$form: the table is not the one worked out from the trials"
    graph_pixels "$work/$form-again.ppm"
    cmp -s "$work/$form-first.ppm" "$work/$form-again.ppm" || fail "$form: the graph's pixels differ"
    cmp -s "$journal" "$work/$form-journal.bytes" || fail "$form: the opened journal was written to"
    stop_program
    step "$form: the table saved again byte for byte, the graph's pixels the same, the journal untouched"
done
group_journal=$journal
individual_journal=$(ls "$work"/individual/perception/*[0-9].csv)

# --- kill -9 mid-group, then opened -------------------------------------------------
RANDOM=$seed
killed=()
partials=()
for run in $(seq "$kills"); do
    data=$work/kill-$run
    rng=0
    start_experiment group 55 110 2
    done_subjects=$((1 + RANDOM % 3))
    for s in $(seq "$done_subjects"); do
        ((s > 1)) && click "${lbOk4[@]}"
        subject $((RANDOM % 2)) $((RANDOM % 2)) $((RANDOM % 2)) 1
        answer_message "the subject's end"
    done
    click "${lbOk4[@]}"
    partial=$((RANDOM % 4))
    for _ in $(seq "$partial"); do trial $((RANDOM % 2)); done
    click "${btOk3[@]}" # the next exposure, during which it dies
    crash
    one_journal
    killed+=("$journal")
    partials+=("$partial")
    complete=$(python3 "$tables" complete "$journal")
    ((complete == done_subjects)) || fail "run $run: $complete complete subjects in the journal, $done_subjects run"
    start_program "$journal"
    # A subject cut short is told; none when it had no trial.
    ((partial == 0)) || answer_message "the subject left out"
    save_table "$work/kill-$run.csv"
    python3 "$tables" table "$work/kill-$run-python.csv" "$journal"
    cmp "$work/kill-$run.csv" "$work/kill-$run-python.csv" ||
        fail "run $run: the table opened after the kill is not the trials': $(diff "$work/kill-$run.csv" "$work/kill-$run-python.csv")"
    stop_program
    step "kill $run of $kills after $done_subjects subjects and $partial trials: all $done_subjects in the results"
done

# --- three runs merged ------------------------------------------------------------
if ((${#killed[@]} >= 3)); then
    data=$work/merge
    start_program "${killed[2]}" "${killed[0]}" "${killed[1]}"
    # The subjects cut short are told, in one message.
    ((partials[0] + partials[1] + partials[2] == 0)) || answer_message "the subjects left out"
    save_table "$work/merged.csv"
    python3 "$tables" table "$work/merged-python.csv" "${killed[@]:0:3}"
    cmp "$work/merged.csv" "$work/merged-python.csv" ||
        fail "the merged table is not the trials': $(diff "$work/merged.csv" "$work/merged-python.csv")"
    stop_program
    step "three journals merged: $(($(wc -l <"$work/merged.csv") - 1)) subjects, the table worked out from their trials"
fi

# --- the same run twice, and refusals -------------------------------------------------
data=$work/same
mkdir -p "$work/copies"
cp "$group_journal" "$work/copies/copy.csv"
cp "${group_journal%.csv}_series.csv" "$work/copies/copy_series.csv"
start_program "$group_journal" "$work/copies/copy.csv"
answer_message "the same run twice"
save_table "$work/same.csv"
cmp "$work/same.csv" "$work/group-first.csv" || fail "the same run twice is not counted once"
stop_program
step "the same run under two names: a message, counted once"

data=$work/refused
start_program "$individual_journal" "$group_journal"
answer_message "an individual journal merged: refused"
sleep 0.5
table_shown && fail "a table came up for journals refused"
stop_program
data=$work/other-steps
rng=0
start_experiment group 55 55 2
subject 1 1
answer_message "the subject's end"
stop_program
one_journal
start_program "$journal" "$group_journal"
answer_message "other steps: refused"
sleep 0.5
table_shown && fail "a table came up for journals of other steps"
stop_program
step "an individual journal with a group's, and groups of other steps: refused, no table"

step "passed (seed $seed)"
