#!/usr/bin/env bash
# The program on a real X server, used as a person uses it: started as is,
# driven only by X input (pointer clicks at the controls' places, typed keys,
# Enter), and judged by what the screen shows.
#
# An individual experiment of two short series (990 ms only, 2 trials each)
# is run from program start, so the stimuli are the generator's first ones:
# 0082 and 6313, then 0408 and 2937. In the same run a group experiment of
# three subjects follows (990 ms, 2 trials each): the generator goes on, so
# its stimuli are the fifth to the tenth.
#
# Usage: run_x11_e2e.sh PROGRAM XWD_PIXEL
set -euo pipefail

program=$1
pixel_tool=$2
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "e2e: FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done

# shellcheck source=../support/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
begin_x_session
program_rc=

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

# --- the X server ------------------------------------------------------------
start_xvfb --fb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
step "Xvfb on $DISPLAY"

# Colour (RRGGBB) of screen pixels.
px() { "$pixel_tool" "$screen" "$@"; }
# With E2E_SHOTS set to a folder, the screen at each stage is kept there.
shot() { [[ -z ${E2E_SHOTS:-} ]] || cp "$screen" "$E2E_SHOTS/$1.xwd"; }

# --- windows -------------------------------------------------------------------
win_x=0
win_y=0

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
env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 XDG_DATA_HOME="$work/data" "$program" >"$work/program.log" 2>&1 &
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
    expect_verdict "$answer" "$verdict"
}
# The verdict, white on black in the middle: "ПРАВИЛЬНО" is 9 letters wide,
# "НЕПРАВИЛЬНО" 11.
expect_verdict() {
    local answer=$1 verdict=$2 ink w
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
expect_axes() {
    for y in 50 100 200 300 329; do expect_pb 24 "$y" 000000 "graph: vertical axis"; done
    for x in 30 100 200 300 325; do expect_pb "$x" 330 000000 "graph: horizontal axis"; done
    expect_pb 25 200 FFFFFF "graph: right of the vertical axis"
    expect_pb 150 329 FFFFFF "graph: above the horizontal axis"
    expect_pb 150 331 FFFFFF "graph: below the horizontal axis"
    expect_pb 100 200 FFFFFF "graph: background"
}
expect_axes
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

# --- back to the parameters ------------------------------------------------------
click "${btOk7[@]}"
wait_until "preview after the graph" 15 pb_is 100 150 FFFFFF
step "individual experiment done; the parameters are back"

# --- a group experiment of three subjects ----------------------------------------
# The generator as the program runs it, from program start: each trial draws
# four digits, then the window (with one window always 0, but still a draw).
rng=0
stimuli=()
for _ in $(seq 10); do
    stimulus=
    for _ in 1 2 3 4; do
        rng=$(((rng * 134775813 + 1) & 0xFFFFFFFF))
        stimulus+=$(((rng * 10) >> 32))
    done
    rng=$(((rng * 134775813 + 1) & 0xFFFFFFFF))
    stimuli+=("$stimulus")
done
[[ ${stimuli[*]:0:5} == "0082 6313 0408 2937 6873" ]] ||
    fail "the test's generator gives ${stimuli[*]:0:5}, not the program's first five stimuli"
# A wrong answer: the stimulus with its first digit changed.
wrong() { echo "$(((${1:0:1} + 1) % 10))${1:1}"; }

win_px() { px $((win_x + $1)) $((win_y + $2)); }
win_ink() { px ink $((win_x + $1)) $((win_y + $2)) "$3" "$4"; }
pb_ink() { px ink "$(pb_x "$1")" "$(pb_y "$2")" "$3" "$4"; }
# Size and pixel count of dark ink, wherever it lies: the same text drawn
# the same way gives the same shape.
shape() {
    [[ $1 == none ]] && { echo none; return; }
    local w h n
    read -r _ _ w h n <<<"$1"
    echo "$w $h $n"
}

rbFoEx2=(168 40)
lbOk4=(468 436)
btClose4=(572 436)
btClose6=(564 436)
edM81=(440 436)
edM82=(496 436)
btOk8=(572 436)

# The left column: gbMenu1 alone leaves the place of "Экспозиция min" empty;
# the parameters show it, with cbPaEx2 enabled (white).
form_choice_shown() { [[ $(win_ink 16 160 100 30) == none ]]; }
parameters_shown() { [[ $(win_ink 16 160 100 30) != none && $(win_px 204 172) == FFFFFF ]]; }

# The panel in use under the work area, told by its layout: gbMenu8 by its two
# edit fields with "и" between them, gbMenu5 by its answer box, gbMenu7 by a
# lone button at x 408, gbMenu6 by its buttons at 416; gbMenu3 and gbMenu4
# both have theirs at 424, gbMenu3 is known by its label as first seen.
strip_panel() {
    if [[ $(win_px 440 436) == FFFFFF && $(win_px 496 436) == FFFFFF && $(win_px 476 436) != FFFFFF ]]; then
        echo gbMenu8
        return
    fi
    answer_panel_shown && { echo gbMenu5; return; }
    local label button
    label=$(win_ink 276 418 128 34)
    button=$(win_ink 404 418 112 32)
    [[ $button == none ]] || button=$((${button%% *} - win_x))
    if [[ $label == none && $button == 408 ]]; then
        echo gbMenu7
    elif [[ $button == 416 ]]; then
        echo gbMenu6
    elif [[ $label == "$menu3_label" ]]; then
        echo gbMenu3
    elif [[ $label != none && $button == 424 ]]; then
        echo gbMenu4
    else
        echo "no known panel"
    fi
}
wait_panel() {
    local want=$1 what=$2 deadline=$((SECONDS + 15))
    until [[ $(strip_panel) == "$want" ]]; do
        ((SECONDS < deadline)) || fail "$what: under the work area $(strip_panel) after 15 s, expected $want"
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended while waiting for $want ($what)"
        sleep 0.1
    done
}
menu3_label=$(win_ink 276 418 128 34)
[[ $menu3_label != none ]] || fail "no label \"Провести опыт ?\" under the work area"

click "${btClose2[@]}"
wait_until "form choice after \"Назад\"" 15 form_choice_shown
click "${rbFoEx2[@]}"
click "${btOk1[@]}"
wait_until "parameters after \"Далее\"" 15 parameters_shown
type_into_combo "${cbPaEx2[@]}" 990
type_into_combo "${cbPaEx3[@]}" 990
type_into_combo "${cbPaEx4[@]}" 2
click "${btOk2[@]}"
sleep 0.3
has_dialog && fail "the group's parameters were refused (a message box came up)"
wait_until "blank work area for the group" 15 pb_is 100 150 000000
wait_panel gbMenu3 "group started"
step "group form, 990..990 ms, 2 trials accepted"

# Subject k (1..3) sees the generator's stimuli 2k + 3 and 2k + 4; its
# answers are given right or wrong as asked.
group_subject() {
    local no=$1 first=$2 second=$3
    local a1=${stimuli[2 * no + 2]} a2=${stimuli[2 * no + 3]}
    [[ $first == right ]] || a1=$(wrong "$a1")
    [[ $second == right ]] || a2=$(wrong "$a2")
    trial "$a1" "$first"
    trial "$a2" ""
    # Enter on a subject's last answer announces the end of the subject.
    answer_message "subject $no done"
    wait_panel gbMenu4 "after subject $no"
    expect_verdict "$a2" "$second"
    expect_pb 10 10 000000 "work area after subject $no"
    shot "6-another-subject-$no"
    step "subject $no done; \"Другой человек ?\""
}
# Subject 1: both right (P = 1); subject 2: one of two (P = 0.5); subject 3:
# none (P = 0).
group_subject 1 right right
click "${lbOk4[@]}"
wait_panel gbMenu3 "\"Да\" to \"Другой человек ?\" after subject 1"
group_subject 2 right wrong
click "${lbOk4[@]}"
wait_panel gbMenu3 "\"Да\" to \"Другой человек ?\" after subject 2"
group_subject 3 wrong wrong
click "${btClose4[@]}"

# --- the group's results ---------------------------------------------------------
wait_until "group's results table over the work area" 15 table_shown
wait_panel gbMenu6 "\"Нет\" to \"Другой человек ?\""
sleep 0.3
has_dialog && fail "a message box came up with the group's results"
# Cells of 64 x 24 pixels: the header row and column, then one row per
# subject and one data column (P(990)).
cell() { shape "$(pb_ink $((3 + 64 * $1)) $((3 + 24 * $2)) 60 20)"; }
for r in 1 2 3; do
    [[ $(cell 0 "$r") != none ]] || fail "table: no number in row $r"
    [[ $(cell 1 "$r") != none ]] || fail "table: no share in row $r"
done
[[ $(cell 0 4) == none && $(cell 1 4) == none ]] || fail "table: a row below the third subject"
[[ $(cell 2 1) == none ]] || fail "table: a second data column"
read -r w1 _ <<<"$(cell 1 1)"
read -r w2 _ <<<"$(cell 1 2)"
read -r w3 _ <<<"$(cell 1 3)"
((w2 > w1 + 5 && w2 > w3 + 5)) || fail "table: subject 2's share (${w2} px) is not the widest (1: $w1, 3: $w3); 0,5 expected"
[[ $(cell 1 1) != "$(cell 1 3)" ]] || fail "table: subjects 1 and 3 show the same share"
shot 7-group-table
step "group table: three rows of one share each, subject 2's (one half) the widest, 1 and 0 told apart"

# The markers at step 18 (x = 283): y 94 for P = 1, 212 for P = 0.5, 330 for 0.
share_y() { case $1 in 1) echo 94 ;; 0.5) echo 212 ;; 0) echo 330 ;; esac; }
expect_marker() {
    local kind=$1 share=$2 what=${3:-} y
    y=$(share_y "$share")
    case $kind in
    black)
        expect_pb 283 $((y - 2)) 000000 "graph: black marker of $what at P $share"
        (($(pb_count 000000 280 $((y - 3)) 7 7) >= 25)) || fail "graph: no filled marker of $what at (283, $y)"
        ;;
    white)
        expect_pb 283 $((y - 2)) FFFFFF "graph: white marker of $what at P $share"
        expect_pb 283 $((y - 3)) 000000 "graph: outline of the white marker of $what at P $share"
        (($(pb_count 000000 280 $((y - 3)) 7 7) >= 8)) || fail "graph: no outlined marker of $what at (283, $y)"
        ;;
    none)
        expect_pb 283 $((y - 3)) FFFFFF "graph: no marker at P $share"
        expect_pb 283 $((y - 2)) FFFFFF "graph: no marker at P $share"
        ;;
    esac
}
no_curves() { (($(pb_count 000000 30 2 290 328) == 0 && $(pb_count 000000 320 2 21 319) == 0)); }
legend() {
    local first=$1 second=$2 top bottom
    expect_pb 315 20 000000 "graph: legend circle of subject $first"
    expect_pb 315 40 FFFFFF "graph: legend circle of subject $second"
    (($(pb_count 000000 312 37 7 7) >= 8)) || fail "graph: no outlined legend circle of subject $second"
    top=$(shape "$(pb_ink 319 10 20 20)")
    bottom=$(shape "$(pb_ink 319 30 20 20)")
    [[ $bottom == "$one" ]] || fail "graph: the legend's second number is not \"1\" ($bottom, \"1\": $one)"
    [[ $top != none && $top != "$one" ]] || fail "graph: the legend's first number is not $first ($top)"
    [[ $top != "${last_top:-}" ]] || fail "graph: the legend's first number is still the last pair's ($top)"
    last_top=$top
}
pair() {
    type_into_combo "${edM81[@]}" "$1"
    type_into_combo "${edM82[@]}" "$2"
    click "${btOk8[@]}"
}
refused_pair() {
    pair "$1" "$2"
    answer_message "subject numbers $1 and $2"
    wait_panel gbMenu8 "after the refused numbers $1 and $2"
    no_curves || fail "graph: curves drawn for the refused numbers $1 and $2"
    step "subject numbers $1 and $2 refused with a message"
}
accepted_pair() {
    pair "$1" "$2"
    sleep 0.3
    has_dialog && fail "the subject numbers $1 and $2 were refused (a message box came up)"
    wait_panel gbMenu7 "after the subject numbers $1 and $2"
    sleep 0.3
}

