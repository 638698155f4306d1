# Sourced by the shell tests: one short group experiment (990 ms only, two
# trials, one subject) through the program's window, by keyboard alone, on
# the X display in DISPLAY, looked at with xcb_shot. Some servers (Xwayland
# without a pointer) take no pointer input, so nothing here moves it.
#
# Needs: PROGRAM, SHOT (the xcb_shot tool), WORK (a folder), and fail() and
# step() of the calling test.

kx_title='^Эргономическое исследование восприятия  человеком зрительной информации\.$'
kx_main=
kx_pid=

kx_visible() { xdotool search --onlyvisible --name "${1:-.}" 2>/dev/null || true; }
kx_dialog() {
    local w
    for w in $(kx_visible); do
        [[ $w != "$kx_main" && -n $(xdotool getwindowname "$w" 2>/dev/null) ]] && { echo "$w"; return 0; }
    done
    return 1
}
kx_wait() {
    local what=$1 seconds=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "no $what after ${seconds} s"
        kill -0 "$kx_pid" 2>/dev/null || fail "the program ended while waiting for $what"
        sleep 0.1
    done
}
kx_has_dialog() { kx_dialog >/dev/null; }
kx_has_main() { [[ -n $(kx_visible "$kx_title") ]]; }
# Where the keys go. KX_KEYS=xtest: as typed (XTEST), to the window given
# the X input focus first, since without a window manager nobody gives it
# back when a box closes. KX_KEYS=sent: sent to the window itself, which is
# told first that it has the focus, for a compositor without a seat that
# gives the focus to no one.
kx_keys() {
    local window=$1
    shift
    if [[ ${KX_KEYS:-xtest} == sent ]]; then
        "$SHOT" "$window" focus
        xdotool key --window "$window" --delay 60 "$@"
    else
        xdotool windowfocus --sync "$window"
        xdotool key --delay 60 "$@"
    fi
}
kx_type() {
    if [[ ${KX_KEYS:-xtest} == sent ]]; then
        xdotool type --window "$kx_main" --delay 60 "$1"
    else
        xdotool type --delay 60 "$1"
    fi
}
# A pixel of the work area (the paint box at 280, 24 in the window).
kx_pb() { "$SHOT" "$kx_main" pixel $((280 + $1)) $((24 + $2)); }
kx_pb_is() { [[ $(kx_pb "$1" "$2") == "$3" ]]; }
kx_pb_isnt() { ! kx_pb_is "$@"; }
# The answer box lies where "Провести опыт ?" has its "Да": white only
# while the answer panel is shown.
kx_answer_shown() { [[ $("$SHOT" "$kx_main" pixel 496 432) == FFFFFF ]]; }
kx_question_shown() { ! kx_answer_shown; }
# Polls a pixel of the work area without a pause until it shows the colour;
# false after about the given seconds.
kx_pb_turns() {
    local x=$1 y=$2 colour=$3 deadline=$((SECONDS + $4))
    until kx_pb_is "$x" "$y" "$colour"; do
        ((SECONDS <= deadline)) || return 1
    done
}
kx_table_shown() {
    local corner
    corner=$(kx_pb 10 10)
    [[ $corner != 000000 && $corner != FFFFFF && $(kx_pb 300 300) == FFFFFF ]]
}

keyboard_experiment() {
    env LC_ALL=C.UTF-8 "$PROGRAM" >"$WORK/program.log" 2>&1 &
    kx_pid=$!
    kx_wait "start-up message" 60 kx_has_dialog
    local box
    box=$(kx_dialog)
    # The box closes on the key press; its release finds no window.
    kx_keys "$box" Return 2>/dev/null || true
    kx_wait "main window" 30 kx_has_main
    kx_main=$(kx_visible "$kx_title" | head -n1)
    kx_wait "closing of the start-up message" 15 eval '! kx_has_dialog'
    kx_wait "preview in the work area" 15 kx_pb_is 100 150 FFFFFF
    step "main window $kx_main with the preview"

    # "Далее" has the focus, two Tabs on the checked form; the arrow checks
    # "Групповая". On the parameters the first Tab reaches the symbol size,
    # then the exposures and the trials, then eleven more "Далее".
    kx_keys "$kx_main" Tab Tab Right shift+Tab shift+Tab space Tab Tab
    kx_type 990
    kx_keys "$kx_main" Tab Tab
    kx_type 2
    kx_keys "$kx_main" Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    kx_wait "blank work area after the parameters" 15 kx_pb_is 100 150 000000
    kx_has_dialog && fail "the parameters were refused (a message box came up)"
    step "parameters 990 ms, 2 trials accepted"

    local trial
    for trial in 1 2; do
        # The stimulus in the centre window, the only one chosen, lights it
        # (the window colour, white) for 990 ms on a work area without it.
        kx_wait "work area without a lit window before trial $trial" 15 kx_pb_isnt 100 150 FFFFFF
        # The first trial's "Да" is one Tab away; after an answer it has the focus.
        if ((trial == 1)); then kx_keys "$kx_main" Tab space; else kx_keys "$kx_main" space; fi
        kx_pb_turns 100 150 FFFFFF 10 ||
            fail "no stimulus reached the screen in trial $trial (the centre window never lit)"
        kx_wait "answer panel of trial $trial" 30 kx_answer_shown
        kx_pb_is 100 150 000000 || fail "the work area is not blank after exposure $trial"
        # The answer, then "Да" beside it (Enter would announce the subject's end in a box).
        kx_type 1234
        kx_keys "$kx_main" Tab space
        kx_wait "question after trial $trial" 15 kx_question_shown
        step "trial $trial: stimulus on the screen, blank, answer"
    done
    step "subject done: \"Другой человек ?\" \"Нет\""
    kx_keys "$kx_main" Tab space
    # The results table over the work area: grey fixed cells at its top
    # left, white where the grid has no cells, none of the black field.
    kx_wait "results table over the work area" 15 kx_table_shown
    step "results table shown"
}
