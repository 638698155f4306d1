#!/usr/bin/env bash
# Runs a command against a private Xvfb of its own (X11 platform), for tests
# that need a real X server. Extra Xvfb arguments may come before "--".
#
# Usage: with_xvfb.sh [XVFB_ARG ...] -- COMMAND [ARG ...]
set -euo pipefail
xvfb_args=()
while (($#)) && [[ $1 != -- ]]; do xvfb_args+=("$1"); shift; done
[[ ${1-} == -- ]] && shift
command -v Xvfb >/dev/null || { echo "with_xvfb: Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 1; }

fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "${xvfb_args[@]}" \
    3>"$fifo_dir/display" >/dev/null 2>"$fifo_dir/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$fifo_dir"' EXIT
trap 'exit 143' TERM INT HUP
if ! read -r -t 20 display <"$fifo_dir/display"; then
    echo "with_xvfb: Xvfb did not start:" >&2
    cat "$fifo_dir/xvfb.log" >&2
    exit 1
fi
DISPLAY=:$display QT_QPA_PLATFORM=xcb "$@"
