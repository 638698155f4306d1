# Sourced by the shell tests that drive the program on a private Xvfb: their
# work folder and its clean-up, the server, waiting on a condition, and
# finding the program's windows. The calling test defines fail() and calls
# begin_x_session first; it sets program_pid while a program of its runs.

# shellcheck source=stop_process.sh
source "$(dirname "${BASH_SOURCE[0]}")/stop_process.sh"

# Makes the work folder (work) and sees that, however the test ends (a stop
# from outside, a time-out, included), the program and the server are
# stopped and the folder removed.
begin_x_session() {
    work=$(mktemp -d)
    xvfb_pid=
    program_pid=
    trap end_x_session EXIT
    trap 'exit 143' TERM INT HUP
}
end_x_session() {
    stop "$program_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}

# Polls a condition (a command) for up to a number of seconds; fails when
# the program, once started, ends meanwhile.
wait_until() {
    local what=$1 seconds=$2
    shift 2
    poll_until "$what" "$seconds" "$@" || fail "no $what after ${seconds} s"
}
# The same, but a time-out is returned (status 1) for the caller to handle.
poll_until() {
    local what=$1 seconds=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        [[ -z $program_pid ]] || kill -0 "$program_pid" 2>/dev/null ||
            fail "the program ended while waiting for $what"
        sleep 0.05
    done
}

# Starts Xvfb on the first free display (-displayfd) and exports DISPLAY.
# With --fb the screen is also a file, $work/fb/Xvfb_screen0, set in screen.
# Sets xvfb_pid.
start_xvfb() {
    local fb_args=() frame_buffer=
    if [[ ${1-} == --fb ]]; then
        mkdir "$work/fb"
        fb_args=(-fbdir "$work/fb")
        screen=$work/fb/Xvfb_screen0
        frame_buffer=$screen
    fi
    exec {display_fd}>"$work/display"
    Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -dpi 96 "${fb_args[@]}" \
        -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec {display_fd}>&-
    for _ in $(seq 200); do
        [[ -s $work/display && ( -z $frame_buffer || -s $frame_buffer ) ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
        sleep 0.1
    done
    [[ -s $work/display ]] || fail "Xvfb gave no display number within 20 s"
    export DISPLAY=:$(head -n1 "$work/display")
}

# --- the program's windows ---------------------------------------------------------
title_re='^Эргономическое исследование восприятия  человеком зрительной информации\.$'
main_window=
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
