#!/usr/bin/env bash
# Takes the README's pictures from the real program on a private Xvfb:
# the parameters panel, a stimulus in its window, the results table and the
# P(t) graph of an individual experiment (exposures 55 to 220 ms, two trials
# each), answered right and wrong by plan. Run it again when the window
# changes.
#
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/default, built)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/default}
program=$build/perception
shot=$build/tests/xcb_shot
stimuli=$build/tests/stimulus_list
out=$root/doc/images
for f in "$program" "$shot" "$stimuli"; do
    [[ -x $f ]] || { echo "screenshots: $f is missing: build first (cmake --build --preset default)" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=
program_pid=
# shellcheck source=../tests/support/stop_process.sh
source "$root/tests/support/stop_process.sh"
trap 'stop "$program_pid"; stop "$xvfb_pid"; rm -rf "$work"' EXIT
fail() { echo "screenshots: $*" >&2; exit 1; }

exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {fd}>&-
for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
export QT_FONT_DPI=96 LC_ALL=C.UTF-8

title='^Эргономическое исследование восприятия  человеком зрительной информации\.$'
main=
visible() { xdotool search --onlyvisible --name "${1:-.}" 2>/dev/null || true; }
dialog() {
    local w
    for w in $(visible); do
        [[ $w != "$main" && -n $(xdotool getwindowname "$w") ]] && { echo "$w"; return 0; }
    done
    return 1
}
wait_until() {
    local what=$1 deadline=$((SECONDS + 30))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || fail "no $what after 30 s"
        sleep 0.05
    done
}
answer_box() {
    wait_until "message box" eval 'dialog >/dev/null'
    local box
    box=$(dialog)
    xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key Return
    wait_until "the box closing" eval '! visible | grep -qx "$box"'
}
# Window coordinates of the designed layout; the window's top edge lies at -3.
click() { xdotool mousemove "$1" $(($2 - 3)) sleep 0.1 click 1 sleep 0.1 mousemove 130 197; }
pb() { "$shot" "$main" pixel $((280 + $1)) $((24 + $2)); }
pb_is() { [[ $(pb "$1" "$2") == "$3" ]]; }
answer_shown() { [[ $("$shot" "$main" pixel 496 432) == FFFFFF ]]; }
question_shown() { ! answer_shown; }
take() { "$shot" "$main" png "$out/$1.png" "${@:2}"; echo "screenshots: $out/$1.png"; }
type_into_combo() { click "$1" "$2"; xdotool key ctrl+a type --delay 40 "$3"; }

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
answer_box
wait_until "main window" eval '[[ -n $(visible "$title") ]]'
main=$(visible "$title" | head -n1)
wait_until "preview" pb_is 100 150 FFFFFF

click 84 72
sleep 0.3
type_into_combo 218 204 220
type_into_combo 218 228 2
xdotool mousemove 130 197
sleep 0.3
# The whole window but the three rows above the screen's edge.
take parameters

mapfile -t stimulus < <("$stimuli" 16)
# Right (1) or wrong (0), two trials for each of the four steps, per series.
plan=(0 0 1 0 1 1 1 1   0 1 0 1 1 1 1 1)
trial=0
series() {
    click 84 432
    wait_until "blank work area" pb_is 100 150 000000
    local i
    for i in 1 2 3 4 5 6 7 8; do
        if ((trial == 15)); then
            # The last exposure (220 ms): the stimulus while it is on screen,
            # taken without the pauses of an ordinary click.
            xdotool mousemove 468 433 click 1
            until pb_is 100 150 FFFFFF; do :; done
            take stimulus 272 8 362 402
            xdotool mousemove 130 197
        else
            click 468 436
        fi
        wait_until "answer panel" answer_shown
        if ((plan[trial])); then xdotool type --delay 40 "${stimulus[trial]}"; else xdotool type --delay 40 9999; fi
        xdotool key Return
        trial=$((trial + 1))
        ((i == 8)) || wait_until "question panel" question_shown
    done
    answer_box
}
series
wait_until "preview between the series" pb_is 100 150 FFFFFF
series
table_shown() { local c; c=$(pb 10 10); [[ $c != 000000 && $c != FFFFFF && $(pb 300 300) == FFFFFF ]]; }
wait_until "results table" table_shown
sleep 0.3
take table 272 8 362 450
click 460 436
wait_until "graph" pb_is 200 150 FFFFFF
sleep 0.5
take graph 272 8 362 450
