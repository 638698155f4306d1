#!/usr/bin/env bash
# The timing check and a short experiment on the X servers a lab may have:
#
#   xvfb-frame-locked  Xvfb with a simulated refresh of 60 Hz, frame lock
#                      forced (Xvfb reports no refresh rate)
#   xvfb-timed         plain Xvfb, left to itself: timed
#   xorg-dummy         Xorg with the dummy video driver (RandR reports 60 Hz)
#   weston             a headless Weston with Xwayland, the program started in
#                      its Wayland session; driven by keyboard alone, since
#                      pointer input through XTEST makes this Xwayland abort
#
# On each: perception --check-timing --trials 1 exits 0, on the path the
# stack should give, with no message box and no file written, and every
# number with a decimal point, under C.UTF-8 and under ru_RU.UTF-8 (a lab
# PC's locale); on Xorg and Weston also one group experiment (one subject,
# two trials) by keyboard. Exit status 77 (skipped) where the server cannot
# start here.
#
# A failed verdict gets one more run, and says so. With PERCEPTION_STACK_RERUNS
# naming a file (the test suite gives one, emptied at its start), each rerun
# is noted there, and the second rerun of a suite fails it: one delayed
# exposure on a busy machine is chance, two are a fault. With
# PERCEPTION_STACK_SANITIZED set (the sanitizer build), a timed check's failed
# verdict passes when every exposure is within a wider bound (see below).
#
# Usage: run_display_stacks.sh STACK PROGRAM XCB_SHOT
set -euo pipefail

stack=$1
PROGRAM=$2
SHOT=$3
here=$(dirname "${BASH_SOURCE[0]}")
WORK=$(mktemp -d)
server_pid=
check_pid=

