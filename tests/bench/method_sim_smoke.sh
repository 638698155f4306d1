#!/bin/bash
# method_sim run small: it ends well and prints a row for each method and N
# and each method's comparison with the first.
set -euo pipefail
program=$1
out=$("$program" --observers 5 --resamples 20 --trials 3,10)
echo "$out"
methods=$(echo "$out" | grep -E '^[a-z]+ +(3|10) +(54|180) +5 ' | awk '{print $1}' | sort -u | wc -l)
for row in "ascending +3 +54 +5 +[0-5] " "ascending +10 +180 +5 +[0-5] " "^wall time"; do
    echo "$out" | grep -Eq "$row" || { echo "no line matching: $row" >&2; exit 1; }
done
rows=$(echo "$out" | grep -Ec '^[a-z]+ +(3|10) +(54|180) +5 ')
[ "$rows" -eq $((2 * methods)) ] || { echo "$rows table rows for $methods methods" >&2; exit 1; }
pairs=$(echo "$out" | grep -Ec ' - ascending, N (3|10), [0-5] pairs: ' || true)
[ "$pairs" -eq $((2 * (methods - 1))) ] || { echo "$pairs comparisons for $methods methods" >&2; exit 1; }
# The adaptive methods run once per series length, whatever N, each
# compared with the first method; a length that is no count is refused.
adaptive=$("$program" --observers 3 --resamples 20 --trials 10 --methods random,adaptive,adaptive-fit \
    --adaptive-trials 20,30)
echo "$adaptive"
for row in "^adaptive +10 +20 +3 +[0-3] " "^adaptive +10 +30 +3 +[0-3] " \
    "^adaptive-fit +10 +20 +3 +[0-3] " "^adaptive-fit +10 +30 +3 +[0-3] "; do
    echo "$adaptive" | grep -Eq "$row" || { echo "no line matching: $row" >&2; exit 1; }
done
pairs=$(echo "$adaptive" | grep -Ec '^adaptive(-fit)? (20|30) - random, N 10, [0-3] pairs: ' || true)
[ "$pairs" -eq 4 ] || { echo "$pairs adaptive comparisons" >&2; exit 1; }
for bad in 0 20,x ""; do
    if "$program" --observers 1 --methods adaptive --adaptive-trials "$bad" >/dev/null 2>&1; then
        echo "--adaptive-trials '$bad' accepted" >&2
        exit 1
    fi
done
out="$out
$adaptive"
# Numbers carry a decimal point whatever the locale.
if echo "$out" | grep -Eq '[0-9],[0-9]'; then
    echo "a decimal comma in the output" >&2
    exit 1
fi
