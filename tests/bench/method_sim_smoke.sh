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
# Numbers carry a decimal point whatever the locale.
if echo "$out" | grep -Eq '[0-9],[0-9]'; then
    echo "a decimal comma in the output" >&2
    exit 1
fi
