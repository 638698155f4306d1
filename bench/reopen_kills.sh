#!/usr/bin/env bash
# Journals after a crash, many times: KILLS (20 by default) group experiments
# of the real program on a private Xvfb, each killed with -9 at a random
# moment after one to three subjects and then opened from its journal; each
# run checks that every complete subject is in the results (the table saved
# from the window against the one Python works out from the trials), and the
# merge, refusals and collection folder of the end-to-end test follow. Prints
# how many runs kept every subject. Not a test; run it by hand:
#
#   bench/reopen_kills.sh build/default/perception build/default/tests/xwd_pixel [KILLS [SEED]]
set -euo pipefail
program=$1
pixel_tool=$2
kills=${3:-20}
seed=${4:-$RANDOM}
here=$(dirname "${BASH_SOURCE[0]}")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
bash "$here/../tests/e2e/reopen_x11.sh" "$program" "$pixel_tool" "$kills" "$seed" 2>&1 | tee "$log" || status=1
kept=$(grep -c '^reopen: kill .* in the results$' "$log" || true)
echo "reopen_kills: $kept of $kills runs killed with -9 had every complete subject in the results (seed $seed)"
((status == 0 && kept == kills))
