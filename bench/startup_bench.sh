#!/usr/bin/env bash
# Start-up to the reminder, with the translations loaded; not a test, run it
# by hand:
#
#   bench/startup_bench.sh build/default/perception [RUNS [EARLIER_PROGRAM]]
#
# RUNS (20) times each of a Russian (Qt's Russian loaded for its dialogs), an
# English (the program's English loaded) and a C locale start of the real
# program on a private Xvfb, in turn: from the process's start to the
# reminder's box on screen (polled with xdotool every few ms; target 300 ms).
# With EARLIER_PROGRAM (a build without translations, say) its Russian start
# takes its turn too. Prints median, p95 and worst of each, side by side in
# one run.
set -euo pipefail
program=$1
runs=${2:-20}
earlier=${3-}
here=$(dirname "${BASH_SOURCE[0]}")
tests=$here/../tests

# shellcheck source=../tests/support/x_session.sh
source "$tests/support/x_session.sh"
begin_x_session
fail() {
    echo "startup_bench: FAIL: $*" >&2
    exit 1
}
stats() { # label values...
    local label=$1
    shift
    python3 - "$label" "$@" <<'PY'
import math, statistics, sys
label, values = sys.argv[1], sorted(float(v) for v in sys.argv[2:])
p95 = values[max(0, math.ceil(0.95 * len(values)) - 1)]
print(f"startup_bench: {label:15}: median {statistics.median(values):4.0f} ms, "
      f"p95 {p95:4.0f} ms, worst {values[-1]:4.0f} ms ({len(values)} runs)")
PY
}

start_xvfb
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS LANGUAGE
# A row: the locale, then "earlier" for the earlier program.
locales=(ru_RU.UTF-8 en_US.UTF-8 C.UTF-8)
[[ -z $earlier ]] || locales+=(ru_RU.UTF-8/earlier)
declare -A title=([ru_RU.UTF-8]='Восприятие зрительной информации'
                  [en_US.UTF-8]='Visual information perception'
                  [C.UTF-8]='Восприятие зрительной информации'
                  [ru_RU.UTF-8/earlier]='Восприятие зрительной информации')
declare -A times=()
for run in $(seq "$runs"); do
    for locale in "${locales[@]}"; do
        binary=$program
        [[ $locale != */earlier ]] || binary=$earlier
        started=$(date +%s%N)
        LC_ALL=${locale%/*} XDG_DATA_HOME=$work/data XDG_CONFIG_DIRS=$work/none \
            "$binary" >"$work/program.log" 2>&1 &
        program_pid=$!
        until [[ -n $(visible_windows "^${title[$locale]}\$") ]]; do
            kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its reminder"
            (( ($(date +%s%N) - started) < 20000000000 )) || fail "no reminder within 20 s"
        done
        shown=$(date +%s%N)
        stop "$program_pid"
        program_pid=
        times[$locale]+=" $(( (shown - started) / 1000000 ))"
    done
done
for locale in "${locales[@]}"; do
    # shellcheck disable=SC2086
    label=${locale%%.*}
    [[ $locale != */earlier ]] || label="$label, earlier"
    stats "$label" ${times[$locale]}
done
