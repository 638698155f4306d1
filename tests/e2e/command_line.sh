#!/usr/bin/env bash
# The program's command line and its display, as a shell and a lab PC see
# them:
# - an option it cannot mean (a value given twice, an option where a value
#   should be, an unknown one): one line on standard error, status 2;
# - no display at all: one line, status 1; an X display where no server
#   answers: one line naming it, status 1 (not Qt's abort);
# - Qt's -platform and -display mean what they say: -platform offscreen runs
#   with no DISPLAY, and the timing check with DISPLAY unreachable and
#   -display naming a real server reports that server.
#
# Usage: command_line.sh PROGRAM
set -euo pipefail

program=$1
command -v Xvfb >/dev/null || { echo "command line: FAIL: Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../support/x_session.sh
source "$here/../support/x_session.sh"
begin_x_session

step() { echo "command line: $*"; }
fail() {
    echo "command line: FAIL: $*" >&2
    exit 1
}

# No display of the caller's, no platform chosen, the journal in the work folder.
bare=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
    LC_ALL=C.UTF-8 XDG_DATA_HOME="$work/data")

# expect STATUS PATTERN COMMAND...: the status, and one line on standard
# error that holds the pattern.
expect() {
    local status=$1 pattern=$2
    shift 2
    local got=0
    timeout 60 "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
    ((got == status)) || fail "$*: status $got, expected $status; standard error: $(cat "$work/err")"
    local lines
    lines=$(wc -l <"$work/err")
    ((lines == 1)) || fail "$*: $lines lines on standard error, expected one: $(cat "$work/err")"
    grep -qF -- "$pattern" "$work/err" || fail "$*: \"$(cat "$work/err")\" does not say \"$pattern\""
    step "${*:$((${#bare[@]} + 1))} -> status $status: $(cat "$work/err")"
}

# --- what it cannot mean ------------------------------------------------------------
expect 2 "параметр --trials задан дважды" "${bare[@]}" "$program" --check-timing --trials 3 --trials 7
expect 2 "параметр --trials задан дважды" "${bare[@]}" "$program" --trials 3 --trials 7
expect 2 "а не параметр --check-timing" "${bare[@]}" "$program" --trials --check-timing
expect 2 "неизвестный параметр --bogus" "${bare[@]}" "$program" --bogus
expect 2 "--check-timing не открывает журналов" "${bare[@]}" "$program" --check-timing a.csv
expect 2 "для --report нужен --output" "${bare[@]}" "$program" --report a.csv
[[ ! -e $work/data ]] || fail "a refused command line wrote $(ls -R "$work/data")"

# --- no display, and a display that does not answer ---------------------------------------
expect 1 "нет экрана для окна" "${bare[@]}" "$program"
unused=199
while [[ -e /tmp/.X11-unix/X$unused || -e /tmp/.X$unused-lock ]]; do unused=$((unused + 1)); done
expect 1 "не удалось подключиться к дисплею X «:$unused»" "${bare[@]}" DISPLAY=:$unused "$program" --check-timing
expect 1 "нет дисплея X" "${bare[@]}" "$program" -platform xcb

# --- Qt's -platform and -display ------------------------------------------------------------
status=0
timeout 120 "${bare[@]}" "$program" -platform offscreen --check-timing --trials 1 \
    >"$work/out" 2>"$work/err" || status=$?
grep -q "^экран: не X11 (платформа Qt offscreen)" "$work/out" ||
    fail "-platform offscreen without DISPLAY (status $status) did not run the check: $(cat "$work/out" "$work/err")"
step "-platform offscreen without DISPLAY: the check ran on offscreen (status $status)"

start_xvfb
server=$DISPLAY
status=0
timeout 120 "${bare[@]}" DISPLAY=:$unused "$program" -display "$server" --check-timing --trials 1 \
    >"$work/out" 2>"$work/err" || status=$?
grep -q '^экран: X-сервер «The X.Org Foundation»' "$work/out" ||
    fail "DISPLAY=:$unused -display $server (status $status): the check did not report the server on $server: $(cat "$work/out" "$work/err")"
# Its verdict depends on how busy the machine is; that it ran there does not.
((status <= 1)) || fail "DISPLAY=:$unused -display $server: status $status: $(cat "$work/out" "$work/err")"
step "DISPLAY=:$unused -display $server: the check ran on the X server on $server (status $status)"
step "passed"
