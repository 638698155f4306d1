#!/usr/bin/env bash
# The program on a real X server, used as a person uses it: started as is,
# driven only by X input (pointer clicks at the controls' places, typed keys,
# Enter), and judged by what the screen shows.
#
# An individual experiment of two short series (990 ms only, 2 trials each)
# is run from program start, so the stimuli are the generator's first ones:
# 0082 and 6313, then 0408 and 2937.
#
# Usage: run_x11_e2e.sh PROGRAM XWD_PIXEL
set -euo pipefail

program=$1
pixel_tool=$2
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "e2e: FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
program_pid=
program_rc=

stop() {
    local pid=$1
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    stop "$program_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
# A stop from outside (a time-out) still ends the server and the program.
trap 'exit 143' TERM INT HUP

step() { echo "e2e: $*"; }
fail() {
    echo "e2e: FAIL: $*" >&2
    if [[ -f $work/fb/Xvfb_screen0 ]]; then
        cp "$work/fb/Xvfb_screen0" "$PWD/e2e-failure.xwd" 2>/dev/null &&
            echo "e2e: the screen at the failure: $PWD/e2e-failure.xwd" >&2
    fi
    if [[ -s $work/program.log ]]; then
        echo "e2e: the program's output:" >&2
        sed 's/^/    /' "$work/program.log" >&2
    fi
    exit 1
}

# Polls a condition (a command) for up to a number of seconds.
wait_until() {
    local what=$1 seconds=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "no $what after ${seconds} s"
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended while waiting for $what"
        sleep 0.1
    done
}

# --- the X server ------------------------------------------------------------
mkdir "$work/fb"
exec {display_fd}>"$work/display"
# -displayfd: the server takes the first free display and tells its number.
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -dpi 96 -fbdir "$work/fb" \
    -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 200); do
    [[ -s $work/display && -s $work/fb/Xvfb_screen0 ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb gave no display number within 20 s"
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
step "Xvfb on $DISPLAY"

screen=$work/fb/Xvfb_screen0
# Colour (RRGGBB) of screen pixels.
px() { "$pixel_tool" "$screen" "$@"; }
# With E2E_SHOTS set to a folder, the screen at each stage is kept there.
shot() { [[ -z ${E2E_SHOTS:-} ]] || cp "$screen" "$E2E_SHOTS/$1.xwd"; }

# --- windows -------------------------------------------------------------------
title_re='^Эргономическое исследование восприятия  человеком зрительной информации\.$'
main_window=
win_x=0
win_y=0

visible_windows() { xdotool search --onlyvisible --name "${1:-.}" 2>/dev/null || true; }
main_window_shown() { [[ -n $(visible_windows "$title_re") ]]; }
# A window other than the main one: the program's message box.
dialog() {
    local w
    for w in $(visible_windows); do
        [[ $w != "$main_window" ]] && { echo "$w"; return 0; }
    done
    return 1
}
has_dialog() { dialog >/dev/null; }

# The message box's OK button has the focus: Enter closes the box. Should the
# key go astray, the button is clicked: centred under the text.
answer_message() {
    local what=$1
    wait_until "message box ($what)" 30 has_dialog
    local box
    box=$(dialog)
    step "message box ($what): $(xdotool getwindowname "$box"), answering with Enter"
    xdotool key Return
    for _ in $(seq 50); do window_gone "$box" && return 0; sleep 0.1; done
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$box")"
    step "message box ($what) still open; clicking its OK"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 25)) sleep 0.1 click 1
    park_pointer
    wait_until "closing of the message box ($what)" 15 window_gone "$box"
}
window_gone() { ! visible_windows | grep -qx "$1"; }

# Window coordinates of the designed layout become screen coordinates.
click() {
    local x=$1 y=$2
    xdotool mousemove $((win_x + x)) $((win_y + y)) sleep 0.1 click 1 sleep 0.1
    park_pointer
}
# The pointer is drawn into the screen: keep it where nothing is checked.
park_pointer() { xdotool mousemove $((win_x + 130)) $((win_y + 200)); }
type_text() { xdotool type --delay 40 "$1"; }
# An editable combo box: click into its text, select all, type.
type_into_combo() {
    click "$1" "$2"
    xdotool key ctrl+a
    type_text "$3"
}

