#!/usr/bin/env bash
# The trial journal with the real program on a real X server, driven by X
# input as a person drives it:
# - a group experiment of three confirmed trials (one answer wrong), then
#   kill -9 during the fourth exposure: the journal holds exactly the three,
#   as shown and as answered, and parses; the file is the user's alone;
# - umask 0277 and 0077: the journal is written all the same, its folders
#   0700 and its files 0600;
# - a data folder that cannot be made (its parent is a regular file): the
#   experiment runs to its results and the program says so in one line on
#   its standard error output and in a message box at the end of the subject
#   and with the results; started as in a Wayland session, it asks for
#   X11 itself, and the file manager its table's "Открыть папку записей"
#   starts gets no QT_QPA_PLATFORM from it;
# - the timing check (--check-timing) writes no journal;
# - KILLS more runs killed with -9 at a random moment of a running group
#   experiment (during an exposure, while an answer is typed, right after its
#   Enter, or after its verdict): every trial whose verdict was seen is in
#   the journal, at most the one whose Enter was sent besides, and no line is
#   torn.
#
# Usage: journal_x11.sh PROGRAM XWD_PIXEL [KILLS [SEED]]
set -euo pipefail

program=$1
pixel_tool=$2
kills=${3:-3}
seed=${4:-${JOURNAL_SEED:-17}}
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "journal: FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
here=$(dirname "${BASH_SOURCE[0]}")
checker=$here/check_journal.py

# shellcheck source=../support/x_session.sh
source "$here/../support/x_session.sh"
begin_x_session

step() { echo "journal: $*"; }
fail() {
    echo "journal: FAIL: $*" >&2
    if [[ -s $work/program.log ]]; then
        echo "journal: the program's output:" >&2
        sed 's/^/    /' "$work/program.log" >&2
    fi
    exit 1
}
# --- the X server ------------------------------------------------------------
start_xvfb --fb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# shellcheck source=../support/window_driver.sh
source "$here/../support/window_driver.sh"

# Starts the program with its data folder, answers the reminder and sets up a
# group experiment of 55..110 ms, 2 trials per step.
# The platform is named for the program, unless a test sets platform_env.
platform_env=(QT_QPA_PLATFORM=xcb)
start_group() {
    local data=$1 mask=${2:-$(umask)}
    (umask "$mask" && exec env "${platform_env[@]}" LC_ALL=C.UTF-8 XDG_DATA_HOME="$data" "$program") \
        >"$work/program.log" 2>&1 &
    program_pid=$!
    await_main_window
    click "${rbFoEx2[@]}"
    click "${btOk1[@]}"
    type_into_combo "${cbPaEx2[@]}" 55
    type_into_combo "${cbPaEx3[@]}" 110
    type_into_combo "${cbPaEx4[@]}" 2
    click "${btOk2[@]}"
    wait_until "the parameters accepted" 15 \
        eval '[[ $(px $((win_x + 280 + 100)) $((win_y + 24 + 150))) == 000000 ]]'
    has_dialog && fail "the parameters were refused (a message box came up)"
    return 0
}

# One trial up to the answer panel.
expose() {
    click "${btOk3[@]}"
    wait_until "answer panel" 30 answer_panel_shown
}
# Enter on a typed answer; back when its verdict is out: the question panel,
# or the message at the end of a subject.
confirm() {
    xdotool key Return
    wait_until "the verdict" 15 eval 'question_panel_shown || has_dialog'
}

# The generator from program start: four digits per trial, then the window.
rng=0
stimuli=()
for _ in $(seq 8); do
    next_stimulus
    stimuli+=("$stimulus")
done
wrong() { echo "$(((${1:0:1} + 1) % 10))${1:1}"; }

# --- three trials, then kill -9 during the fourth exposure ------------------------
data=$work/data
start_group "$data"
step "group experiment 55..110 ms, 2 trials per step"
answers=("${stimuli[0]}" "$(wrong "${stimuli[1]}")" "${stimuli[2]}")
for a in "${answers[@]}"; do
    expose
    xdotool type --delay 30 "$a"
    confirm
