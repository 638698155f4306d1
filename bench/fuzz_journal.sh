#!/bin/bash
# Fuzzes the journal reader (and the opening and merging of journals read)
# with clang's libFuzzer under ASan and UBSan, in a build of its own
# (build/fuzz), from a seed corpus the program's own trial journal writes.
# A benchmark, not a test: run it by hand.
#
#   bench/fuzz_journal.sh [SECONDS [JOBS]]     (default 1800 s, 2 jobs)
#
# An input read for longer than a second is a hang (-timeout=1). Each job's
# log is build/fuzz/run/fuzz-N.log; crashes, hangs and reports land in
# build/fuzz/run/artifacts/. Prints each job's executions, cov: and ft:.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$source_dir/build/fuzz
seconds=${1:-1800}
jobs=${2:-2}

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPERCEPTION_SANITIZE=ON -DPERCEPTION_FUZZ=ON \
  -DPERCEPTION_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >"$build.configure.log"
cmake --build "$build" -j 8 --target journal_fuzz journal_fuzz_seeds

run=$build/run
rm -rf "$run"
mkdir -p "$run/corpus" "$run/artifacts"
"$build/bench/fuzz/journal_fuzz_seeds" "$run/corpus"
files=$(mktemp -d /dev/shm/journal_fuzz.XXXXXX)
trap 'rm -rf "$files"' EXIT

cd "$run"
export JOURNAL_FUZZ_DIR=$files
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$source_dir/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
"$build/bench/fuzz/journal_fuzz" -timeout=1 -max_total_time="$seconds" -jobs="$jobs" \
  -workers="$jobs" -max_len=131072 -print_final_stats=1 -artifact_prefix="$run/artifacts/" \
  "$run/corpus" >"$run/fuzz.out" 2>&1 || status=$?

for log in "$run"/fuzz-*.log; do
  echo "== $(basename "$log")"
  grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -1 || true
  grep -E '^stat::' "$log" || true
  grep -E 'ERROR: |SUMMARY: |runtime error|timeout' "$log" | head -5 || true
done
echo "artifacts: $(find "$run/artifacts" -type f | wc -l)"
exit "$status"
