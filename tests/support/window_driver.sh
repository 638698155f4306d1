# Sourced (after x_session.sh) by the shell tests that drive the program's
# main window by X input and read its screen: where the controls are, the
# program started and its window found, clicks and typing, and what the
# screen shows. The calling test defines fail(), sets program and
# pixel_tool, and has started the server with start_xvfb --fb.

# Colour (RRGGBB) of screen pixels.
px() { "$pixel_tool" "$screen" "$@"; }

# --- the window ------------------------------------------------------------------
win_x=0
win_y=0
window_gone() { ! visible_windows | grep -qx "$1"; }
# The message box's OK has the focus: Enter closes the box.
answer_message() {
    wait_until "message box ($1)" 30 has_dialog
    local box
    box=$(dialog)
    xdotool key Return
    for _ in $(seq 100); do window_gone "$box" && return 0; sleep 0.05; done
    fail "the message box ($1) did not close on Enter"
}
# Window coordinates of the designed layout; the pointer is then parked where
# nothing is checked.
click() {
    xdotool mousemove $((win_x + $1)) $((win_y + $2)) click 1
    xdotool mousemove $((win_x + 130)) $((win_y + 200))
}
# An editable combo box: click into its text, select all, type.
type_into_combo() {
    click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 30 "$3"
}
answer_probe=(496 432)
answer_panel_shown() { [[ $(px $((win_x + answer_probe[0])) $((win_y + answer_probe[1]))) == FFFFFF ]]; }
question_panel_shown() { ! answer_panel_shown; }
# A pixel of the work area, at its own coordinates.
pb() { px $((win_x + 280 + $1)) $((win_y + 24 + $2)); }
# The table over the work area: grey fixed cells at its top left.
table_shown() {
    local corner
    corner=$(pb 10 10)
    [[ $corner != 000000 && $corner != FFFFFF ]]
}
# The visible windows, a menu (a window with no name) among them.
all_windows() { xdotool search --onlyvisible --classname '' 2>/dev/null | wc -l; }

# shellcheck disable=SC2034 # the tests click what they need of these
{
    rbFoEx2=(168 40)
    btOk1=(84 72)
    btClose1=(188 72)
    cbPaEx2=(218 180)
    cbPaEx3=(218 204)
    cbPaEx4=(218 228)
    btOk2=(84 432)
    btClose2=(188 432)
    btOk3=(468 436)
    lbOk4=(468 436)
    btClose4=(572 436)
    btOk6=(460 436)
    btClose6=(564 436)
}

# Once the program (program_pid) is started: its reminder answered, its main
# window found and its place taken (win_x, win_y).
await_main_window() {
    wait_until "start-up message" 60 has_dialog
    answer_message "start-up"
    wait_until "main window" 30 main_window_shown
    main_window=$(visible_windows "$title_re" | head -n1)
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    win_x=$X
    win_y=$Y
}
crash() {
    kill -9 "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

# The stimuli of a fresh run (rng=0), one window chosen: four digits per
# trial, then the window. The generator runs on through every series and
# subject. Sets stimulus.
rng=0
next_stimulus() {
    stimulus=
    for _ in 1 2 3 4; do
        rng=$(((rng * 134775813 + 1) & 0xFFFFFFFF))
        stimulus+=$(((rng * 10) >> 32))
    done
    rng=$(((rng * 134775813 + 1) & 0xFFFFFFFF))
}

# The program started on the session's display with its journal folder in
# $data (and the administrator's configuration in $config, where set); the
# main window awaited.
start_program() {
    env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 XDG_DATA_HOME="$data" ${config:+XDG_CONFIG_DIRS="$config"} \
        "$program" "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    await_main_window
}
# The parameters: MIN..MAX ms, TRIALS per step, "Далее".
parameters() {
    type_into_combo "${cbPaEx2[@]}" "$1"
    type_into_combo "${cbPaEx3[@]}" "$2"
    type_into_combo "${cbPaEx4[@]}" "$3"
    click "${btOk2[@]}"
    wait_until "the parameters accepted" 15 eval '[[ $(pb 100 150) == 000000 ]]'
    has_dialog && fail "the parameters were refused (a message box came up)"
    return 0
}
stop_program() {
    stop "$program_pid"
    program_pid=
}
# One trial, answered right (1) or wrong (0); Enter confirms it.
trial() {
    next_stimulus
    click "${btOk3[@]}"
    wait_until "answer panel" 30 answer_panel_shown
    if (($1)); then xdotool type --delay 20 "$stimulus"; else xdotool type --delay 20 "x$stimulus"; fi
    xdotool key Return
    wait_until "the verdict" 15 eval 'question_panel_shown || has_dialog'
}
# A subject or series: its answers, right or wrong.
subject() {
    local a
    for a in "$@"; do trial "$a"; done
}
# The table's context menu, its second entry "Сохранить…", and the file
# dialog answered with a path.
save_table() {
    local path=$1 before attempt
    wait_until "the results table" 15 table_shown
    # X input to a busy program can lose a key (the dialog's field not yet
    # focused, a letter dropped): the file then is not where it was asked
    # for, and the save is tried again from the menu.
    for attempt in 1 2 3; do
        before=$(all_windows)
        xdotool mousemove $((win_x + 400)) $((win_y + 100)) click 3
        wait_until "the table's context menu" 15 eval '(($(all_windows) > before))'
        xdotool key Down Down Return
        wait_until "the file dialog" 15 has_dialog
        sleep 0.5
        xdotool key ctrl+a
        xdotool type --delay 10 "$path"
        xdotool key Return
        if poll_until "the table saved as $path" 15 test -s "$path"; then
            wait_until "the file dialog closed" 15 eval '! has_dialog'
            return 0
        fi
        echo "save_table: no $path after attempt $attempt; trying again" >&2
        for _ in 1 2 3 4; do
            has_dialog || break
            xdotool key Escape
            poll_until "the dialog closed" 5 eval '! has_dialog' || true
        done
        has_dialog && fail "the file dialog did not close on Escape"
    done
    fail "no table saved as $path after 3 attempts"
}
# The graph: a white ground with the vertical axis at x 24.
graph_shown() { [[ $(pb 10 10) == FFFFFF && $(pb 24 200) == 000000 ]]; }
# "Показать график ?" answered yes; the work area's pixels once the graph is
# drawn and stays so, as a PPM file (the caller's tables is journal_tables.py).
graph_pixels() {
    local out=$1
    click "${btOk6[@]}"
    wait_until "the graph" 15 graph_shown
    for _ in $(seq 50); do
        python3 "$tables" crop "$screen" $((win_x + 280)) $((win_y + 24)) 345 377 "$out"
        sleep 0.2
        python3 "$tables" crop "$screen" $((win_x + 280)) $((win_y + 24)) 345 377 "$out.again"
        cmp -s "$out" "$out.again" && return 0
    done
    fail "the graph did not settle"
}
# The one journal of the session's data folder, as journal.
one_journal() {
    local found=("$data"/perception/*[0-9].csv)
    ((${#found[@]} == 1)) || fail "expected one journal in $data/perception, found ${#found[@]}"
    journal=${found[0]}
}