done
click "${btOk3[@]}"
crash
step "killed with -9 during the fourth exposure"
shopt -s nullglob
journals=("$data"/perception/*[0-9].csv)
((${#journals[@]} == 1)) || fail "expected one journal in $data/perception, found: $(ls -la "$data/perception" 2>&1)"
journal=${journals[0]}
series=${journal%.csv}_series.csv
[[ $(basename "$journal") =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.csv$ ]] ||
    fail "the journal's name is not the start time: $(basename "$journal")"
[[ $(stat -c %a "$journal") == 600 && $(stat -c %a "$series") == 600 ]] ||
    fail "the journal's files are not the user's alone: $(stat -c '%a %n' "$journal" "$series")"
[[ $(stat -c %a "$data/perception") == 700 ]] || fail "the journal's folder is $(stat -c %a "$data/perception")"
python3 "$checker" "$journal" --exactly 3 \
    --trial "1,1,1,55,${stimuli[0]},${answers[0]},right" \
    --trial "1,1,2,55,${stimuli[1]},${answers[1]},wrong" \
    --trial "1,2,1,110,${stimuli[2]},${answers[2]},right" \
    --series "$series" --series-row "1,group,,3,55,110,2,Цифры,Матрица,1,0.9545,#FFFFFF,#000000,#FFFFFF,3,3,55,110,2,1,0.9545,,$("$program" --version | cut -d' ' -f2),$(hostname),The X.Org Foundation,,no,timed," ||
    fail "the journal after the kill (above)"
step "journal: the three confirmed trials as shown and answered, mode 600 in a 700 folder"

# --- a umask that takes more than the others' rights -----------------------------------
for mask in 0277 0077; do
    data=$work/umask-$mask/data
    mkdir -p "$work/umask-$mask"
    start_group "$data" "$mask"
    expose
    xdotool type --delay 30 "${stimuli[0]}"
    confirm
    crash
    journals=("$data"/perception/*[0-9].csv)
    ((${#journals[@]} == 1)) || fail "umask $mask: expected one journal, found: $(ls -laR "$data" 2>&1)"
    series=${journals[0]%.csv}_series.csv
    modes=$(stat -c %a "$data" "$data/perception" "${journals[0]}" "$series" | tr '\n' ' ')
    [[ $modes == "700 700 600 600 " ]] ||
        fail "umask $mask: folders and files $modes, expected 700 700 600 600"
    python3 "$checker" "${journals[0]}" --exactly 1 \
        --trial "1,1,1,55,${stimuli[0]},${stimuli[0]},right" || fail "umask $mask: the journal (above)"
    step "umask $mask: the journal written, folders 700, files 600"
done

# --- a data folder that cannot be made ----------------------------------------------
# In a Wayland session's environment, where the program asks Qt for X11 itself;
# the file manager that "Открыть папку записей" starts records what it got.
mkdir "$work/bin"
printf '#!/bin/sh\nenv >"%s"\n' "$work/opened.env" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
platform_env=(-u QT_QPA_PLATFORM -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION
    -u GNOME_DESKTOP_SESSION_ID WAYLAND_DISPLAY=wayland-none PATH="$work/bin:$PATH")
: >"$work/not-a-folder"
start_group "$work/not-a-folder/data"
platform_env=(QT_QPA_PLATFORM=xcb)
for a in 1111 2222 3333; do
    expose
    xdotool type --delay 30 "$a"
    confirm
done
expose
xdotool type --delay 30 4444
xdotool key Return
answer_message "end of the subject"
# The operator is told: at the end of the subject, and with the results.
answer_message "the journal not written, at the end of the subject"
wait_until "\"Другой человек ?\"" 15 question_panel_shown
click "${btClose4[@]}"
wait_until "the results table" 15 table_shown
answer_message "the journal not written, with the results"
has_dialog && fail "a message box more came up with the results"
lines=$(grep -c "trial journal" "$work/program.log" || true)
((lines == 1)) || fail "$lines lines about the journal on standard error, expected one"
# The table's context menu, its last entry: "Открыть папку записей".
# A menu is a window with no name: all the visible ones are counted.
windows_before=$(all_windows)
xdotool mousemove $((win_x + 400)) $((win_y + 100)) click 3
wait_until "the table's context menu" 15 eval '(($(all_windows) > windows_before))'
xdotool key Down Down Down Return
wait_until "the file manager started" 15 test -s "$work/opened.env"
grep -q "^QT_QPA_PLATFORM=" "$work/opened.env" &&
    fail "the file manager got the program's own $(grep "^QT_QPA_PLATFORM=" "$work/opened.env")"
grep -qx "DISPLAY=$DISPLAY" "$work/opened.env" || fail "the file manager is not on $DISPLAY"
step "\"Открыть папку записей\": the file manager started without the program's QT_QPA_PLATFORM"
stop "$program_pid"
program_pid=
step "unwritable data folder: the experiment ran to its results, one line: $(grep "trial journal" "$work/program.log")"

# --- the timing check keeps no journal -------------------------------------------
env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 XDG_DATA_HOME="$work/check" "$program" --check-timing --trials 1 \
    >"$work/program.log" 2>&1 || true
grep -q "^perception --check-timing" "$work/program.log" || fail "the timing check did not run"
[[ ! -e $work/check/perception ]] || fail "the timing check wrote a journal: $(ls -R "$work/check")"
step "the timing check ran and wrote no journal"

# --- kill -9 at random moments ------------------------------------------------------
RANDOM=$seed
phases=(exposure typing entered verdict)
for run in $(seq "$kills"); do
    data=$work/kill-$run
    start_group "$data"
    target=$((1 + RANDOM % 7))
    phase=${phases[RANDOM % 4]}
    seen=0
    sent=0
    for trial in $(seq "$target"); do
        if ((trial > 1 && (trial - 1) % 4 == 0)); then
            # A subject is done: the message, then the next subject.
            answer_message "end of a subject"
            wait_until "\"Другой человек ?\"" 15 question_panel_shown
            click "${lbOk4[@]}"
        fi
        last=$((trial == target))
        if ((last)) && [[ $phase == exposure ]]; then
            click "${btOk3[@]}"
            break
        fi
        expose
        if ((last)) && [[ $phase == typing ]]; then
            xdotool type --delay 30 12
            break
        fi
        xdotool type --delay 30 "$((1000 + trial))"
        if ((last)) && [[ $phase == entered ]]; then
            xdotool key Return
            sent=$((sent + 1))
            break
        fi
        confirm
        sent=$((sent + 1))
        seen=$((seen + 1))
    done
    crash
    journals=("$data"/perception/*[0-9].csv)
    ((${#journals[@]} == 1)) || fail "run $run: expected one journal, found ${#journals[@]}"
    python3 "$checker" "${journals[0]}" --at-least "$seen" --at-most "$sent" --answers-from 1001 ||
        fail "run $run (kill at trial $target, $phase): the journal (above)"
    step "kill $run of $kills at trial $target ($phase): $seen seen, $sent sent, $(($(wc -l <"${journals[0]}") - 1)) in the journal, none torn"
done
step "passed (seed $seed)"