# The work area, pbGraph: gbGraph at (272, 8), the paint box at (8, 16) in it.
pb_x() { echo $((win_x + 272 + 8 + $1)); }
pb_y() { echo $((win_y + 8 + 16 + $1)); }
pb() { px "$(pb_x "$1")" "$(pb_y "$2")"; }
pb_count() { px count "$1" "$(pb_x "$2")" "$(pb_y "$3")" "$4" "$5"; }
pb_bounds() { px bounds "$1" "$(pb_x "$2")" "$(pb_y "$3")" "$4" "$5"; }
pb_is() { [[ $(pb "$1" "$2") == "$3" ]]; }
pb_isnt() { ! pb_is "$@"; }
expect_pb() {
    local x=$1 y=$2 want=$3 what=$4 got
    got=$(pb "$x" "$y")
    [[ $got == "$want" ]] || fail "$what: work area pixel ($x, $y) is $got, expected $want"
}

# Places of the controls (centres, window coordinates).
btOk1=(84 72)
btClose1=(188 72)
cbPaEx2=(218 180)
cbPaEx3=(218 204)
cbPaEx4=(218 228)
btOk2=(84 432)
btClose2=(188 432)
btOk3=(468 436)
btOk6=(460 436)
btOk7=(452 436)
# The answer box edMenu5 lies where gbMenu3 has its button "Да": white only
# while the answer panel is shown.
answer_probe=(496 432)
answer_panel_shown() { [[ $(px $((win_x + answer_probe[0])) $((win_y + answer_probe[1]))) == FFFFFF ]]; }
question_panel_shown() { ! answer_panel_shown; }

# --- start-up ------------------------------------------------------------------
env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$program" >"$work/program.log" 2>&1 &
program_pid=$!
step "started $program (pid $program_pid)"

wait_until "start-up message" 60 has_dialog
main_window_shown && fail "the main window is on screen before the start-up message is answered"
answer_message "start-up"
wait_until "main window" 30 main_window_shown
main_window=$(visible_windows "$title_re" | head -n1)
eval "$(xdotool getwindowgeometry --shell "$main_window")"
win_x=$X
win_y=$Y
step "main window $(xdotool getwindowname "$main_window") at $X,$Y, ${WIDTH}x$HEIGHT"
[[ "$WIDTH x $HEIGHT" == "634 x 459" ]] || fail "the window's client area is ${WIDTH}x$HEIGHT, designed 634x459"
park_pointer
sleep 0.3

# --- the preview -----------------------------------------------------------------
# A black field, the white centre window (86, 94)-(259, 283) outlined in black,
# and a white "#" on a black cell in the middle.
wait_until "preview in the work area" 15 pb_is 100 150 FFFFFF
expect_pb 10 10 000000 "preview: field"
expect_pb 86 150 000000 "preview: centre window's left outline"
expect_pb 87 150 FFFFFF "preview: inside the centre window"
expect_pb 258 150 000000 "preview: centre window's right outline"
expect_pb 259 150 000000 "preview: field right of the centre window"
expect_pb 150 94 000000 "preview: centre window's top outline"
expect_pb 150 95 FFFFFF "preview: inside the centre window"
expect_pb 150 283 000000 "preview: field below the centre window"
cell=$(pb_bounds 000000 120 140 100 100)
[[ $cell != none ]] || fail "preview: no black cell behind the \"#\""
read -r cx cy cw ch <<<"$cell"
glyph=$(pb_count FFFFFF "$((cx - win_x - 280))" "$((cy - win_y - 24))" "$cw" "$ch")
((glyph > 20)) || fail "preview: no white \"#\" in its cell ($cell)"
shot 1-preview
step "preview: centre window and a \"#\" (${cw}x$ch cell) as designed"

# --- form of experiment, parameters ---------------------------------------------
click "${btOk1[@]}"
type_into_combo "${cbPaEx2[@]}" 990
type_into_combo "${cbPaEx3[@]}" 990
type_into_combo "${cbPaEx4[@]}" 2
click "${btOk2[@]}"
sleep 0.3
has_dialog && fail "the parameters were refused (a message box came up)"
wait_until "blank work area after the parameters are accepted" 15 pb_is 100 150 000000
step "parameters 990..990 ms, 2 trials accepted; work area blank"

