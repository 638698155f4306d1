#!/usr/bin/env bash
# A lab's collection folder with the real program on a real X server, driven
# by X input and judged by its message boxes and the files in the share:
# - a group of three with the folder missing, made between subjects 2 and 3:
#   one message more after subject 1 (the failed copy), none after 2 and 3,
#   and the share holding the journal of all three, whole, mode 640;
# - the last subject's copy failed, the window closed with it pending: the
#   record of it is in the journal folder; started again with the folder
#   there, the copy arrives, nothing is told, the record is gone;
# - a share that never answers (a FIFO where the trials' copy goes): the end
#   of the subject comes at once, the next subject runs, and the program ends
#   within 3.5 s of "Выход".
#
# Usage: collect_x11.sh PROGRAM XWD_PIXEL
set -euo pipefail

program=$1
pixel_tool=$2
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "collect: FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
here=$(dirname "${BASH_SOURCE[0]}")

# shellcheck source=../support/x_session.sh
source "$here/../support/x_session.sh"
begin_x_session

step() { echo "collect: $*"; }
fail() {
    echo "collect: FAIL: $*" >&2
    if [[ -s $work/program.log ]]; then
        echo "collect: the program's output:" >&2
        sed 's/^/    /' "$work/program.log" >&2
    fi
    exit 1
}
start_xvfb --fb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# shellcheck source=../support/window_driver.sh
source "$here/../support/window_driver.sh"
# shellcheck source=../support/collect_session.sh
source "$here/../support/collect_session.sh"
config=$work/xdg

# --- a group of three, the folder made between subjects 2 and 3 --------------------
data=$work/three
share=$work/share/journals
collect_config
rng=0
start_group
trial 1
trial 0
answer_message "the subject's end"
answer_message "the copy failed"
no_more_messages "after subject 1"
[[ ! -e $work/share ]] || fail "the collection folder was made"
click "${lbOk4[@]}"
trial 0
trial 1
answer_message "the subject's end"
no_more_messages "after subject 2: told once"
mkdir -p "$share"
click "${lbOk4[@]}"
trial 1
trial 1
answer_message "the subject's end"
no_more_messages "after subject 3, the copy made"
copy_stem
wait_until "the copies in the share" 15 eval '[[ -s $stem.csv && -s ${stem}_series.csv ]]'
cmp "$stem.csv" "$journal" || fail "the trials' copy is not the journal of three"
cmp "${stem}_series.csv" "${journal%.csv}_series.csv" || fail "the series' copy is not whole"
[[ $(python3 -c 'import csv,sys; print(len({r["subject"] for r in csv.DictReader(open(sys.argv[1], newline=""))}))' "$stem.csv") == 3 ]] ||
    fail "the share's copy does not hold three subjects"
[[ $(stat -c %a "$stem.csv") == 640 && $(stat -c %a "${stem}_series.csv") == 640 ]] ||
    fail "the copies are $(stat -c '%a %n' "$stem.csv" "${stem}_series.csv")"
(($(find "$share" -type f | wc -l) == 2)) || fail "the share holds $(ls -a "$share")"
[[ ! -e $data/perception/.collect-pending.csv ]] || fail "a copy is still recorded as owed"
stop "$program_pid"
program_pid=
step "a group of three, the folder made after subject 2: told once after subject 1, the share holding all three"

# --- closed with the last copy pending, started again ---------------------------------
data=$work/again
share=$work/share2/journals
collect_config
rng=0
start_group
trial 1
trial 1
answer_message "the subject's end"
answer_message "the copy failed"
close_through_buttons
await_exit 10
record=$data/perception/.collect-pending.csv
[[ -s $record ]] || fail "no record of the copy owed after closing"
[[ $(stat -c %a "$record") == 600 ]] || fail "the record is $(stat -c %a "$record")"
one_journal
grep -qF "$journal" "$record" || fail "the record does not name $journal: $(cat "$record")"
mkdir -p "$share"
start_program
no_more_messages "at the start, the copy made"
copy_stem
wait_until "the copy owed in the share" 15 eval '[[ -s $stem.csv && -s ${stem}_series.csv ]]'
cmp "$stem.csv" "$journal" || fail "the copy made at the start is not whole"
[[ ! -e $record ]] || fail "the record is still there: $(cat "$record")"
stop "$program_pid"
program_pid=
step "closed with a copy pending: the record kept; started again, the copy arrives and nothing is told"

# --- a share that never answers -----------------------------------------------------
data=$work/hung
share=$work/share3
start_group_with_a_hung_share
ended_at=$(date +%s%N)
trial 1
answer_message "the subject's end"
end_ms=$((($(date +%s%N) - ended_at) / 1000000))
((end_ms < 3000)) || fail "the subject's end took $end_ms ms with the share hung"
click "${lbOk4[@]}"
trial 0
trial 1
answer_message "the next subject's end"
close_through_buttons
await_exit 10
((exited_after <= 3500)) || fail "the program ended $exited_after ms after \"Выход\""
grep -qF "$journal" "$data/perception/.collect-pending.csv" || fail "the hung copy is not recorded as owed"
step "a share that never answers: the subject's end after $end_ms ms, the program ended $exited_after ms after \"Выход\""
step "passed"