click "${btOk6[@]}"
wait_until "group graph on a white background" 15 pb_is 200 150 FFFFFF
wait_panel gbMenu8 "\"Да\" to \"Показать график ?\" with three subjects"
sleep 0.3
expect_axes
no_curves || fail "graph: curve markers or a legend on the empty axes of the pair choice"
# The axis label "1": the legend's numbers are written the same way.
one=$(shape "$(pb_ink 6 84 12 18)")
[[ $one != none ]] || fail "graph: no axis label \"1\""
shot 8-pair-choice
step "three subjects: empty axes and \"Сравнить людей :\""

refused_pair 0 1
refused_pair 4 1
accepted_pair 3 1
expect_axes
expect_marker black 0 "subject 3"
expect_marker white 1 "subject 1"
expect_marker none 0.5
legend 3 1
shot 9-pair-3-1
step "subjects 3 (black, P 0) and 1 (white, P 1) drawn with their legend"

click "${btOk7[@]}"
wait_panel gbMenu6 "\"Да\" of the graph"
expect_marker white 1 "subject 1 (the pair stays)"
click "${btOk6[@]}"
wait_panel gbMenu8 "\"Да\" to \"Показать график ?\" again"
accepted_pair 2 1
expect_axes
expect_marker black 0.5 "subject 2"
expect_marker white 1 "subject 1"
expect_marker none 0
legend 2 1
shot 10-pair-2-1
step "subjects 2 (black, P 0.5) and 1 (white, P 1) drawn with their legend"

click "${btOk7[@]}"
wait_panel gbMenu6 "\"Да\" of the second graph"
click "${btClose6[@]}"
wait_until "preview after the group's results" 15 pb_is 100 150 FFFFFF
wait_panel gbMenu3 "\"Нет\" to \"Показать график ?\""
wait_until "parameters enabled after the group" 15 parameters_shown
step "group done; the parameters and the preview are back"

# --- out ---------------------------------------------------------------------------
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