# --- trials ----------------------------------------------------------------------
# One trial: "Да", the stimulus in the centre window while the exposure runs,
# then the answer typed and confirmed with Enter.
trial() {
    local answer=$1 verdict=$2 seen=0 ink
    click "${btOk3[@]}"
    local deadline=$((SECONDS + 30))
    until answer_panel_shown; do
        ((SECONDS < deadline)) || fail "no answer panel 30 s after \"Да\""
        # The centre window in the background colour with the symbols'
        # black cells in it.
        if [[ $(pb 100 150) == FFFFFF ]] && (($(pb_count 000000 120 130 105 115) > 100)); then
            ((seen)) || shot "2-stimulus-$answer"
            seen=1
        fi
        sleep 0.02
    done
    ((seen)) || fail "the stimulus for \"$answer\" was never seen in the centre window"
    expect_pb 100 150 000000 "work area blanked after the exposure"
    type_text "$answer"
    xdotool key Return
    [[ -z $verdict ]] && return 0
    wait_until "question panel after the answer" 15 question_panel_shown
    # The verdict, white on black in the middle: "ПРАВИЛЬНО" is 9 letters wide,
    # "НЕПРАВИЛЬНО" 11.
    ink=$(pb_bounds FFFFFF 0 150 345 80)
    [[ $ink != none ]] || fail "no verdict in the work area after \"$answer\""
    read -r _ _ w _ <<<"$ink"
    case $verdict in
    right) ((w < 165)) || fail "\"$answer\" was judged wrong (verdict ${w} px wide)" ;;
    wrong) ((w >= 165)) || fail "\"$answer\" was judged right (verdict ${w} px wide)" ;;
    esac
    shot "3-verdict-$answer"
    step "answer $answer: $verdict (verdict ${w} px wide)"
}

# Series I: the first answer wrong, the second right: P = 0.5.
trial 1234 wrong
trial 6313 ""
answer_message "end of the first series"
wait_until "preview between the series" 15 pb_is 100 150 FFFFFF
step "first series done; the preview is back"

# Series II with the same exposures: both right, P = 1.
click "${btOk2[@]}"
sleep 0.3
has_dialog && fail "the second series' parameters were refused (a message box came up)"
wait_until "blank work area for the second series" 15 pb_is 100 150 000000
trial 0408 right
trial 2937 ""
answer_message "comparison of the two series"

# --- results -----------------------------------------------------------------------
# The table covers the work area: grey fixed cells at its top left, white
# where the grid has no cells, none of the black field.
table_shown() {
    local corner
    corner=$(pb 10 10)
    [[ $corner != 000000 && $corner != FFFFFF && $(pb 300 300) == FFFFFF ]]
}
wait_until "results table over the work area" 15 table_shown
shot 4-table
step "results table shown"
click "${btOk6[@]}"
wait_until "graph on a white background" 15 pb_is 200 150 FFFFFF
sleep 0.3
# Axes: x = 24 from y = 47 down to the horizontal axis at y = 330, which runs
# to x = 326.
for y in 50 100 200 300 329; do expect_pb 24 "$y" 000000 "graph: vertical axis"; done
for x in 30 100 200 300 325; do expect_pb "$x" 330 000000 "graph: horizontal axis"; done
expect_pb 25 200 FFFFFF "graph: right of the vertical axis"
expect_pb 150 329 FFFFFF "graph: above the horizontal axis"
expect_pb 150 331 FFFFFF "graph: below the horizontal axis"
expect_pb 100 200 FFFFFF "graph: background"
# Series I (black marker) at step 18 (x = 283) with P = 0.5 (y = 212); series
# II (white marker, black outline) with P = 1 (y = 94); the legend beside.
expect_pb 283 212 000000 "graph: black marker of series I"
(($(pb_count 000000 280 209 7 7) >= 20)) || fail "graph: no filled marker of series I at (283, 212)"
expect_pb 283 94 FFFFFF "graph: white marker of series II"
(($(pb_count 000000 280 91 7 7) >= 8)) || fail "graph: no outlined marker of series II at (283, 94)"
expect_pb 315 20 000000 "graph: legend of series I"
expect_pb 315 40 FFFFFF "graph: legend of series II"
(($(pb_count 000000 312 37 7 7) >= 8)) || fail "graph: no outlined legend circle of series II"
shot 5-graph
step "graph: axes at x 24 / y 330, series I at P 0.5 and series II at P 1 at 990 ms"

# --- back to the parameters and out ----------------------------------------------
click "${btOk7[@]}"
wait_until "preview after the graph" 15 pb_is 100 150 FFFFFF
click "${btClose2[@]}"
sleep 0.3
click "${btClose1[@]}"
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program is still running 10 s after \"Выход\""
program_rc=0
wait "$program_pid" || program_rc=$?
program_pid=
((program_rc == 0)) || fail "the program ended with code $program_rc"
step "\"Выход\" closed the window; the program ended with code 0"
step "passed"
