#!/usr/bin/env bash
# The logic's folders build from platform/ up: a file includes headers of its
# own folder and of the folders below it, never of one above.
set -euo pipefail
core="${1:-$(dirname "$0")/../../core}"
order=(platform params state trial results fit adaptive journal shown flow app)
status=0
for ((i = 0; i < ${#order[@]}; ++i)); do
    folder=${order[i]}
    [ -d "$core/$folder" ] || continue
    for ((j = i + 1; j < ${#order[@]}; ++j)); do
        above=${order[j]}
        if hits=$(grep -ln "#include \"$above/" "$core/$folder"/* 2>/dev/null); then
            for file in $hits; do
                echo "core/$folder/$(basename "$file") includes a header of core/$above/, which builds on it" >&2
            done
            status=1
        fi
    done
done
for dir in "$core"/*/; do
    name=$(basename "$dir")
    [[ " ${order[*]} " == *" $name "* ]] || { echo "core/$name/ has no place in the order of folders" >&2; status=1; }
done
exit $status