# shellcheck source=../support/stop_process.sh
source "$here/../support/stop_process.sh"
# shellcheck source=../support/keyboard_experiment.sh
source "$here/../support/keyboard_experiment.sh"
cleanup() {
    stop "$check_pid"
    stop "$kx_pid"
    stop "$server_pid"
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

step() { echo "$stack: $*"; }
fail() {
    echo "$stack: FAIL: $*" >&2
    for log in "$WORK"/*.log; do
        [[ -s $log ]] || continue
        echo "$stack: $(basename "$log"):" >&2
        tail -n 40 "$log" | sed 's/^/    /' >&2
    done
    exit 1
}
skip() {
    echo "$stack: SKIPPED: $*"
    exit 77
}
for tool in xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

# The program's own files would go here; the check must leave them empty.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_DATA_HOME=$WORK/home/data
export XDG_STATE_HOME=$WORK/home/state XDG_CACHE_HOME=$WORK/home/cache
mkdir -p "$HOME"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
unset PERCEPTION_EXPOSURE_PATH
export QT_FONT_DPI=96 LC_ALL=C.UTF-8
locales=(C.UTF-8 ru_RU.UTF-8)
# Read whole: grep -q would leave locale(1) writing into a closed pipe, and
# pipefail would take that for a missing locale.
grep -qix 'ru_RU.utf8' <<<"$(locale -a 2>/dev/null)" ||
    fail "the locale ru_RU.UTF-8 is not installed (scripts/setup.sh installs locales-all)"

# A display number no server uses.
free_display() {
    local n
    for n in $(seq 90 190); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { echo "$n"; return 0; }
    done
    return 1
}
display_answers() { xdpyinfo >/dev/null 2>&1; }
wait_for_display() {
    local seconds=$1 deadline=$((SECONDS + $1))
    until display_answers; do
        ((SECONDS < deadline)) || return 1
        kill -0 "$server_pid" 2>/dev/null || return 1
        sleep 0.1
    done
}

start_xvfb() {
    exec {fd}>"$WORK/display"
    Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset "$@" \
        >"$WORK/xvfb.log" 2>&1 &
    server_pid=$!
    exec {fd}>&-
    for _ in $(seq 200); do
        [[ -s $WORK/display ]] && break
        kill -0 "$server_pid" 2>/dev/null || fail "Xvfb did not start"
        sleep 0.1
    done
    export DISPLAY=:$(head -n1 "$WORK/display")
    wait_for_display 20 || fail "Xvfb on $DISPLAY does not answer"
}

start_xorg() {
    command -v Xorg >/dev/null || skip "Xorg is not installed (scripts/setup.sh installs xserver-xorg-core)"
    [[ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]] ||
        skip "the dummy video driver is not installed (xserver-xorg-video-dummy)"
    local n tries
    for tries in 1 2 3; do
        n=$(free_display) || skip "no free X display number"
        Xorg ":$n" -config "$(realpath "$here/xorg-dummy.conf")" -noreset -nolisten tcp \
            -logfile "$WORK/xorg.log" >"$WORK/xorg-output.log" 2>&1 &
        server_pid=$!
        export DISPLAY=:$n
        wait_for_display 30 && return 0
        stop "$server_pid"
        server_pid=
        # Taken by a server that started meanwhile: the next number.
        grep -q "Server is already active" "$WORK/xorg-output.log" 2>/dev/null || break
    done
    skip "Xorg with the dummy driver cannot start here as $(id -un):" \
        "$(grep -E '\(EE\)|Fatal' "$WORK/xorg.log" "$WORK/xorg-output.log" 2>/dev/null | head -n 3 | tr '\n' ' ')"
}

start_weston() {
    command -v weston >/dev/null || skip "weston is not installed (scripts/setup.sh installs it)"
    command -v Xwayland >/dev/null || skip "Xwayland is not installed (scripts/setup.sh installs xwayland)"
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    local socket=perception-test-$$
    weston --backend=headless-backend.so --xwayland --socket="$socket" --no-config \
        --idle-time=0 >"$WORK/weston.log" 2>&1 &
    server_pid=$!
    local deadline=$((SECONDS + 30)) n=
    until [[ -n $n ]]; do
        kill -0 "$server_pid" 2>/dev/null || skip "weston cannot start here: $(tail -n 2 "$WORK/weston.log" | tr '\n' ' ')"
        ((SECONDS < deadline)) || fail "weston named no X display within 30 s"
        n=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log" | head -n1)
        sleep 0.1
    done
    export WAYLAND_DISPLAY=$socket DISPLAY=$n XDG_SESSION_TYPE=wayland
    # Weston starts Xwayland on the first X client; this one waits for it.
    wait_for_display 30 || fail "Xwayland on $DISPLAY does not answer"
}

# The check, watched for message boxes while it runs, in each locale. A
# machine busy with other work may delay one exposure past its bound: a
# failed verdict gets one more run, which must pass (see reruns above).
box_title='^Восприятие зрительной информации$'
run_check() {
    local locale
    for locale in "${locales[@]}"; do
        step "--check-timing under $locale"
        if ! LC_ALL=$locale check_once; then
            grep -q '^итог: НЕ ПРОЙДЕНА: вне допуска [0-9]* из 18 экспозиций' "$WORK/check.out" ||
                fail "--check-timing failed under $locale"
            if [[ -n ${PERCEPTION_STACK_SANITIZED:-} ]] && within_sanitized_bound; then
                step "a sanitizer build's exposures: every one within ${sanitized_bound_ms} ms of its target; accepted"
                cp "$WORK/check.out" "$WORK/check-$locale.out"
                continue
            fi
            note_rerun "$locale"
            LC_ALL=$locale check_once || fail "--check-timing failed twice under $locale"
        fi
        cp "$WORK/check.out" "$WORK/check-$locale.out"
    done
}
# A sanitizer build draws several times slower than the build for use, so on
# a shared machine its blank may land a little past the program's bound; there
# the check's table is held to a wider one, and the bound itself is held in
# the build for use.
sanitized_bound_ms=3
within_sanitized_bound() {
    # Rows: step, nominal, "мс", frames, median, worst, misses; frame-locked
    # rows have a target of whole frames, which this does not judge.
    grep -q '^путь: по таймеру' "$WORK/check.out" || return 1
    awk -v bound="$sanitized_bound_ms" '
        $3 == "мс" && NF == 7 { rows++; d = $6 - $2; if (d < 0) d = -d; if (d > bound) bad++ }
        END { exit !(rows == 18 && bad == 0) }' "$WORK/check.out"
}
note_rerun() {
    local what="$stack under $1: one more run after a failed verdict"
    echo "$stack: RERUN: $what" >&2
    [[ -n ${PERCEPTION_STACK_RERUNS:-} ]] || return 0
    echo "$what" >>"$PERCEPTION_STACK_RERUNS"
    if (($(wc -l <"$PERCEPTION_STACK_RERUNS") > 1)); then
        sed 's/^/    /' "$PERCEPTION_STACK_RERUNS" >&2
        fail "two stack runs of this suite needed a rerun"
    fi
}
# Every number the check printed, on standard output and standard error,
# with a decimal point: none has a comma between digits, each step's row
# has its two lengths with a point and three decimals.
numbers_with_points() {
    local out=$WORK/check.out log=$WORK/check.log
    if grep -nE '[0-9],[0-9]' "$out" "$log" >&2; then
        fail "the check printed a number with a decimal comma under $LC_ALL"
    fi
    [[ $(grep -cE '^ *[0-9]+ +[0-9]+ мс +[0-9]+ +[0-9]+\.[0-9]{3} +[0-9]+\.[0-9]{3} +[0-9]+/[0-9]+$' "$out") == 18 ]] ||
        fail "the check's table has not 18 rows with decimal points under $LC_ALL"
    if grep -q '^путь: по кадрам' "$out"; then
        grep -qE '^путь: по кадрам, [0-9]+\.[0-9]{3} Гц \([0-9]+\.[0-9]{3} мс на кадр\)$' "$out" ||
            fail "the frame rate is not printed with decimal points under $LC_ALL"
        grep -qE 'в пределах половины кадра \([0-9]+\.[0-9]{3} мс\)' "$out" ||
            fail "half a frame is not printed with a decimal point under $LC_ALL"
    fi
}
check_once() {
    "$PROGRAM" --check-timing --trials 1 >"$WORK/check.out" 2>"$WORK/check.log" &
    check_pid=$!
    while kill -0 "$check_pid" 2>/dev/null; do
        [[ -z $(xdotool search --onlyvisible --name "$box_title" 2>/dev/null) ]] ||
            fail "a message box came up during the check"
        sleep 0.2
    done
    local rc=0
    wait "$check_pid" || rc=$?
    check_pid=
    sed 's/^/    /' "$WORK/check.out"
    local files
    files=$(find "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" -type f 2>/dev/null || true)
    [[ -z $files ]] || fail "the check wrote files: $files"
    [[ $(grep -c '^ *[0-9]\+ \+[0-9]\+ мс ' "$WORK/check.out") == 18 ]] ||
        fail "the check's table has not 18 steps"
    numbers_with_points
    if ((rc != 0)); then
        step "--check-timing exited with $rc"
        return 1
    fi
    grep -q '^итог: ПРОЙДЕНА: экспозиций: 18,' "$WORK/check.out" || fail "exit 0 without a passing verdict"
}
expect_line() {
    local locale
    for locale in "${locales[@]}"; do
        grep -q "$1" "$WORK/check-$locale.out" ||
            fail "the check's report under $locale has no line matching: $1"
    done
}

# The experiment's series line names the run and the stack it ran on: the X
# server as the check reports it, Xwayland or not (yes/no), frame-locked at
# the screen's rate.
expect_series_label() {
    local series
    series=$(find "$XDG_DATA_HOME/perception" -name '*_series.csv')
    python3 - "$series" "$1" "$(hostname)" <<'PY' || fail "the series line does not name this run's stack"
import csv, re, sys
path, xwayland, host = sys.argv[1:]
rows = list(csv.DictReader(open(path, newline="", encoding="utf-8")))
r = rows[0] if len(rows) == 1 else {}
checks = {
    "one series": len(rows) == 1,
    "run_id": re.fullmatch(r"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}",
                           r.get("run_id", "")) is not None,
    "host": r.get("host") == host,
    "display_vendor": bool(r.get("display_vendor")),
    "display_version": re.fullmatch(r"\d+\.\d+\.\d+(\.\d+)?", r.get("display_version", "")) is not None,
    "xwayland": r.get("xwayland") == xwayland,
    "exposure_path": r.get("exposure_path") == "frame-locked",
    "refresh_hz": re.fullmatch(r"(59|60)\.\d{3}", r.get("refresh_hz", "")) is not None,
}
for name, ok in checks.items():
    if not ok:
        print(f"series line: {name} wrong: {r.get(name, rows)!r}", file=sys.stderr)
print("    " + ", ".join(f"{k}={r.get(k)}" for k in ("display_vendor", "display_version", "xwayland",
                                                 "exposure_path", "refresh_hz")))
sys.exit(0 if all(checks.values()) else 1)
PY
    step "the series line names the run, the X server, Xwayland $1, frame-locked"
}

case $stack in
xvfb-frame-locked)
    start_xvfb -fakescreenfps 60
    step "Xvfb -fakescreenfps 60 on $DISPLAY, frame lock forced"
    PERCEPTION_EXPOSURE_PATH=frame-locked run_check
    expect_line '^путь: по кадрам, '
    expect_line 'не Xwayland; композитный менеджер (_NET_WM_CM_S0): нет$'
    ;;
xvfb-timed)
    start_xvfb
    step "Xvfb on $DISPLAY"
    run_check
    expect_line '^путь: по таймеру'
    expect_line '^   1    55 мс       0 '
    ;;
xorg-dummy)
    start_xorg
    step "Xorg with the dummy driver on $DISPLAY"
    run_check
    expect_line '^путь: по кадрам, 60.00[0-9] Гц'
    expect_line '^экран: X-сервер «The X.Org Foundation» .*, не Xwayland;'
    KX_KEYS=xtest keyboard_experiment
    expect_series_label no
    ;;
weston)
    start_weston
    step "headless Weston $WAYLAND_DISPLAY with Xwayland on $DISPLAY"
    run_check
    expect_line '^путь: по кадрам, '
    expect_line ', Xwayland; композитный менеджер'
    KX_KEYS=sent keyboard_experiment
    expect_series_label yes
    ;;
*)
    fail "unknown stack $stack"
    ;;
esac
step "passed"
