#!/usr/bin/env bash
# The lab's collection folder under strain; not a test, run it by hand:
#
#   bench/collect_bench.sh build/default/perception build/default/tests/xwd_pixel \
#       build/default/tests/collect_copy [RUNS [ROUNDS]]
#
# - RUNS (10) times the real program on a private Xvfb with a share that
#   never answers (a FIFO where the trials' copy goes): one subject, then
#   "Выход"; how long from the click to the process's end (target: 3.5 s at
#   worst);
# - ROUNDS (10) times thirty programs (collect_copy) copying their own
#   journal (the same start time, their own run ids, 20 to 600 kB) into one
#   folder at once: how many copies lost, torn or overwritten (target: 0),
#   and how long each round took.
# Prints median, p95 and worst of each, side by side in one run.
set -euo pipefail
program=$1
pixel_tool=$2
collect_copy=$3
runs=${4:-10}
rounds=${5:-10}
here=$(dirname "${BASH_SOURCE[0]}")
tests=$here/../tests

# shellcheck source=../tests/support/x_session.sh
source "$tests/support/x_session.sh"
begin_x_session
step() { echo "collect_bench: $*"; }
fail() {
    echo "collect_bench: FAIL: $*" >&2
    [[ ! -s $work/program.log ]] || sed 's/^/    /' "$work/program.log" >&2
    exit 1
}
stats() { # label unit values...
    local label=$1 unit=$2
    shift 2
    python3 - "$label" "$unit" "$@" <<'PY'
import math, statistics, sys
label, unit, values = sys.argv[1], sys.argv[2], sorted(float(v) for v in sys.argv[3:])
p95 = values[max(0, math.ceil(0.95 * len(values)) - 1)]
print(f"collect_bench: {label}: median {statistics.median(values):.0f} {unit}, "
      f"p95 {p95:.0f} {unit}, worst {values[-1]:.0f} {unit} ({len(values)} runs)")
PY
}

# --- closing with a hung share --------------------------------------------------------
start_xvfb --fb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# shellcheck source=../tests/support/window_driver.sh
source "$tests/support/window_driver.sh"
# shellcheck source=../tests/support/collect_session.sh
source "$tests/support/collect_session.sh"
exits=()
for run in $(seq "$runs"); do
    data=$work/hung-$run
    share=$work/share-$run
    config=$work/xdg-$run
    start_group_with_a_hung_share
    trial 1
    answer_message "the subject's end"
    close_through_buttons
    await_exit 30
    exits+=("$exited_after")
done
stop "$xvfb_pid"
xvfb_pid=

# --- thirty programs at once ------------------------------------------------------------
bad_total=0
round_ms=()
for round in $(seq "$rounds"); do
    local_dir=$work/pcs-$round
    folder=$work/collected-$round
    mkdir -p "$local_dir" "$folder"
    python3 - "$local_dir" "$round" <<'PY'
import os, random, sys, uuid
folder, seed = sys.argv[1], int(sys.argv[2])
rng = random.Random(seed)
for pc in range(30):
    os.makedirs(f"{folder}/{pc}")
    lines = rng.randint(300, 9000)
    with open(f"{folder}/{pc}/2026-12-23_10-30-00.csv", "w", newline="") as f:
        f.write("form,subject,step,trial,exposure_ms,path,answer,shown_ms\r\n")
        for n in range(lines):
            f.write(f"group,{n // 36 + 1},{n % 18 + 1},{n % 2 + 1},{55 * (n % 18 + 1)},timed,{rng.randint(0, 9999):04d},55.2\r\n")
    with open(f"{folder}/{pc}/2026-12-23_10-30-00_series.csv", "w", newline="") as f:
        f.write(f"series,run_id\r\n1,{uuid.uuid4()}\r\n")
PY
    go=$work/go-$round
    pids=()
    for pc in $(seq 0 29); do
        trials=$local_dir/$pc/2026-12-23_10-30-00.csv
        run_id=$(tail -n1 "${trials%.csv}_series.csv" | cut -d, -f2 | tr -d '\r')
        "$collect_copy" "$folder" "$trials" "${trials%.csv}_series.csv" 2026-12-23T10:30:00 "$run_id" "$go" &
        pids+=($!)
    done
    sleep 0.3
    began=$(date +%s%N)
    touch "$go"
    failed=0
    for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
    round_ms+=($((($(date +%s%N) - began) / 1000000)))
    bad=$(python3 - "$local_dir" "$folder" <<'PY'
import os, sys
local, folder = sys.argv[1], sys.argv[2]
bad = 0
for pc in range(30):
    trials = f"{local}/{pc}/2026-12-23_10-30-00.csv"
    run_id = open(trials[:-4] + "_series.csv", newline="").read().split("\r\n")[1].split(",")[1]
    for mine, copy in ((trials, f"{folder}/2026-12-23_10-30-00_{run_id}.csv"),
                       (trials[:-4] + "_series.csv", f"{folder}/2026-12-23_10-30-00_{run_id}_series.csv")):
        if not os.path.exists(copy) or open(copy, "rb").read() != open(mine, "rb").read():
            bad += 1
if len(os.listdir(folder)) != 60:
    bad += abs(len(os.listdir(folder)) - 60)
print(bad)
PY
)
    bad_total=$((bad_total + bad + failed))
done

stats "exit after \"Выход\" with a hung share" ms "${exits[@]}"
stats "a round of 30 programs copying at once" ms "${round_ms[@]}"
step "copies lost, torn or overwritten: $bad_total of $((rounds * 60)) files ($rounds rounds of 30 programs)"
worst=$(printf '%s\n' "${exits[@]}" | sort -n | tail -n1)
((worst <= 3500 && bad_total == 0))
